// The workstations' role on PostgreSQL: it saves records and adds audit rows, and cannot change
// or remove an audit row.
#include "database/procedures/audit.h"
#include "database/schema/applicationrole.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workstationrole.h"

#include <QUuid>

using namespace qndb;

namespace {

class ApplicationRoleTest : public testdb::DbTest {};

TEST_P(ApplicationRoleTest, MayAddAuditRowsAndNeverChangeOne) {
    // Login roles and grants are tested only on PostgreSQL; the other backends skip.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "roles are the server's";
    // The role's name begins with qn_app_. As gives connection settings for logging in as it, so
    // app runs with the role's rights while db keeps the owner's.
    const WorkstationRole workstation(*db, "qn_app_");
    const QString& role = workstation.name;
    const ConnectionSettings settings = workstation.As(database->Settings());
    Connection app(settings);
    app.Open();
    // The audit row is written through the workstation connection inside a transaction, so it
    // passes only through what the role may call.
    app.InTransaction([&] {
        WriteAudit(app, {QStringLiteral("VBL1"),
                         QStringLiteral("1"),
                         QStringLiteral("insert"),
                         {},
                         {{QStringLiteral("VBL13"), 500}},
                         QStringLiteral("张敏"),
                         QString()});
    });
    // This may touch no row, yet it still needs UPDATE rights on VAA1, so succeeding shows that
    // records stay writable.
    app.Run(QStringLiteral("UPDATE VAA1 SET VAA05 = VAA05 WHERE VAA01 = 0")); // records stay writable
    // Through the workstations' role nothing of the audit is written but by the owner's functions:
    // no queued row deleted or forged, no head moved, no chain row added.
    for (const char* tamper :
         {"UPDATE Sys_Audit SET Changes = '{}'", "DELETE FROM Sys_Audit", "TRUNCATE Sys_Audit",
          "DELETE FROM Sys_AuditQueue", "UPDATE Sys_AuditHead SET LastID = 0",
          "INSERT INTO Sys_AuditQueue(TableName, RecordKey, Operation, Changes, UserName, Workstation, "
          "ChangedAt) VALUES ('VBL1', '9', 'insert', '{}', '王芳', 'x', '2026-01-01')",
          "INSERT INTO Sys_Audit(AuditID, TableName, RecordKey, Operation, Changes, ChangedAt, PrevHash, "
          "RowHash) VALUES (99, 'VBL1', '9', 'insert', '{}', '2026-01-01', '', '')"}) {
        // Each statement must throw; reaching ADD_FAILURE means the role was let through.
        try {
            app.Run(QString::fromLatin1(tamper));
            ADD_FAILURE() << tamper << " was allowed";
        } catch (const EDbError& e) {
            // The permission message is accepted in either English or Chinese.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("denied")) ||
                        QString::fromUtf8(e.what()).contains(QStringLiteral("权限")))
                << e.what();
        }
    }
    // Verified through the owner's connection: the one row written is chained, and nothing is left
    // queued.
    const AuditCheck check = VerifyAudit(*db);
    EXPECT_TRUE(check.ok) << check.reason.toStdString();
    EXPECT_EQ(check.rows, 1);
    EXPECT_EQ(check.queued, 0);
    // The server stamped the row with the login it came from.
    EXPECT_TRUE(db->Run(QStringLiteral("SELECT Workstation FROM Sys_Audit WHERE AuditID = 1"))
                    .Value(0, 0)
                    .toString()
                    .endsWith(u'@' + role));
}

// Needs no database, since ApplicationRoleGrants only builds statements. It refuses a name that is
// not a plain identifier, such as one holding a semicolon or starting with a digit, and the reason
// repeats the name.
TEST(ApplicationRoleGrants, TakeOnlyPlainNames) {
    QString reason;
    EXPECT_FALSE(
        ApplicationRoleGrants(QStringLiteral("app; DROP TABLE VAA1"), QStringLiteral("public"), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("app; DROP TABLE VAA1")));
    EXPECT_FALSE(ApplicationRoleGrants(QStringLiteral("quinel_app"), QStringLiteral("1public")));
    const auto grants = ApplicationRoleGrants(QStringLiteral("quinel_app"), QStringLiteral("public"));
    ASSERT_TRUE(grants);
    // Statement order is relied on: the fourth statement revokes changes to Sys_Audit and the last
    // grants the enqueue function.
    EXPECT_TRUE(
        grants->at(3).startsWith(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON public.Sys_Audit")));
    EXPECT_TRUE(
        grants->last().startsWith(QStringLiteral("GRANT EXECUTE ON FUNCTION public.qn_audit_enqueue")));
}

QN_DB_TEST_SUITE(ApplicationRoleTest);

} // namespace
