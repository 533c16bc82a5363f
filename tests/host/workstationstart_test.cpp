// A workstation of a hospital's PostgreSQL server starts as the role `--pg-grants` sets up: it
// takes the schema as the owner left it (quinel --init), needing no right to create or change a
// table, and refuses a schema older or newer than its own with what to do.
#include "database/schema/migration.h"
#include "host/services/accounts/accounts.h"
#include "host/services/session/firststart.h"
#include "host/services/session/hosterror.h"
#include "tests/support/testdatabase.h"
#include "tests/support/workstationrole.h"

using namespace qnhost;

namespace {

class WorkstationStartTest : public testing::TestWithParam<qndb::Backend> {};

TEST_P(WorkstationStartTest, AWorkstationStartsAsTheRestrictedRole) {
    if (GetParam() != qndb::Backend::PostgreSQL)
        GTEST_SKIP() << "roles are the server's";
    testdb::TestDatabase database(GetParam());
    HostSession owner(database.Settings(), QString());
    FirstStart::Run(owner, [] { return std::optional<QString>(QStringLiteral("admin-pass-1")); });
    std::unique_ptr<qndb::Connection> server = database.Connect();
    qndb::Connection& db = *server;
    const WorkstationRole role(db, "qn_ws_");
    const qndb::ConnectionSettings asRole = role.As(database.Settings());
    const auto start = [&] {
        HostSession workstation(asRole, QString());
        FirstStart::Run(workstation, {}, false);
        return Accounts(workstation.Db())
            .Login(QStringLiteral("admin"), QStringLiteral("admin-pass-1"), QStringLiteral("WS-ROLE"));
    };
    EXPECT_EQ(start().user.UserCode, QStringLiteral("admin"));

    // The role could not have made or upgraded the schema itself.
    {
        HostSession workstation(asRole, QString());
        workstation.OpenWithoutMigrating();
        EXPECT_ANY_THROW(workstation.Db().Run(QStringLiteral("CREATE TABLE qn_probe(x INTEGER)")));
    }

    const int latest = qndb::Migrator::LatestVersion();
    const auto refused = [&](const char* says) {
        try {
            start();
            ADD_FAILURE() << "started";
        } catch (const EHostError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(says))) << e.what();
        }
    };
    db.Run(QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE Version = ?"), {latest});
    refused("低于本程序要求的版本");
    db.Run(QStringLiteral("INSERT INTO Sys_SchemaVersion(Version, Name) VALUES(?, 'back'), (?, 'future')"),
           {latest, latest + 1});
    refused("高于本程序的版本");
}

QN_DB_TEST_SUITE(WorkstationStartTest);

} // namespace
