#pragma once
// One field of an in-memory table: its definition and the value it has in the table's current row.
// A field holds no value of its own; reads come from the current row (or the edit buffer while the
// table edits), writes go to the edit buffer and need the table in edit or insert state.

#include "common/money.h"
#include "package/data/fielddef.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>

class TMemTable;

// The current row a field reads and writes: its table answers it, so a field needs no more of
// the table than this.
class TFieldRowAccess {
public:
    virtual QVariant CurrentValue(int field) const = 0;
    virtual QVariant CurrentOldValue(int field) const = 0;
    // Raises unless the table edits or inserts.
    virtual void CheckEditing() const = 0;
    virtual void WriteCurrent(int field, const QVariant& value) = 0;
    // Runs a change of what is shown (captions, visibility) between the table's reset signals.
    virtual void ChangeLayout(const std::function<void()>& change) = 0;

protected:
    ~TFieldRowAccess() = default;
};

class TMemField {
public:
    TMemField(TMemTable& table, TFieldRowAccess& row, int index, const TFieldDef& def);
    TMemField(const TMemField&) = delete;
    TMemField& operator=(const TMemField&) = delete;

    TMemTable& DataSet() const { return table_; }
    const QString& FieldName() const { return def_.Name; }
    TFieldType DataType() const { return def_.DataType; }
    int Size() const { return def_.Size; }
    const TFieldDef& Def() const { return def_; }
    // 0-based position among the table's fields; FieldNo counts from 1.
    int Index() const { return index_; }
    int FieldNo() const { return index_ + 1; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // The column caption; the field name until one is set.
    QString DisplayLabel() const { return label_.isEmpty() ? def_.Name : label_; }
    void SetDisplayLabel(const QString& label);

    // Null (an invalid QVariant) or the field type's kind of value (see fieldvalue.h).
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value the current row had when the change log was last merged; null for a new row.
    QVariant OldValue() const;
    bool IsNull() const { return !Value().isValid(); }
    void Clear() { SetValue(QVariant()); }

    // Readers give the type's zero (empty text, 0, false, an invalid date-time) for a null and
    // raise EConvertError when the value does not read as asked ("abc" as an integer).
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    qn::Money AsMoney() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // Writers convert to the field's type: the text "12.5" into a currency field is exactly 12.5.
    void SetAsString(const QString& text) { SetValue(text); }
    void SetAsInteger(int value) { SetValue(value); }
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsMoney(qn::Money value) { SetValue(QVariant::fromValue(value)); }
    void SetAsDateTime(const QDateTime& value) { SetValue(value); }
    void SetAsBoolean(bool value) { SetValue(value); }

    // The text a grid shows for the current row, and for any value of this field.
    QString DisplayText() const { return TextOf(Value()); }
    QString TextOf(const QVariant& value) const;

private:
    QVariant ReadAs(TFieldType type) const;

    TMemTable& table_;
    TFieldRowAccess& row_;
    int index_;
    TFieldDef def_;
    bool readOnly_ = false;
    bool visible_ = true;
    QString label_;
};
