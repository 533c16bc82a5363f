/*
 * Builds the per-test databases: SQLite as a file in the object's temporary folder, PostgreSQL as
 * a fresh schema that the connection settings reach through search_path and that the destructor
 * drops. DbTest makes one TestDatabase per test from its parameter and opens a migrated
 * connection, and TearDown closes that connection before the database object goes.
 */
#include "tests/support/testdatabase.h"

#include "database/procedures/registration.h"
#include "database/schema/migration.h"

#include <QUuid>

namespace testdb {

using qndb::Backend;

std::vector<Backend> Backends() {
    // SQLite is always listed first; PostgreSQL is added only when QN_TEST_PG is non-empty.
    std::vector<Backend> backends{Backend::SQLite};
    if (!qEnvironmentVariableIsEmpty("QN_TEST_PG"))
        backends.push_back(Backend::PostgreSQL);
    return backends;
}

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
}

TestDatabase::TestDatabase(Backend backend) {
    // Procedures are installed for both backends before any connection is made.
    qndb::InstallDatabaseProcedures();
    if (backend == Backend::SQLite) {
        settings_.backend = Backend::SQLite;
        settings_.database = dir_.filePath(QStringLiteral("test.db"));
        // SQLite leaves schema_ empty, so the destructor does nothing and the file goes with dir_.
        return;
    }
    settings_ = qndb::ConnectionSettings::Parse(qEnvironmentVariable("QN_TEST_PG"));
    // Id128 gives 32 hex digits without braces, so the name is "t_" plus 16 of them and can go
    // into the statements unquoted.
    schema_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    qndb::Connection admin(settings_);
    admin.Open();
    admin.Run(QStringLiteral("CREATE SCHEMA ") + schema_);
    // The option is set only after CREATE SCHEMA, so the admin connection runs without it and
    // later connections land in the new schema.
    settings_.options = QStringLiteral("options='-c search_path=%1'").arg(schema_);
}

TestDatabase::~TestDatabase() {
    if (schema_.isEmpty())
        return;
    qndb::ConnectionSettings admin = settings_;
    // Dropping runs without the search_path option; a failure is reported as a test failure rather
    // than thrown out of the destructor.
    admin.options.clear();
    try {
        qndb::Connection db(admin);
        db.Open();
        db.Run(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema_));
    } catch (const qndb::EDbError& e) {
        ADD_FAILURE() << "dropping the test schema: " << e.what();
    }
}

std::unique_ptr<qndb::Connection> TestDatabase::Connect() const {
    auto db = std::make_unique<qndb::Connection>(settings_);
    db->Open();
    return db;
}

std::unique_ptr<qndb::Connection> TestDatabase::ConnectMigrated() const {
    auto db = Connect();
    qndb::Migrator(*db).Migrate();
    return db;
}

void DbTest::SetUp() {
    database = std::make_unique<TestDatabase>(GetParam());
    db = database->ConnectMigrated();
}

void DbTest::TearDown() {
    // The connection is closed before the database object, whose destructor drops the schema.
    db.reset();
    database.reset();
}

} // namespace testdb
