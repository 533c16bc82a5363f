#pragma once
// One contract unit (BAQ1) as its dialog edits it: the row read with script 671 or a new one with
// its defaults (class, created now, valid until 9999-12-31), the name with its abbreviations, the
// checks of "确定" (code, uniqueness, name, dates, and the masked rows) and the save through
// QNpatient_BAQ1_Save, which answers the identifier of a new unit.

#include "package/data/memtable.h"
#include "package/features/units/unitdialogstart.h"

class TUnitRecord {
public:
    static constexpr int kClassesScript = 680;
    static constexpr int kUnitScript = 671;
    static constexpr int kCodeTakenScript = 1149;

    TUnitRecord();

    // The unit of start.Id, or in "Append" a new one in the class start.Owner; the classes offered.
    void Open(const TUnitDialogStart& start);
    TMemTable& Row() { return row_; }
    TMemTable& Classes() { return classes_; }
    const TUnitDialogStart& Start() const { return start_; }
    int Id() const { return row_.FieldByName(QStringLiteral("BAQ01")).AsInteger(); }
    QString Text(const QString& field) const;

    // The unit's fields in the dialog's order, and their captions.
    static const QStringList& Fields();
    static QString CaptionOf(const QString& field);

    // The name typed: kept trimmed, its pinyin and wubi codes follow it.
    void SetName(const QString& text);
    // The address picked from the address list.
    void SetAddress(const QString& address);

    // The prefix of the code: the code of the class chosen now (the one opened with when it is
    // not listed).
    QString Prefix() const;
    // The checks of "确定", the first failure raised as EUnitRefusal naming its row.
    void Check() const;
    // Saves the row (a new unit gets its identifier). Raises with the database's reason; the row
    // is unchanged then.
    void Save();

private:
    void Set(const QString& field, const QVariant& value);

    TMemTable row_;
    TMemTable classes_;
    TUnitDialogStart start_;
};
