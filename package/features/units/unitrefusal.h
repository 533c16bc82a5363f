#pragma once
// A dialog's check that failed: the message and the row it names, which the dialog focuses.

#include "package/core/qnerror.h"

class EUnitRefusal : public EQnError {
public:
    EUnitRefusal(QString field, QString message) : EQnError(std::move(message)), field_(std::move(field)) {}
    const QString& Field() const noexcept { return field_; }

private:
    QString field_;
};
