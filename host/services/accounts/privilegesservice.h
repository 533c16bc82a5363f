#pragma once
// The host's privileges over roles: a user holds the rights of the roles given to him; rights
// name a function of a module (kind 0) or an action (kind 1). The administrator holds every right.

#include "host/api/iqnprivileges.h"
#include "host/api/qnobject.h"
#include "host/services/session/hostsession.h"

namespace qnhost {

class PrivilegesService final : public QnObject<IQNPrivileges> {
public:
    enum RightKind { FunctionRight = 0, ActionRightKind = 1 };

    explicit PrivilegesService(HostSession* session) : session_(session) {}

    qn::HResult ModuleRight(int kind, const QString& moduleName, int flag, int& right) noexcept override;
    qn::HResult IsActionDefined(const QString& actionName, bool& defined) noexcept override;
    qn::HResult ActionRight(const QString& actionName, bool& allowed) noexcept override;

private:
    bool Administrator();
    bool Granted(int kind, const QString& module, const QString& name);
    // An action that narrows what its holder may do (Sys_Actions.Restriction).
    bool Restriction(const QString& actionName);

    HostSession* session_;
};

} // namespace qnhost
