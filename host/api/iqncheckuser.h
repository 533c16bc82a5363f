#pragma once

#include "host/api/iqninterface.h"

// Verdict on a password text. A text tagged "WorkPass@" is checked as the business password.
class IQNCheckUser : public IQNUnknown {
public:
    static inline const QUuid IID{"{3F1D7B62-0C5A-4E9B-B8D3-6A2C1E4F7D90}"};

    virtual qn::HResult CheckUser(const QString& text, bool flag, bool& valid) noexcept = 0;
};
