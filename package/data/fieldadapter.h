#pragma once
// One field of an in-memory table as the host sees it. The adapter keeps the table and the field's
// name, never a value: every call reads or writes the table's current row. When the table is gone
// or no longer has the field, calls fail with the reason as last error.

#include "host/api/iqndataset.h"
#include "host/api/qnobject.h"
#include "package/data/memtable.h"

#include <QPointer>

class TQNFieldAdapter final : public QnObject<IQNField> {
public:
    TQNFieldAdapter(TMemTable& table, const QString& fieldName);

    qn::HResult GetFieldName(QString& name) noexcept override;
    qn::HResult GetDataType(int& type) noexcept override;
    qn::HResult GetSize(int& size) noexcept override;
    qn::HResult GetFieldNo(int& fieldNo) noexcept override;
    qn::HResult GetAsVariant(QVariant& value) noexcept override;
    qn::HResult SetAsVariant(const QVariant& value) noexcept override;
    qn::HResult GetAsWideString(QString& text) noexcept override;
    qn::HResult SetAsWideString(const QString& text) noexcept override;
    qn::HResult GetIsNull(bool& isNull) noexcept override;
    qn::HResult GetAsInteger(int& value) noexcept override;
    qn::HResult SetAsInteger(int value) noexcept override;
    qn::HResult GetAsFloat(double& value) noexcept override;
    qn::HResult SetAsFloat(double value) noexcept override;
    qn::HResult GetAsBoolean(bool& value) noexcept override;
    qn::HResult SetAsBoolean(bool value) noexcept override;

    QString LastError() const { return lastError_; }

    // A field value as it crosses to the host: money as its exact decimal text (host services turn
    // values into text, and an amount never travels as a binary float), anything else unchanged.
    static QVariant BoundaryValue(const QVariant& value);

private:
    TMemField& Field() const;
    template <class Action> qn::HResult Run(Action&& action) noexcept;

    QPointer<TMemTable> table_;
    QString name_;
    QString lastError_;
};
