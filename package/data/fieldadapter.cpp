/*
 * Implements the host's field interface over one named field of a memory table. Each call looks
 * the field up afresh through Field(), then runs its work inside Run, which passes lastError_ to
 * BoundaryCall. A thrown error then becomes a failing result, and its text is kept for LastError.
 * The variant getter sends money through BoundaryValue so that it leaves as decimal text, while
 * the typed getters and every setter go straight to the field's own accessors.
 */
#include "package/data/fieldadapter.h"

#include "package/data/boundarycall.h"

TQNFieldAdapter::TQNFieldAdapter(TMemTable& table, const QString& fieldName)
    : table_(&table), name_(fieldName) {}

// The field is found by name on every call rather than cached, so the adapter always works on the
// table's current state. The QPointer becomes null once the table object is destroyed, and that
// case throws before any lookup is tried.
TMemField& TQNFieldAdapter::Field() const {
    if (!table_)
        throw EQnError(QStringLiteral("数据集已释放."));
    return table_->FieldByName(name_);
}

template <class Action> qn::HResult TQNFieldAdapter::Run(Action&& action) noexcept {
    return BoundaryCall(lastError_, std::forward<Action>(action));
}

QVariant TQNFieldAdapter::BoundaryValue(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        return value.value<qn::Money>().ToText();
    return value;
}

qn::HResult TQNFieldAdapter::GetFieldName(QString& name) noexcept {
    return Run([&] { name = Field().FieldName(); });
}

qn::HResult TQNFieldAdapter::GetDataType(int& type) noexcept {
    return Run([&] { type = int(Field().DataType()); });
}

qn::HResult TQNFieldAdapter::GetSize(int& size) noexcept {
    return Run([&] { size = Field().Size(); });
}

qn::HResult TQNFieldAdapter::GetFieldNo(int& fieldNo) noexcept {
    return Run([&] { fieldNo = Field().FieldNo(); });
}

// Only this getter passes through BoundaryValue; the typed getters return whatever the field's own
// accessors give.
qn::HResult TQNFieldAdapter::GetAsVariant(QVariant& value) noexcept {
    return Run([&] { value = BoundaryValue(Field().Value()); });
}

qn::HResult TQNFieldAdapter::SetAsVariant(const QVariant& value) noexcept {
    return Run([&] { Field().SetValue(value); });
}

qn::HResult TQNFieldAdapter::GetAsWideString(QString& text) noexcept {
    return Run([&] { text = Field().AsString(); });
}

qn::HResult TQNFieldAdapter::SetAsWideString(const QString& text) noexcept {
    return Run([&] { Field().SetAsString(text); });
}

qn::HResult TQNFieldAdapter::GetIsNull(bool& isNull) noexcept {
    return Run([&] { isNull = Field().IsNull(); });
}

qn::HResult TQNFieldAdapter::GetAsInteger(int& value) noexcept {
    return Run([&] { value = Field().AsInteger(); });
}

qn::HResult TQNFieldAdapter::SetAsInteger(int value) noexcept {
    return Run([&] { Field().SetAsInteger(value); });
}

qn::HResult TQNFieldAdapter::GetAsFloat(double& value) noexcept {
    return Run([&] { value = Field().AsFloat(); });
}

qn::HResult TQNFieldAdapter::SetAsFloat(double value) noexcept {
    return Run([&] { Field().SetAsFloat(value); });
}

qn::HResult TQNFieldAdapter::GetAsBoolean(bool& value) noexcept {
    return Run([&] { value = Field().AsBoolean(); });
}

qn::HResult TQNFieldAdapter::SetAsBoolean(bool value) noexcept {
    return Run([&] { Field().SetAsBoolean(value); });
}
