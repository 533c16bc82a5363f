// Schema steps applied in order of their numbers, and a step numbered below one applied already
// (it landed later) applied on the next start all the same.
#include "database/schema/migration.h"
#include "tests/support/testdatabase.h"

namespace {

class MigratorTest : public testdb::DbTest {};

TEST_P(MigratorTest, AStepThatLandedAfterAHigherOneIsApplied) {
    qndb::Migrator migrator(*db);
    EXPECT_EQ(migrator.Migrate(), 0); // the test database is migrated already
    ASSERT_EQ(migrator.CurrentVersion(), qndb::Migrator::LatestVersion());
    // As a database would be that took step 41 before step 40 was written.
    db->Run(QStringLiteral("DROP TABLE FHP1"));
    db->Run(QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE Version = 40"));
    EXPECT_EQ(migrator.Migrate(), 1);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM FHP1")).Value(0, 0).toInt(), 0);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM Sys_SchemaVersion WHERE Version = 40"))
                  .Value(0, 0)
                  .toInt(),
              1);
    EXPECT_EQ(migrator.Migrate(), 0);
}

QN_DB_TEST_SUITE(MigratorTest);

} // namespace
