// The core data module on both backends: routing, roll-back and logs, tables, values, time.

#include "package/data/memtable.h"
#include "tests/support/datamodulefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
namespace {

using TCoreDMTest = DataModuleTest;

// The fixture's data module must be connected: the main connection is open, the read connection is
// a separate object, and exactly one entry under the environment-variable heading is in the log by
// the time the test body starts.
TEST_P(TCoreDMTest, ConnectsThroughTheHostsConnectionString) {
    EXPECT_TRUE(dm->HasDatabase());
    EXPECT_TRUE(dm->MainConnection().IsOpen());
    EXPECT_NE(&dm->ReplicaConnection(), &dm->MainConnection()); // the library offers a read connection
    EXPECT_EQ(state.LogOf(QStringLiteral("(系统)系统环境变量")).size(), 1);
}

// A statement that carries the --UseSlave marker has to run on the read connection. The unmarked
// select sees the temporary table and returns no rows. The marked one cannot see it and throws.
TEST_P(TCoreDMTest, MarkedStatementsRunOnTheReadConnection) {
    // A temporary table lives on one connection only: it shows where a statement ran.
    dm->MainConnection().Run(QStringLiteral("CREATE TEMP TABLE T_Here (X INTEGER)"));
    EXPECT_FALSE(dm->HasRows(QStringLiteral("select X from T_Here")));
    // The marker sits inside a block comment here and at the end of a line comment below, so it is
    // recognised in both positions.
    EXPECT_THROW(dm->HasRows(QStringLiteral("select X from T_Here /* --UseSlave */")), std::exception);
    auto query = dm->NewQuery(false);
    query->SetSql(QStringLiteral("select 1 As A --UseSlave"));
    dm->ExecQuery(*query, true, 0, QString(), false, false, false);
    // The marked query ran on the read connection, but ExecQuery has to hand it back its main
    // connection. Otherwise later runs of the same query object would keep going to the read
    // connection.
    EXPECT_EQ(query->GetConnection(), &dm->MainConnection()); // given back afterwards
}

TEST_P(TCoreDMTest, FailedStatementIsLoggedAndRolledBack) {
    // A transaction is opened first so the test can show that the failing statement brings the
    // depth all the way back to 0, not just one level down from where it started.
    dm->MainConnection().Begin(); // left open by a script
    auto query = dm->NewQuery(true);
    query->SetSql(QStringLiteral("select * from No_Such_Table where ID = :ID"));
    query->Parameters().ByName(QStringLiteral("ID")).SetInteger(5);
    // The level 11 and the remark text passed here come back as the level and the trailing remark
    // line of the last detail entry. The failure itself is logged separately at level 5.
    EXPECT_THROW(dm->ExecQuery(*query, true, 11, QStringLiteral("保存"), true, true, false), std::exception);
    EXPECT_EQ(dm->MainConnection().TransactionDepth(), 0);

    const auto detail = state.LogOf(QStringLiteral("执行详情"));
    ASSERT_FALSE(detail.isEmpty());
    EXPECT_EQ(detail.last().Level, 11);
    EXPECT_TRUE(detail.last().Detail.endsWith(QStringLiteral("\r\n备注:保存")));
    const auto failed = state.LogOf(QStringLiteral("SQL执行失败"));
    ASSERT_FALSE(failed.isEmpty());
    EXPECT_EQ(failed.first().Level, 5);
    EXPECT_TRUE(failed.first().Detail.startsWith(QStringLiteral("错误ID:")))
        << failed.first().Detail.toStdString();
    EXPECT_TRUE(failed.first().Detail.contains(QStringLiteral("\r\n描述:")));
    // Only one rollback entry is expected, even though a transaction was already open before
    // ExecQuery ran.
    ASSERT_EQ(state.LogOf(QStringLiteral("回滚事物")).size(), 1);
    const auto ran = state.LogOf(QStringLiteral("SQL执行"));
    // The rollback statement also goes through the SQL log at level 4. It is guarded by
    // @@TRANCOUNT, so it does nothing when no transaction is open.
    EXPECT_TRUE(std::any_of(ran.begin(), ran.end(), [](const fakehost::LogEntry& e) {
        return e.Detail == QStringLiteral("IF @@TRANCOUNT>0 ROLLBACK TRAN") && e.Level == 4;
    }));
}

// DebugScript turns a parameterised query into a script that can be run by hand. Each :name
// becomes @Debug_name, declared with a type taken from the parameter (an integer gives Int, text
// gives VARCHAR(max)), then assigned with SET.
TEST_P(TCoreDMTest, DebugScriptOfTheWorkedExample) {
    qndb::Query query(nullptr, true);
    query.SetSql(QStringLiteral("select * from VAA1 where VAA01 = :VAA01 and VAA05 = :Name"));
    query.Parameters().ByName(QStringLiteral("VAA01")).SetInteger(5);
    query.Parameters().ByName(QStringLiteral("Name")).SetText(QString());
    // Name is set to text and then to null. The script must still declare VARCHAR(max) and assign
    // NULL.
    query.Parameters().ByName(QStringLiteral("Name")).SetNull();
    // The expected text pins the exact spacing: the integer line reads "=5" with no space, while
    // the null line reads "= NULL".
    EXPECT_EQ(TCoreDM::DebugScript(query),
              QStringLiteral("--脚本:\r\nDECLARE @Debug_VAA01 Int\r\nDECLARE @Debug_Name VARCHAR(max)\r\n"
                             "SET @Debug_VAA01 =5\r\nSET @Debug_Name = NULL\r\n"
                             "select * from VAA1 where VAA01 = @Debug_VAA01 and VAA05 = @Debug_Name"));
    query.Parameters().ByName(QStringLiteral("Name")).SetText(QStringLiteral("O'Neil"));
    // Single quotes inside a text value are doubled, as T-SQL literals require, so O'Neil is
    // written as 'O''Neil'.
    EXPECT_TRUE(TCoreDM::DebugScript(query).contains(QStringLiteral("SET @Debug_Name = 'O''Neil'\r\n")));
    qndb::Query plain(nullptr, false);
    plain.SetSql(QStringLiteral("select :x"));
    // A query built with false as the second constructor argument gets no DECLARE or SET section.
    // The :x stays as it is, and only the header line and the SQL remain.
    EXPECT_EQ(TCoreDM::DebugScript(plain), QStringLiteral("--脚本:\r\nselect :x"));
}

// An id with no script behind it must raise an exception, and its text carries the id in brackets.
TEST_P(TCoreDMTest, UnsuppliedScriptRaisesItsOwnText) {
    TMemTable table;
    try {
        dm->OpenScriptToTable(table, 4321, false, true, false);
        // FAIL is reached only if OpenScriptToTable returns without throwing.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("脚本[4321]不存在"));
    }
}

// The fourth argument of OpenSqlToTable decides between replacing the table's rows (true) and
// appending to them (false). The first load replaces and gives the 3 inserted rows.
TEST_P(TCoreDMTest, TablesTakeStructureAndRows) {
    dm->MainConnection().Run(QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03) VALUES (1, '01', '内科'), "
                                            "(2, '02', '外科'), (3, '03', '儿科')"));
    TMemTable table;
    dm->OpenSqlToTable(table, QStringLiteral("select BCK01, BCK03 from BCK1 order by BCK01"), false, true,
                       false);
    ASSERT_EQ(table.RecordCount(), 3);
    EXPECT_EQ(table.FieldByName(QStringLiteral("BCK03")).AsString(), QStringLiteral("内科"));
    // Fields loaded from a select must stay editable.
    EXPECT_FALSE(table.FieldByName(QStringLiteral("BCK03")).ReadOnly());
    // Appending keeps what is there.
    dm->OpenSqlToTable(table, QStringLiteral("select BCK01, BCK03 from BCK1 where BCK01 = 2"), false, false,
                       false);
    // The 3 rows already loaded plus the single row for BCK01 = 2 make 4. A row with the same key
    // is added again, not merged.
    EXPECT_EQ(table.RecordCount(), 4);
    // A table prepared before loading gets the extra field of the window.
    dm->OpenSqlToTable(table, QStringLiteral("select BCK01 from BCK1"), false, true, false,
                       [](TMemTable& t) { t.AddField(QStringLiteral("Checked"), ftBoolean); });
    // Replacing again gives the 3 rows of the new select. The field added by the preparation
    // callback is still present after the load.
    EXPECT_EQ(table.RecordCount(), 3);
    EXPECT_NE(table.FindField(QStringLiteral("Checked")), nullptr);
}

