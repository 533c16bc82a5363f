/*
 * Handles log-in users in Sys_Users: creating them, logging in, changing, resetting and stopping
 * passwords and accounts, and listing users and employees for the administrator. Every method
 * works through the shared connection db_. Changes are written inside InTransaction together with
 * an audit row naming actor_, except in ChangePassword, which names the user. Login verifies the
 * password hash and then gathers the session values through ValuesFor. ValuesFor also registers
 * the workstation the first time it logs in.
 */
#include "host/services/accounts/accounts.h"

#include "common/passwordhash.h"
#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "host/services/session/hosterror.h"

#include <QDateTime>

namespace qnhost {

namespace {
// The same message is thrown for an unknown code and for a wrong password, so the two cannot be
// told apart.
const QString kWrongLogin = QStringLiteral("用户名或密码错误.");

void CheckPassword(const QString& password) {
    if (password.size() < Accounts::MinimumPasswordLength)
        throw EHostError(QStringLiteral("密码至少需要%1个字符.").arg(Accounts::MinimumPasswordLength));
}
} // namespace

bool Accounts::HasUsers() {
    return db_.Run(QStringLiteral("SELECT COUNT(*) FROM Sys_Users")).Value(0, 0).toInt() > 0;
}

int Accounts::CreateUser(const QString& code, const QString& name, const QString& password, int employeeId,
                         bool administrator) {
    const QString trimmed = code.trimmed();
    // The code may have 1 to 32 characters after trimming.
    if (trimmed.isEmpty() || trimmed.size() > 32)
        throw EHostError(QStringLiteral("用户代码不能为空, 且不超过32个字符."));
    CheckPassword(password);
    int id = 0;
    // The duplicate check, the ID draw, the insert and the audit share one transaction, so a throw
    // leaves no partial user.
    db_.InTransaction([&] {
        // Codes are compared without case, so "Admin" is taken when "admin" exists.
        if (!db_.Run(QStringLiteral("SELECT 1 FROM Sys_Users WHERE lower(UserCode) = lower(?)"), {trimmed})
                 .IsEmpty())
            throw EHostError(QStringLiteral("用户代码[%1]已存在.").arg(trimmed));
        id = int(qndb::DrawIdentifier(db_, QStringLiteral("Sys_Users"), QStringLiteral("UserID")));
        const QVariantMap user = {
            {QStringLiteral("UserCode"), trimmed},
            {QStringLiteral("UserName"), name.trimmed().isEmpty() ? trimmed : name.trimmed().left(32)},
            {QStringLiteral("BCE01"), employeeId > 0 ? QVariant(employeeId) : QVariant()},
            {QStringLiteral("PasswordHash"), qn::HashPassword(password)},
            {QStringLiteral("IsAdmin"), administrator ? 1 : 0}};
        db_.Run(
            QStringLiteral("INSERT INTO Sys_Users(UserID, UserCode, UserName, BCE01, PasswordHash, IsAdmin, "
                           "CreatedAt) VALUES(?, ?, ?, ?, ?, ?, ?)"),
            {id, user["UserCode"], user["UserName"], user["BCE01"], user["PasswordHash"], user["IsAdmin"],
             QDateTime::currentDateTime()});
        qndb::WriteAudit(db_, {QStringLiteral("Sys_Users"),
                               QString::number(id),
                               QStringLiteral("insert"),
                               {},
                               user,
                               actor_,
                               QString()});
    });
    return id;
}

LoginResult Accounts::Login(const QString& code, const QString& password, const QString& workstation) {
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("SELECT UserID, UserCode, UserName, BCE01, PasswordHash, IsAdmin, "
                               "Stopped FROM Sys_Users WHERE lower(UserCode) = lower(?)"),
                {code.trimmed()});
    // The password is verified before the stopped flag, so "stopped" is reported only to someone
    // who gave the right password.
    if (rows.IsEmpty() || !qn::VerifyPassword(password, rows.Value(0, "PasswordHash").toString()))
        throw EHostError(kWrongLogin);
    if (rows.Value(0, "Stopped").toInt() != 0)
        throw EHostError(QStringLiteral("用户已停用."));
    LoginResult result;
    result.user.UserId = rows.Value(0, "UserID").toInt();
    // The stored code is returned, not the typed one, which may differ in case and spaces.
    result.user.UserCode = rows.Value(0, "UserCode").toString();
    result.user.UserName = rows.Value(0, "UserName").toString();
    result.user.LoginTime = QDateTime::currentDateTime();
    result.administrator = rows.Value(0, "IsAdmin").toInt() != 0;
    // A user with no employee reads as 0 here; with no matching employee row the employee and
    // department values are empty.
    result.values = ValuesFor(rows.Value(0, "BCE01").toInt(), workstation);
    db_.Run(QStringLiteral("UPDATE Sys_Users SET LastLoginAt = ? WHERE UserID = ?"),
            {result.user.LoginTime, result.user.UserId});
    return result;
}

