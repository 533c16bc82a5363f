/*
 * Implements a field of an in-memory table as a view on the table's current row. Reads and writes
 * pass through TFieldRowAccess, and the typed readers convert with qn::ToFieldValue to the type
 * asked for.
 */
#include "package/data/memfield.h"

#include "package/core/qnerror.h"
#include "package/data/fieldvalue.h"

TMemField::TMemField(TMemTable& table, TFieldRowAccess& row, int index, const TFieldDef& def)
    : table_(table), row_(row), index_(index), def_(def) {}

void TMemField::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    // Goes through ChangeLayout so views reset around the change; the check above spares a reset
    // when nothing changes.
    row_.ChangeLayout([&] { visible_ = visible; });
}

void TMemField::SetDisplayLabel(const QString& label) {
    if (label_ == label)
        return;
    row_.ChangeLayout([&] { label_ = label; });
}

QVariant TMemField::Value() const {
    return row_.CurrentValue(index_);
}

QVariant TMemField::OldValue() const {
    return row_.CurrentOldValue(index_);
}

void TMemField::SetValue(const QVariant& value) {
    // The state is checked first, so a read-only field outside editing reports the state error.
    row_.CheckEditing();
    if (readOnly_)
        throw EQnError(QStringLiteral("字段 %1 不能修改.").arg(def_.Name));
    // The value is converted to the field's declared type before it is buffered; a failed
    // conversion raises with the buffer untouched.
    row_.WriteCurrent(index_, qn::ToFieldValue(def_.DataType, value, def_.Name));
}

QVariant TMemField::ReadAs(TFieldType type) const {
    return qn::ToFieldValue(type, Value(), def_.Name);
}

QString TMemField::AsString() const {
    return qn::ValueText(Value());
}

int TMemField::AsInteger() const {
    return ReadAs(ftInteger).toInt();
}

qint64 TMemField::AsLargeInt() const {
    return ReadAs(ftLargeint).toLongLong();
}

double TMemField::AsFloat() const {
    return ReadAs(ftFloat).toDouble();
}

qn::Money TMemField::AsMoney() const {
    const QVariant value = ReadAs(ftCurrency);
    // A null reads as a default Money rather than a QVariant conversion.
    return value.isValid() ? value.value<qn::Money>() : qn::Money();
}

QDateTime TMemField::AsDateTime() const {
    return ReadAs(ftDateTime).toDateTime();
}

bool TMemField::AsBoolean() const {
    return ReadAs(ftBoolean).toBool();
}

QByteArray TMemField::AsBytes() const {
    return ReadAs(ftBlob).toByteArray();
}

QString TMemField::TextOf(const QVariant& value) const {
    return qn::DisplayText(def_.DataType, value);
}