// With an empty column name and true, QueryValue joins the first column of every row with the
// separator, giving "A,B,C".
TEST_P(TCoreDMTest, QueryValueWithAllRowsAndTheMissingColumnText) {
    dm->MainConnection().Run(
        QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03) VALUES (1, '01', 'A'), (2, "
                       "'02', 'B'), (3, '03', 'C')"));
    QString value;
    dm->QueryValue(QStringLiteral("select BCK03 from BCK1 order by BCK01"), QString(), true,
                   QStringLiteral(","), value);
    EXPECT_EQ(value, "A,B,C");
    // The column name is matched without regard to case ("bck03" finds BCK03). With false, only
    // the first row's value is returned.
    dm->QueryValue(QStringLiteral("select BCK02, BCK03 from BCK1 order by BCK01"), QStringLiteral("bck03"),
                   false, QString(), value);
    EXPECT_EQ(value, "A");
    dm->QueryValue(QStringLiteral("select BCK03 from BCK1 where BCK01 = 9"), QString(), false, QString(),
                   value);
    // value still held "A" from the previous call. A query with no rows must clear it rather than
    // leave it as it was.
    EXPECT_TRUE(value.isEmpty());
    // QueryInt reads the named column of the first row as an integer; count(*) over the three
    // inserted rows gives 3.
    EXPECT_EQ(dm->QueryInt(QStringLiteral("select count(*) As N from BCK1"), QStringLiteral("N")), 3);
    // Asking for a column the result does not have is an error, and the message names the missing
    // column.
    try {
        dm->QueryValue(QStringLiteral("select BCK03 from BCK1"), QStringLiteral("VAA05"), false, QString(),
                       value);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("字段名称 VAA05 不存在."));
    }
}

