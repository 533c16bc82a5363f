/*
 * Answers the privilege questions of the host interface for the user of a session. Each answer is
 * read fresh from the database through the session's connection. A user holds a right through
 * Sys_UserRoles joined to Sys_RoleRights, or by the IsAdmin flag. The noexcept entry points turn
 * thrown exceptions into QN_FAIL, after first setting their out value to 0 or false.
 */
#include "host/services/accounts/privilegesservice.h"

namespace qnhost {

bool PrivilegesService::Administrator() {
    const qndb::RowSet rows = session_->Db().Run(
        QStringLiteral("SELECT IsAdmin FROM Sys_Users WHERE UserID = ?"), {session_->User().UserId});
    // An unknown user is not an administrator.
    return !rows.IsEmpty() && rows.Value(0, 0).toInt() != 0;
}

bool PrivilegesService::Restriction(const QString& actionName) {
    return !session_->Db()
                .Run(QStringLiteral("SELECT 1 FROM Sys_Actions WHERE Name = ? AND Restriction = 1"),
                     {actionName})
                .IsEmpty();
}

bool PrivilegesService::Granted(int kind, const QString& module, const QString& name) {
    const qndb::RowSet rows = session_->Db().Run(
        QStringLiteral("SELECT 1 FROM Sys_UserRoles u JOIN Sys_RoleRights r ON r.RoleID = u.RoleID "
                       "WHERE u.UserID = ? AND r.Kind = ? AND r.Module = COALESCE(?, '') AND r.Name = ?"),
        {session_->User().UserId, kind, module, name});
    return !rows.IsEmpty();
}

qn::HResult PrivilegesService::ModuleRight(int kind, const QString& moduleName, int, int& right) noexcept {
    right = 0;
    // Without a logged-in user the right is 0, yet the call reports success.
    if (!session_ || !session_->LoggedIn())
        return qn::QN_OK;
    try {
        // The flag is ignored. The function kind is matched as text in the Name column.
        right = Administrator() || Granted(FunctionRight, moduleName, QString::number(kind)) ? 1 : 0;
        return qn::QN_OK;
    } catch (const std::exception&) {
        return qn::QN_FAIL;
    }
}

qn::HResult PrivilegesService::IsActionDefined(const QString& actionName, bool& defined) noexcept {
    defined = false;
    // Only a session is needed, not a log-in.
    if (!session_)
        return qn::QN_OK;
    try {
        defined = !session_->Db()
                       .Run(QStringLiteral("SELECT 1 FROM Sys_Actions WHERE Name = ?"), {actionName})
                       .IsEmpty();
        return qn::QN_OK;
    } catch (const std::exception&) {
        return qn::QN_FAIL;
    }
}

qn::HResult PrivilegesService::ActionRight(const QString& actionName, bool& allowed) noexcept {
    allowed = false;
    if (!session_ || !session_->LoggedIn())
        return qn::QN_OK;
    try {
        // A restriction narrows what its holder may do: only a role assigns it, an administrator
        // holds every other action.
        allowed =
            Granted(ActionRightKind, QString(), actionName) || (Administrator() && !Restriction(actionName));
        return qn::QN_OK;
    } catch (const std::exception&) {
        return qn::QN_FAIL;
    }
}

} // namespace qnhost
