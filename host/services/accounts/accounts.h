#pragma once
// Log-in users: who may use the system, linked to an employee (and through the employee to a
// department). Passwords are checked against their salted hashes only.

#include "database/engine/connection.h"
#include "host/api/records.h"

#include <QHash>

namespace qnhost {

struct LoginResult {
    IQnUserInfo user;
    bool administrator = false;
    // The user values of the session: DeptId, DeptNo, DeptName, EmpId, Empid, EmpNo, EmpName,
    // HostId, RateMode, ProxyLogin, ProxyEmpNo, ProxyEmpName.
    QHash<QString, QString> values;
};

class Accounts {
public:
    // The actor is who makes the changes, named in their audit rows.
    explicit Accounts(qndb::Connection& db, QString actor = QString()) : db_(db), actor_(std::move(actor)) {}

    bool HasUsers();
    // Raises EHostError for an empty or taken code, or a password shorter than 6 characters.
    int CreateUser(const QString& code, const QString& name, const QString& password, int employeeId,
                   bool administrator);
    // Raises EHostError("用户名或密码错误.") for an unknown user or a wrong password, and
    // EHostError("用户已停用.") for a stopped one. The workstation is registered on its first log-in.
    LoginResult Login(const QString& code, const QString& password, const QString& workstation);
    // What a failed log-in is logged as: the user's code when it names a user, otherwise a mark
    // that keeps the typed text (a password typed into the wrong field, say) out of the log.
    QString LoggedName(const QString& code);
    void ChangePassword(int userId, const QString& oldPassword, const QString& newPassword);

    // For the administrator's window.
    struct UserRow {
        int id = 0;
        QString code, name, employee;
        bool administrator = false, stopped = false;
    };
    QList<UserRow> Users();
    void ResetPassword(int userId, const QString& newPassword);
    void SetStopped(int userId, bool stopped);
    // Employees as (id, "number name") for linking a user.
    QList<QPair<int, QString>> Employees();

    static constexpr int MinimumPasswordLength = 6;

private:
    QHash<QString, QString> ValuesFor(int employeeId, const QString& workstation);
    void SetPasswordHash(int userId, const QString& password, const QString& actor);

    qndb::Connection& db_;
    QString actor_;
};

} // namespace qnhost
