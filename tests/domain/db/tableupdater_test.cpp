// Rows changed in a window written back to their base table by key; drop-down value lists.

#include "package/data/memtable.h"
#include "package/db/tableupdater.h"
#include "package/db/valuelist.h"
#include "tests/support/datamodulefixture.h"

namespace {

// Every test starts with BCK1 rows 1 to 3 loaded into table, with row 2 marked as the default
// through ISDEF = 1.
class TableUpdaterTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        dm->MainConnection().Run(
            QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03, ISDEF) VALUES (1, '01', '内科', "
                           "0), (2, '02', '外科', 1), (3, '03', '儿科', 0)"));
        dm->OpenSqlToTable(table,
                           QStringLiteral("select BCK01, BCK02, BCK03, ISDEF from BCK1 order by BCK01"),
                           false, true, false);
    }
    // Reads the stored rows back as "key=name" pairs in key order, so a test can compare the whole
    // table in one assertion.
    QStringList Stored() {
        QStringList out;
        const qndb::RowSet rows =
            dm->MainConnection().Run(QStringLiteral("SELECT BCK01, BCK03 FROM BCK1 ORDER BY BCK01"));
        for (int i = 0; i < rows.RowCount(); ++i)
            out.append(rows.Value(i, 0).toString() + u'=' + rows.Value(i, 1).toString());
        return out;
    }
    TMemTable table;
};

// The updater writes to BCK1 and identifies rows by BCK01 alone.
TEST_P(TableUpdaterTest, InsertsUpdatesAndDeletesByKey) {
    TTableUpdater updater(QStringLiteral("BCK1"), {QStringLiteral("BCK01")});
    table.Locate(QStringLiteral("BCK01"), 2);
    table.Edit();
    table.FieldByName(QStringLiteral("BCK03")).SetAsString(QStringLiteral("普外科"));
    table.Post();
    table.Locate(QStringLiteral("BCK01"), 3);
    table.Delete();
    table.AppendRecord({4, QStringLiteral("04"), QStringLiteral("眼科"), 0});
    // One edit, one delete and one append make 3 applied changes.
    EXPECT_EQ(updater.ApplyUpdates(*dm, table), 3);
    EXPECT_EQ(Stored(),
              (QStringList{QStringLiteral("1=内科"), QStringLiteral("2=普外科"), QStringLiteral("4=眼科")}));
    // A successful apply clears the table's pending changes, so a second apply finds nothing and
    // returns 0.
    EXPECT_FALSE(table.HasChanges());
    EXPECT_EQ(updater.ApplyUpdates(*dm, table), 0);
}

// Row 1 is deleted behind the table's back, so the update by key matches no stored row.
TEST_P(TableUpdaterTest, RowChangedByAnotherIsNotOverwritten) {
    dm->MainConnection().Run(QStringLiteral("DELETE FROM BCK1 WHERE BCK01 = 1"));
    table.First();
    table.Edit();
    table.FieldByName(QStringLiteral("BCK03")).SetAsString(QStringLiteral("新内科"));
    table.Post();
    // Matching no row must raise rather than pass silently or insert the row again.
    EXPECT_THROW(TTableUpdater(QStringLiteral("BCK1"), {QStringLiteral("BCK01")}).ApplyUpdates(*dm, table),
                 std::exception);
    // The failed apply keeps the pending change, so it can be retried.
    EXPECT_TRUE(table.HasChanges());
}

// The constructor refuses a table name with anything beyond a plain name, and an empty key list,
// before any SQL is run.
TEST_P(TableUpdaterTest, NamesMustBePlain) {
    EXPECT_THROW(TTableUpdater(QStringLiteral("BCK1; drop table BCK1"), {QStringLiteral("BCK01")}),
                 std::exception);
    EXPECT_THROW(TTableUpdater(QStringLiteral("BCK1"), {}), std::exception);
}

// Values are read from BCK01 as text and descriptions from BCK03. The default is taken from the
// row whose ISDEF is set.
TEST_P(TableUpdaterTest, ValueListsWithTheirDefault) {
    const TValueList list =
        ValueListFromTable(table, QStringLiteral("BCK01"), QStringLiteral("BCK03"), QStringLiteral("ISDEF"));
    ASSERT_EQ(list.items.size(), 3);
    EXPECT_EQ(list.items[1].value, "2");
    EXPECT_EQ(list.items[1].description, QStringLiteral("外科"));
    // Only row 2 has ISDEF = 1, so the default is "2".
    EXPECT_EQ(list.defaultValue, QStringLiteral("2"));
    const TValueList fromSql =
        ValueListFromSql(QStringLiteral("select BCK02, BCK03 from BCK1 where BCK01 > 1 order by BCK01"),
                         QStringLiteral("BCK02"), QStringLiteral("BCK03"));
    ASSERT_EQ(fromSql.items.size(), 2);
    EXPECT_EQ(fromSql.items[0].value, "02");
    // Without a default column, no default is set at all, rather than an empty one.
    EXPECT_FALSE(fromSql.defaultValue.has_value());
}

QN_DB_TEST_SUITE(TableUpdaterTest);

} // namespace