QString Accounts::LoggedName(const QString& code) {
    const qndb::RowSet rows = db_.Run(
        QStringLiteral("SELECT UserCode FROM Sys_Users WHERE lower(UserCode) = lower(?)"), {code.trimmed()});
    // When no user matches, a fixed mark is returned instead of the typed text.
    return rows.IsEmpty() ? QStringLiteral("(未知用户, 输入不记录)") : rows.Value(0, 0).toString();
}

QHash<QString, QString> Accounts::ValuesFor(int employeeId, const QString& workstation) {
    QHash<QString, QString> values;
    const qndb::RowSet employee =
        db_.Run(QStringLiteral("SELECT e.BCE01, e.BCE02, e.BCE03, d.BCK01, d.BCK02, d.BCK03 FROM BCE1 e "
                               "LEFT JOIN BCK1 d ON d.BCK01 = e.BCK01 WHERE e.BCE01 = ?"),
                {employeeId});
    auto text = [&](const char* column) {
        return employee.IsEmpty() ? QString() : employee.Value(0, QString::fromLatin1(column)).toString();
    };
    values.insert(QStringLiteral("EmpId"), text("BCE01"));
    // The employee ID is stored under two spellings of the key.
    values.insert(QStringLiteral("Empid"), text("BCE01"));
    values.insert(QStringLiteral("EmpNo"), text("BCE02"));
    values.insert(QStringLiteral("EmpName"), text("BCE03"));
    values.insert(QStringLiteral("DeptId"), text("BCK01"));
    values.insert(QStringLiteral("DeptNo"), text("BCK02"));
    values.insert(QStringLiteral("DeptName"), text("BCK03"));
    values.insert(QStringLiteral("ProxyLogin"), QStringLiteral("0"));
    values.insert(QStringLiteral("ProxyEmpNo"), QString());
    values.insert(QStringLiteral("ProxyEmpName"), QString());

    qndb::RowSet host;
    // Looking up the workstation and registering it share one transaction.
    db_.InTransaction([&] {
        host = db_.Run(QStringLiteral("SELECT HostId, RateMode FROM Sys_Workstations WHERE HostName = ?"),
                       {workstation});
        if (host.IsEmpty()) {
            const qint64 id =
                qndb::DrawIdentifier(db_, QStringLiteral("Sys_Workstations"), QStringLiteral("HostId"));
            db_.Run(
                QStringLiteral("INSERT INTO Sys_Workstations(HostId, HostName, LastSeenAt) VALUES(?, ?, ?)"),
                {id, workstation, QDateTime::currentDateTime()});
            // The new row is read back so that RateMode comes from the database, not from this
            // code.
            host = db_.Run(QStringLiteral("SELECT HostId, RateMode FROM Sys_Workstations WHERE HostId = ?"),
                           {id});
        } else {
            db_.Run(QStringLiteral("UPDATE Sys_Workstations SET LastSeenAt = ? WHERE HostName = ?"),
                    {QDateTime::currentDateTime(), workstation});
        }
    });
    values.insert(QStringLiteral("HostId"), host.Value(0, "HostId").toString());
    values.insert(QStringLiteral("RateMode"), host.Value(0, "RateMode").toString());
    return values;
}

