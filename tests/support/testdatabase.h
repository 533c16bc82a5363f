#pragma once
// A fresh database for each test: a SQLite file in a temporary folder, and, when QN_TEST_PG names
// a PostgreSQL server, a schema of its own on that server, dropped afterwards. Database tests are
// parameterised over the backends available.

#include "database/engine/connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace qndb {
inline void PrintTo(Backend backend, std::ostream* os) {
    *os << (backend == Backend::PostgreSQL ? "PostgreSQL" : "SQLite");
}
} // namespace qndb

namespace testdb {

// SQLite always; PostgreSQL when QN_TEST_PG is set.
std::vector<qndb::Backend> Backends();
std::string BackendName(const testing::TestParamInfo<qndb::Backend>& info);

class TestDatabase {
public:
    explicit TestDatabase(qndb::Backend backend);
    ~TestDatabase();

    const qndb::ConnectionSettings& Settings() const { return settings_; }
    // A new open connection to the database.
    std::unique_ptr<qndb::Connection> Connect() const;
    // A new connection with the schema migrated.
    std::unique_ptr<qndb::Connection> ConnectMigrated() const;

private:
    qndb::ConnectionSettings settings_;
    QTemporaryDir dir_;
    QString schema_;
};

// A test with a fresh, migrated database on each backend.
class DbTest : public testing::TestWithParam<qndb::Backend> {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<qndb::Connection> db;
};

} // namespace testdb

#define QN_DB_TEST_SUITE(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, testing::ValuesIn(testdb::Backends()), testdb::BackendName)