// ServerNow is read from the real clock first and must be within 5 seconds of local time. After
// that, ServerClock is replaced by a fixed 2024-03-31 15:20:10.
TEST_P(TCoreDMTest, ServerTimeAndDatesBack) {
    const QDateTime server = dm->ServerNow();
    EXPECT_LT(qAbs(server.secsTo(QDateTime::currentDateTime())), 5);
    dm->ServerClock = [] { return QDateTime(QDate(2024, 3, 31), QTime(15, 20, 10)); };
    // The month, year and week units reset the time to midnight. March 31 minus one month has no
    // matching day in February 2024, so it lands on the 29th. Two weeks back is 14 days, giving
    // March 17.
    EXPECT_EQ(dm->ServerDateBack(1, QStringLiteral("M")), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(dm->ServerDateBack(1, QStringLiteral("Y")), QDateTime(QDate(2023, 3, 31), QTime(0, 0)));
    EXPECT_EQ(dm->ServerDateBack(2, QStringLiteral("W")), QDateTime(QDate(2024, 3, 17), QTime(0, 0)));
    // The hour and minute units keep the time of day down to the second: 15:20:10 minus 3 hours is
    // 12:20:10, and minus 5 minutes is 15:15:10.
    EXPECT_EQ(dm->ServerDateBack(3, QStringLiteral("H")), QDateTime(QDate(2024, 3, 31), QTime(12, 20, 10)));
    EXPECT_EQ(dm->ServerDateBack(5, QStringLiteral("N")), QDateTime(QDate(2024, 3, 31), QTime(15, 15, 10)));
    const QDateTime local(QDate(2030, 1, 1), QTime(8, 0));
    dm->LocalClock = [&] { return local; };
    // An unknown unit returns the local clock's value as it is, with no arithmetic and no reset to
    // midnight.
    EXPECT_EQ(dm->ServerDateBack(1, QStringLiteral("m")), local); // units are compared exactly
}

// Both clocks are fixed at 2024-06-15 12:00. For example, a birth one day after the date exactly
// 40 years back counts 39 years, because that birthday has not yet come round.
TEST_P(TCoreDMTest, AgesInTheirUnits) {
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
    dm->ServerClock = [&] { return now; };
    dm->LocalClock = [&] { return now; };
    struct Case {
        QDateTime birth;
        int mode;
        int number;
        const char* unit;
    } cases[] = {
        {now.addSecs(-30 * 60), 0, 30, "N"}, {now.addSecs(-5 * 3600), 0, 5, "H"},
        {now.addDays(-10), 0, 10, "D"},      {now.addMonths(-3), 1, 3, "M"},
        {now.addYears(-40), 0, 40, "Y"},     {now.addYears(-40).addDays(1), 1, 39, "Y"},
        {now.addSecs(-20), 0, 1, "N"}, // never below 1
    };
    // number starts at -1, so a CalcAge that never writes it fails every case.
    for (const Case& c : cases) {
        int number = -1;
        QString unit;
        dm->CalcAge(number, unit, c.birth, c.mode);
        EXPECT_EQ(number, c.number) << c.birth.toString().toStdString();
        EXPECT_EQ(unit, QString::fromLatin1(c.unit)) << c.birth.toString().toStdString();
    }
}

// RestoreTableEvents on a table that was never muted must neither call nor change its handlers.
TEST_P(TCoreDMTest, MutedEventsComeBackAndFireOnRequest) {
    TMemTable table;
    table.AddField(QStringLiteral("A"), ftInteger);
    table.Open();
    QStringList fired;
    table.AfterScroll = [&](TMemTable&) { fired << "afterScroll"; };
    table.BeforePost = [&](TMemTable&) { fired << "beforePost"; };
    table.AfterDelete = [&](TMemTable&) { fired << "afterDelete"; };
    dm->RestoreTableEvents(table, 1 | 8 | 16); // never muted: nothing
    EXPECT_TRUE(fired.isEmpty());
    dm->MuteTableEvents(table);
    table.AppendRecord({1});
    EXPECT_TRUE(fired.isEmpty());
    // After muting, this restore must put the handlers back and call exactly these three, once
    // each, in the order expected below.
    dm->RestoreTableEvents(table, 1 | 8 | 16 | 2);
    EXPECT_EQ(fired, (QStringList{"afterScroll", "beforePost", "afterDelete"}));
    fired.clear();
    // The handlers are live again, so a plain append reaches BeforePost.
    table.AppendRecord({2});
    EXPECT_TRUE(fired.contains("beforePost"));
}

// The saved row is found by UserID 7 and Privilege 1. Its PDescrip must hold the description
// passed as the fourth argument.
TEST_P(TCoreDMTest, UserParametersAreStoredWithTheirDescription) {
    dm->SaveUserParameter(1, 104004, 3, QStringLiteral("打印份数"), QStringLiteral("2"), QStringLiteral(" "),
                          1, 0);
    EXPECT_EQ(
        session->Db()
            .Run(QStringLiteral("SELECT PDescrip FROM Sys_UserParameters WHERE UserID = 7 AND Privilege = 1"))
            .Value(0, 0)
            .toString(),
        QStringLiteral("打印份数"));
}

QN_DB_TEST_SUITE(TCoreDMTest);

} // namespace
