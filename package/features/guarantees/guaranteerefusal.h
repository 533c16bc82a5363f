#pragma once
// A guarantee input refused by a check: the message and the field to put the focus on.

#include "package/core/qnerror.h"

class EGuaranteeRefusal : public EQnError {
public:
    EGuaranteeRefusal(QString field, QString message)
        : EQnError(std::move(message)), field_(std::move(field)) {}
    const QString& Field() const noexcept { return field_; }

private:
    QString field_;
};
