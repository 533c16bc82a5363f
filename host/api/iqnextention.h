#pragma once

#include "host/api/commands.h"
#include "host/api/iqninterface.h"

// What a package hands the host. The host drives it with the commands of commands.h through
// Execute; a positive number opens the function of that identifier.
// Results: 1 done, 2 not handled or cancelled, 3 failed (see GetLastError), 0 nothing to report.
class IQNExtention : public IQNInterface {
public:
    static inline const QUuid IID{"{B9C815F5-CED8-4530-94DD-5DC48B5384FA}"};

    // The loaded module of the package (its base address in this process).
    virtual qn::HResult GetInstance(quintptr& module) noexcept = 0;
    virtual qn::HResult GetInitialized(bool& initialized) noexcept = 0;
    virtual int Execute(int cmd, int param, QString& data) noexcept = 0;
    virtual int QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept = 0;
};

namespace qn {
inline constexpr int ResultNothing = 0;
inline constexpr int ResultDone = 1;
inline constexpr int ResultNotHandled = 2;
inline constexpr int ResultFailed = 3;
} // namespace qn
