// The workstations' role on PostgreSQL: it saves records and adds audit rows, and cannot change
// or remove an audit row.
#include "database/procedures/audit.h"
#include "database/schema/applicationrole.h"
#include "tests/support/testdatabase.h"

#include <QUuid>

using namespace qndb;

namespace {

class ApplicationRoleTest : public testdb::DbTest {};

TEST_P(ApplicationRoleTest, MayAddAuditRowsAndNeverChangeOne) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "roles are the server's";
    const QString role = QStringLiteral("qn_app_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString schema = db->Run(QStringLiteral("SELECT current_schema()")).Value(0, 0).toString();
    db->Run(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    struct DropRole {
        Connection& db;
        QString role;
        ~DropRole() {
            try {
                db.Run(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role));
            } catch (const std::exception& e) {
                ADD_FAILURE() << "dropping the role: " << e.what();
            }
        }
    } drop{*db, role};
    const std::optional<QStringList> grants = ApplicationRoleGrants(role, schema);
    ASSERT_TRUE(grants);
    for (const QString& statement : *grants)
        db->Run(statement);

    ConnectionSettings settings = database->Settings();
    settings.user = role;
    Connection app(settings);
    app.Open();
    app.InTransaction([&] {
        WriteAudit(app, {QStringLiteral("VBL1"),
                         QStringLiteral("1"),
                         QStringLiteral("insert"),
                         {},
                         {{QStringLiteral("VBL13"), 500}},
                         QStringLiteral("张敏"),
                         QString()});
    });
    app.Run(QStringLiteral("UPDATE VAA1 SET VAA05 = VAA05 WHERE VAA01 = 0")); // records stay writable
    for (const char* tamper :
         {"UPDATE Sys_Audit SET Changes = '{}'", "DELETE FROM Sys_Audit", "TRUNCATE Sys_Audit"}) {
        try {
            app.Run(QString::fromLatin1(tamper));
            ADD_FAILURE() << tamper << " was allowed";
        } catch (const EDbError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("denied")) ||
                        QString::fromUtf8(e.what()).contains(QStringLiteral("权限")))
                << e.what();
        }
    }
    const AuditCheck check = VerifyAudit(*db);
    EXPECT_TRUE(check.ok);
    EXPECT_EQ(check.rows, 1);
}

TEST(ApplicationRoleGrants, TakeOnlyPlainNames) {
    QString reason;
    EXPECT_FALSE(
        ApplicationRoleGrants(QStringLiteral("app; DROP TABLE VAA1"), QStringLiteral("public"), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("app; DROP TABLE VAA1")));
    EXPECT_FALSE(ApplicationRoleGrants(QStringLiteral("quinel_app"), QStringLiteral("1public")));
    const auto grants = ApplicationRoleGrants(QStringLiteral("quinel_app"), QStringLiteral("public"));
    ASSERT_TRUE(grants);
    EXPECT_TRUE(
        grants->last().startsWith(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON public.Sys_Audit")));
}

QN_DB_TEST_SUITE(ApplicationRoleTest);

} // namespace
