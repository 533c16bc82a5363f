// The host's privileges over roles: the administrator holds every right, others what their
// roles grant.

#include "database/procedures/audit.h"
#include "host/services/accounts/accounts.h"
#include "host/services/accounts/privilegesservice.h"
#include "host/services/accounts/roles.h"
#include "host/services/receipts/refundpassword.h"
#include "host/services/session/firststart.h"
#include "tests/support/testdatabase.h"

using namespace qnhost;

namespace {

// Runs once for each database backend; QN_DB_TEST_SUITE at the end instantiates it.
class HostPrivilegesTest : public testing::TestWithParam<qndb::Backend> {
protected:
    // Each test starts from a new database. FirstStart creates the administrator with the password
    // the lambda returns, and then a second user, clerk, is created. Tests rely on Users() listing
    // the administrator first and the clerk last.
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session = std::make_unique<HostSession>(database->Settings(), QString());
        FirstStart::Run(*session, [] { return std::optional<QString>(QStringLiteral("admin-pass-1")); });
        Accounts(session->Db())
            .CreateUser(QStringLiteral("clerk"), QStringLiteral("张敏"), QStringLiteral("clerk-pass"), 2,
                        false);
        // Built before anyone logs in. The tests log in and change roles afterwards and see the
        // effect at once, so the service reads the session's user and rights on every call.
        service = QnRef<PrivilegesService>(new PrivilegesService(session.get()));
    }
    // The login result is put into the session unchecked; a wrong password here would leave the
    // checks below running without a user.
    void LogIn(const char* code, const char* password) {
        const LoginResult r =
            Accounts(session->Db())
                .Login(QString::fromLatin1(code), QString::fromLatin1(password), QStringLiteral("WS"));
        session->SetUser(r.user, r.values);
    }
    // right starts at -1 so that a call that never sets it doesn't pass as 0 or 1; every query is
    // about module Qn.Patient.
    int Module(int kind) {
        int right = -1;
        service->ModuleRight(kind, QStringLiteral("Qn.Patient"), -1, right);
        return right;
    }
    bool Action(const char* name) {
        // allowed starts true, so a false can only come from the service.
        bool allowed = true;
        service->ActionRight(QString::fromLatin1(name), allowed);
        return allowed;
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<HostSession> session;
    QnRef<PrivilegesService> service;
};

TEST_P(HostPrivilegesTest, AdministratorHoldsEveryRight) {
    LogIn("admin", "admin-pass-1");
    EXPECT_EQ(Module(300), 1);
    EXPECT_TRUE(Action("Act_BlackList"));
    // The administrator holds even an action name that is defined nowhere.
    EXPECT_TRUE(Action("Anything_At_All"));
    // Restrictions narrow what their holder may do: only a role assigns them.
    EXPECT_FALSE(Action("Act_OnlyWardPrePay"));
    EXPECT_FALSE(Action("Act_RefundMySelf"));
    EXPECT_FALSE(Action("Act_OnlyWardInhos"));
    Roles roles(session->Db());
    const int ward = roles.Create(QStringLiteral("病区收款"));
    // A right is {kind, module, name}: kind 1 is an action with no module, and kind 0 is a module
    // right naming its module and kind number as text (as at 708).
    roles.SetRights(ward, {{1, QString(), QStringLiteral("Act_OnlyWardPrePay")}});
    // Users().first() is the administrator. Once a role assigns him the restriction, he holds it
    // without logging in again.
    roles.SetRolesOf(Accounts(session->Db()).Users().first().id, {ward});
    EXPECT_TRUE(Action("Act_OnlyWardPrePay"));
}

// A new database has the cashier's role: the deposit register and bill and their actions, no
// restriction.
TEST_P(HostPrivilegesTest, ANewDatabaseHasTheCashiersRole) {
    Roles roles(session->Db());
    const QList<Role> all = roles.All();
    // A new database holds exactly one role.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().name, QStringLiteral("收款员"));
    const int clerk = Accounts(session->Db()).Users().last().id;
    roles.SetRolesOf(clerk, {all.first().id});
    LogIn("clerk", "clerk-pass");
    EXPECT_EQ(Module(304), 1);
    EXPECT_EQ(Module(30401), 1);
    // The cashier's role grants 304 and 30401 but not 300.
    EXPECT_EQ(Module(300), 0);
    EXPECT_TRUE(Action("Action_Add"));
    EXPECT_TRUE(Action("Action_Delete"));
    EXPECT_FALSE(Action("Act_RefundMySelf"));
}

TEST_P(HostPrivilegesTest, OthersHoldWhatTheirRolesGrant) {
    Roles roles(session->Db());
    const int admission = roles.Create(QStringLiteral("住院处"));
    // A second role with the same name throws.
    EXPECT_THROW(roles.Create(QStringLiteral("住院处")), std::exception);
    roles.SetRights(admission, {{0, QStringLiteral("Qn.Patient"), QStringLiteral("300")},
                                {1, QString(), QStringLiteral("Action_Add")}});
    const int clerk = Accounts(session->Db()).Users().last().id;
    LogIn("clerk", "clerk-pass");
    // The rights are re-read after SetRolesOf, within the same login.
    EXPECT_EQ(Module(300), 0); // no role yet
    roles.SetRolesOf(clerk, {admission});
    EXPECT_EQ(Module(300), 1);
    EXPECT_EQ(Module(304), 0);
    EXPECT_TRUE(Action("Action_Add"));
    EXPECT_FALSE(Action("Act_BlackList"));
    bool defined = false;
    // An action the user lacks still counts as defined when it is known.
    service->IsActionDefined(QStringLiteral("Act_BlackList"), defined);
    EXPECT_TRUE(defined);
    service->IsActionDefined(QStringLiteral("No_Such_Action"), defined);
    EXPECT_FALSE(defined);
    EXPECT_EQ(roles.RightsOf(admission).size(), 2);
    EXPECT_EQ(roles.RolesOf(clerk), QSet<int>{admission});
}

// What the administrator changes is in the audit under his name; a password's change is told and
// its hash never written.
TEST_P(HostPrivilegesTest, AccountChangesLeaveTheirAuditRows) {
    qndb::Connection& db = session->Db();
    const int clerk = Accounts(db).Users().last().id;
    const QString admin = QStringLiteral("系统管理员");
    // Giving Accounts and Roles a name writes each change's audit row under that name. The
    // expected rows follow the order of these six calls, and password values appear only as
    // ******.
    Accounts(db, admin).SetStopped(clerk, true);
    Accounts(db, admin).ResetPassword(clerk, QStringLiteral("new-pass-2"));
    Roles roles(db, admin);
    const int role = roles.Create(QStringLiteral("收费"));
    roles.SetRights(role, {{1, QString(), QStringLiteral("Act_RefundMySelf")}});
    roles.SetRolesOf(clerk, {role});
    RefundPassword(db, admin).Set(QStringLiteral("tui-kuan-1"));

    // Only TableName and Changes are compared below; RecordKey and UserName are selected but not
    // checked.
    const qndb::RowSet rows = db.Run(
        QStringLiteral("SELECT TableName, RecordKey, Changes, UserName FROM Sys_Audit WHERE UserName = ? "
                       "ORDER BY AuditID"),
        {admin});
    const QStringList expected = {
        QStringLiteral("Sys_Users|{\"Stopped\":[\"0\",\"1\"]}"),
        QStringLiteral("Sys_Users|{\"PasswordHash\":[\"******\",\"******\"]}"),
        QStringLiteral("Sys_Roles|{\"RoleName\":[\"\",\"收费\"]}"),
        QStringLiteral("Sys_RoleRights|{\"Rights\":[\"\",\"Act_RefundMySelf\"]}"),
        QStringLiteral("Sys_UserRoles|{\"Roles\":[\"\",\"%1\"]}").arg(role),
        QStringLiteral("Sys_UserParameters|{\"PDescrip\":[\"\",\"退款密码(加盐散列)\"],\"PName\":[\"\","
                       "\"RefundPassword\"],\"PValue\":[\"\",\"******\"]}"),
    };
    QStringList got;
    for (int i = 0; i < rows.RowCount(); ++i)
        got.append(rows.Value(i, 0).toString() + u'|' + rows.Value(i, 2).toString());
    EXPECT_EQ(got, expected);
    // The clerk's stored hash is read back, and its last 12 characters must appear in no audit
    // row.
    const QString hash =
        db.Run(QStringLiteral("SELECT PasswordHash FROM Sys_Users WHERE UserID = ?"), {clerk})
            .Value(0, 0)
            .toString();
    EXPECT_TRUE(
        db.Run(QStringLiteral("SELECT 1 FROM Sys_Audit WHERE Changes LIKE ?"), {u'%' + hash.right(12) + u'%'})
            .IsEmpty());
    // The audit must still pass VerifyAudit after these writes.
    EXPECT_TRUE(qndb::VerifyAudit(db).ok);
}

// A failed log-in is logged under the user's code, or, for a text that names nobody (a password
// typed into the user field), under a mark that keeps the text out of the log.
TEST_P(HostPrivilegesTest, AFailedLogInLogsNoTypedSecret) {
    Accounts accounts(session->Db());
    // The code matches case-insensitively and is logged as stored: CLERK becomes clerk.
    EXPECT_EQ(accounts.LoggedName(QStringLiteral("CLERK")), QStringLiteral("clerk"));
    const QString logged = accounts.LoggedName(QStringLiteral("clerk-pass"));
    EXPECT_FALSE(logged.contains(QStringLiteral("clerk-pass")));
    EXPECT_EQ(logged, QStringLiteral("(未知用户, 输入不记录)"));
}

TEST_P(HostPrivilegesTest, NobodyLoggedInHoldsNothing) {
    // No user is set in the session, so every module answers 0 and every action answers false.
    EXPECT_EQ(Module(300), 0);
    EXPECT_FALSE(Action("Action_Add"));
}

QN_DB_TEST_SUITE(HostPrivilegesTest);

} // namespace