void Accounts::ChangePassword(int userId, const QString& oldPassword, const QString& newPassword) {
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("SELECT PasswordHash FROM Sys_Users WHERE UserID = ?"), {userId});
    // The old password is checked before the length of the new one.
    if (rows.IsEmpty() || !qn::VerifyPassword(oldPassword, rows.Value(0, 0).toString()))
        throw EHostError(QStringLiteral("原密码错误."));
    CheckPassword(newPassword);
    // The audit names the user as "UserID=<id>", not actor_.
    SetPasswordHash(userId, newPassword, QStringLiteral("UserID=%1").arg(userId));
}

void Accounts::SetPasswordHash(int userId, const QString& password, const QString& actor) {
    db_.InTransaction([&] {
        // A new salted hash is made for each change.
        const QString hash = qn::HashPassword(password);
        db_.Run(QStringLiteral("UPDATE Sys_Users SET PasswordHash = ? WHERE UserID = ?"), {hash, userId});
        // Both hashes stand in the entry only for the audit to tell the change; it masks them.
        qndb::WriteAudit(db_, {QStringLiteral("Sys_Users"),
                               QString::number(userId),
                               QStringLiteral("update"),
                               {{QStringLiteral("PasswordHash"), QStringLiteral("old")}},
                               {{QStringLiteral("PasswordHash"), QStringLiteral("new")}},
                               actor,
                               QString()});
    });
}

} // namespace qnhost

namespace qnhost {

QList<Accounts::UserRow> Accounts::Users() {
    QList<UserRow> users;
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("SELECT u.UserID, u.UserCode, u.UserName, e.BCE03, u.IsAdmin, "
                               "u.Stopped FROM Sys_Users u LEFT JOIN BCE1 e ON e.BCE01 = "
                               "u.BCE01 ORDER BY u.UserCode"));
    // The columns are read by position in the order of the SELECT, which follows the order of
    // UserRow's fields.
    for (const QVariantList& r : rows.rows)
        users.append({r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toInt() != 0,
                      r[5].toInt() != 0});
    return users;
}

// No old password is asked for; the audit names actor_.
void Accounts::ResetPassword(int userId, const QString& newPassword) {
    CheckPassword(newPassword);
    SetPasswordHash(userId, newPassword, actor_);
}

void Accounts::SetStopped(int userId, bool stopped) {
    db_.InTransaction([&] {
        const qndb::RowSet before =
            db_.Run(QStringLiteral("SELECT Stopped FROM Sys_Users WHERE UserID = ?"), {userId});
        // An unknown user is left alone, and no audit row is written.
        if (before.IsEmpty())
            return;
        db_.Run(QStringLiteral("UPDATE Sys_Users SET Stopped = ? WHERE UserID = ?"),
                {stopped ? 1 : 0, userId});
        qndb::WriteAudit(db_, {QStringLiteral("Sys_Users"),
                               QString::number(userId),
                               QStringLiteral("update"),
                               {{QStringLiteral("Stopped"), before.Value(0, 0).toInt()}},
                               {{QStringLiteral("Stopped"), stopped ? 1 : 0}},
                               actor_,
                               QString()});
    });
}

QList<QPair<int, QString>> Accounts::Employees() {
    QList<QPair<int, QString>> list;
    // Only employees not stopped are listed, ordered by number, each as "number name".
    for (const QVariantList& r :
         db_.Run(QStringLiteral("SELECT BCE01, BCE02, BCE03 FROM BCE1 WHERE Stopped = 0 ORDER BY BCE02"))
             .rows)
        list.append({r[0].toInt(), r[1].toString() + u' ' + r[2].toString()});
    return list;
}

} // namespace qnhost
