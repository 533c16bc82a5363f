#pragma once
// The host's privileges: whether the logged-in user may use a module or function, and an action.

#include "host/api/iqninterface.h"

class IQNPrivileges : public IQNUnknown {
public:
    static inline const QUuid IID{"{3F7A9C22-5B1D-4E8F-A6C4-7D2B9E1F5A30}"};

    // kind: the function number (or 1 for the module itself); answers above 0 for a right.
    virtual qn::HResult ModuleRight(int kind, const QString& moduleName, int flag, int& right) noexcept = 0;
    virtual qn::HResult IsActionDefined(const QString& actionName, bool& defined) noexcept = 0;
    virtual qn::HResult ActionRight(const QString& actionName, bool& allowed) noexcept = 0;
};
