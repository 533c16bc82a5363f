// The admission office's work list on the database: a ward's stays a page at a time, the
// bookings apart, and each change of a stay with the database's refusals.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/qnerror.h"
#include "package/features/admission/worklist.h"
#include "tests/support/datamodulefixture.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

// The condition is compared to the character, spaces included. With a ward, the ward test comes
// first, then the state, then the filter. Without a ward, the filter comes first, behind "1= 1",
// so that its leading " and" has something to join, and an empty filter drops that part. Bookings
// are VAE44 0; stays are 1 to 6 without 5.
TEST(WorkListTexts, TheListsConditionByWardPageAndFilter) {
    struct Case {
        int ward;
        bool bookings;
        const char* filter;
        const char* condition;
    } cases[] = {
        {8, true, "", " where a.BCK01C = 8 and a.VAE44 =0"},
        {8, false, " and VAA04 ='1'",
         " where a.BCK01C = 8 and a.VAE44 > 0 and a.VAE44 <= 6 and a.VAE44 <> 5 and VAA04 ='1'"},
        {0, true, "", " where a.VAE44 = 0"},
        {0, true, " and VAA04 ='1'", " where 1= 1 and VAA04 ='1' and a.VAE44 = 0"},
        {0, false, "", " where a.VAE44 > 0 and a.VAE44 <= 6 and a.VAE44 <> 5"},
        {0, false, " and BCE03E='x'",
         " where 1= 1 and BCE03E='x' and a.VAE44 > 0 and a.VAE44 <= 6 and a.VAE44 <> 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAdmissionWorkList::ListCondition(c.ward, c.bookings, QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.condition));
    // QuickFilter trims the typed text, doubles its quote (" O'N " becomes 'O''N') and looks for
    // it in four columns; true adds VAE44 from 1 to 4.
    EXPECT_EQ(
        TAdmissionWorkList::QuickFilter(QStringLiteral(" O'N "), true),
        QStringLiteral(" (VAA04 like '%O''N%' or VAA05 like '%O''N%' or ABBRP like '%O''N%' or ABBRW like "
                       "'%O''N%') and VAE44 >= 1 and VAE44 <= 4"));
    // Text of spaces alone gives no filter at all, whatever the flag.
    EXPECT_TRUE(TAdmissionWorkList::QuickFilter(QStringLiteral("  "), false).isEmpty());
}

TEST(WorkListTexts, TheFilterQuotesWhatWasTypedAndIsKeptAsXml) {
    // For 8 June 2024 the default range starts at 00:00:00.001 on the first of that month and ends
    // at 23:59:59.999 on the day given; the second argument is compared with BCE03E.
    TWorkListFilter filter = TWorkListFilter::Defaults(QDate(2024, 6, 8), QStringLiteral("O'Neil"));
    // Every quote typed in the number is doubled, so the whole text stays one literal compared
    // with VAA04.
    filter.Number = QStringLiteral("Z1' or '1'='1");
    EXPECT_EQ(filter.Condition(),
              QStringLiteral(" and VAE11 Between'2024-06-01 00:00:00.001' and '2024-06-08 23:59:59.999'"
                             " and VAA04 ='Z1'' or ''1''=''1' and BCE03E='O''Neil'"));
    // The XML keeps start, end, number and operator as they were.
    const TWorkListFilter back = TWorkListFilter::FromXml(filter.ToXml(), QDateTime());
    EXPECT_EQ(back.Start, filter.Start);
    EXPECT_EQ(back.End, filter.End);
    EXPECT_EQ(back.Number, filter.Number);
    EXPECT_EQ(back.Operator, filter.Operator);
    const QDateTime now(QDate(2024, 1, 1), QTime(8, 0));
    // A start that cannot be read falls back to the time passed to FromXml.
    EXPECT_EQ(
        TWorkListFilter::FromXml(QStringLiteral("<Parameters><Item cde_InStart=\"x\"/></Parameters>"), now)
            .Start,
        now);
    EXPECT_TRUE(filter.Refusal().isEmpty());
    // An end only one second before the start is already refused.
    filter.End = filter.Start.addSecs(-1);
    EXPECT_EQ(filter.Refusal(), QStringLiteral("开始日期不能晚于结束日期！"));
    // A missing start is named first, although the order of the dates is still wrong here.
    filter.Start = QDateTime();
    EXPECT_EQ(filter.Refusal(), QStringLiteral("请选择开始日期！"));
}

// Each test gets a seeded demo hospital, scripts from the test build, a scratch work folder and
// user 2, whose name MarkOverdue records as the one who marked.
class WorkListTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        qndb::SeedDemoHospital(dm->MainConnection());
    }
    qndb::Connection& Db() { return dm->MainConnection(); }
    // A stay of a demo patient in ward 8 with the state and kind given.
    qint64 Stay(int state, int kind = 0) {
        // Ids run from 1001 up, one per call, apart from the demo stays, which the paging test
        // picks out as those below 1000; every stay is patient 1's, in ward 8 (BCK01C), starting
        // on 1 June 2024 at 9:00.
        const qint64 id = 1000 + (++made);
        Db().Run(QStringLiteral(
                     "INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE11, VAE19, VAE44, BCK01A, BCK01B, BCK01C, "
                     "BCK01D) VALUES(?, 1, ?, ?, 9, ?, 8, 4, 8, 4)"),
                 {id, kind, QDateTime(QDate(2024, 6, 1), QTime(9, 0)), state});
        return id;
    }
    int State(qint64 visit) {
        return Db()
            .Run(QStringLiteral("SELECT VAE44 FROM VAE1 WHERE VAE01 = ?"), {visit})
            .Value(0, 0)
            .toInt();
    }
    int Kind(qint64 visit) {
        return Db()
            .Run(QStringLiteral("SELECT VAE04 FROM VAE1 WHERE VAE01 = ?"), {visit})
            .Value(0, 0)
            .toInt();
    }
    // A change may be audited in either table, so both are counted for the stay's key, which is
    // passed as text.
    int Audited(qint64 visit) {
        int rows = 0;
        for (const char* table : {"Sys_Audit", "Sys_AuditQueue"})
            rows +=
                Db().Run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TableName = 'VAE1' AND RecordKey = ?")
                             .arg(QLatin1String(table)),
                         {QString::number(visit)})
                    .Value(0, 0)
                    .toInt();
        return rows;
    }
    // Gives the message of any std::exception the action throws, or an empty text when it goes
    // through; the tests compare it with the refusal texts.
    QString Refusal(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    // Reloads patient 1's stays and makes the given stay the current row; the tests call it again
    // after a change so that the row is read anew.
    void Focus(qint64 visit) {
        list.LoadPatient(1);
        ASSERT_TRUE(list.List().Locate(QStringLiteral("VAE01"), visit));
    }

    QTemporaryDir work;
    TAdmissionWorkList list;
    // Stays made so far, for the next id.
    int made = 0;
};

TEST_P(WorkListTest, AWardsStaysArePagedAndBookingsListedApart) {
    const qint64 booked = Stay(0);
    QSet<qint64> stays;
    // 450 stays spread over states 1 to 4, enough for more than one page.
    for (int i = 0; i < 450; ++i)
        stays.insert(Stay(1 + i % 4));
    Stay(5); // cancelled: never listed
    // The demo stays of the ward are listed too.
    const qndb::RowSet demo = Db().Run(
        QStringLiteral("SELECT VAE01 FROM VAE1 WHERE BCK01C = 8 AND VAE44 BETWEEN 1 AND 6 AND VAE44 <> 5 "
                       "AND VAE01 < 1000"));
    for (int i = 0; i < demo.RowCount(); ++i)
        stays.insert(demo.Value(i, 0).toLongLong());
    // The first load gives exactly one page and each LoadMore adds the next one; pages starts at 1
    // for that first load.
    list.LoadList(8, false);
    QSet<qint64> seen;
    int pages = 1;
    const auto take = [&] {
        for (int i = 0; i < list.List().RowCount(); ++i)
            seen.insert(
                list.List().RowValue(i, list.List().FieldIndex(QStringLiteral("VAE01"))).toLongLong());
    };
    EXPECT_EQ(list.List().RowCount(), TAdmissionWorkList::PageRows);
    while (list.HasMore()) {
        list.LoadMore();
        ++pages;
    }
    // The rows are read only after the loop, when the list holds every page.
    take();
    EXPECT_EQ(pages, 3);
    // Equal counts and equal sets mean no stay was listed twice or left out.
    EXPECT_EQ(list.List().RowCount(), stays.size());
    EXPECT_EQ(seen, stays);
    // Every row shows its state as a text.
    list.List().First();
    EXPECT_FALSE(list.Current("Status").toString().isEmpty());
    // Bookings of the same ward give only the booked stay, shown as 预约 and open to accepting and
    // cancelling.
    list.LoadList(8, true);
    ASSERT_EQ(list.List().RowCount(), 1);
    EXPECT_EQ(list.CurrentVisit(), booked);
    EXPECT_EQ(list.Current("Status").toString(), QStringLiteral("预约"));
    EXPECT_TRUE(list.RowState().Accept);
    EXPECT_TRUE(list.RowState().Cancel);
    // A ward with no stays: no rows, and nothing may be modified.
    list.LoadList(11, false);
    EXPECT_EQ(list.List().RowCount(), 0);
    EXPECT_FALSE(list.RowState().Modify);
}

TEST_P(WorkListTest, ABookingIsAcceptedOnceAndACancelledStayNever) {
    const qint64 booked = Stay(0);
    Focus(booked);
    // Action 2 turns the booking into state 1 with kind 1 and writes one audit row.
    list.ChangeStatus(2); // accepted as an outpatient observation stay
    EXPECT_EQ(State(booked), 1);
    EXPECT_EQ(Kind(booked), 1);
    EXPECT_EQ(Audited(booked), 1);
    // The second desk finds it accepted.
    EXPECT_EQ(Refusal([&] { list.ChangeStatus(1); }), QStringLiteral("病人[") +
                                                          list.Current("VAA05").toString() +
                                                          QStringLiteral("]不是预约病人，不能接受！"));
    const qint64 other = Stay(0);
    Focus(other);
    // Cancelling sets state 5; accepting a cancelled stay is refused with its own text, and the
    // state stays 5.
    list.Cancel();
    EXPECT_EQ(State(other), 5);
    Focus(other);
    EXPECT_TRUE(Refusal([&] { list.ChangeStatus(1); }).contains(QStringLiteral("已经取消入院")));
    EXPECT_EQ(State(other), 5);
}

TEST_P(WorkListTest, StaysTurnBetweenInpatientAndObservationByTheirKind) {
    const qint64 visit = Stay(1, 0);
    Focus(visit);
    struct Step {
        int action;
        int kind; // after; -1 refused
    } steps[] = {{4, -1}, {6, 1}, {6, -1}, {5, 0}, {7, 2}, {5, -1}, {4, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        const int before = Kind(visit);
        const QString refused = Refusal([&] { list.ChangeStatus(step.action); });
        EXPECT_EQ(refused.isEmpty(), step.kind >= 0) << refused.toStdString();
        EXPECT_EQ(Kind(visit), step.kind >= 0 ? step.kind : before);
    }
}

TEST_P(WorkListTest, ACancellationIsRefusedWithFeesDepositsOrAWardThatTookThePatientIn) {
    const qint64 visit = Stay(1);
    // Fees (VBM05 20) are named before deposits (VBM04 100); clearing VBM05 brings the deposit
    // text.
    Db().Run(QStringLiteral("INSERT INTO VBM1(VAE01, VAA01, VBM04, VBM05) VALUES(?, 1, 100, 20)"), {visit});
    Focus(visit);
    const QString name = list.Current("VAA05").toString();
    EXPECT_EQ(list.CancelRefusal(),
              QStringLiteral("病人[") + name + QStringLiteral("]还有费用未结，不能取消入院！"));
    // The database refuses it too, whoever asks.
    EXPECT_EQ(Refusal([&] { list.Cancel(); }),
              QStringLiteral("病人[") + name + QStringLiteral("]还有费用未结，不能取消入院！"));
    Db().Run(QStringLiteral("UPDATE VBM1 SET VBM05 = 0 WHERE VAE01 = ?"), {visit});
    EXPECT_EQ(list.CancelRefusal(),
              QStringLiteral("病人[") + name + QStringLiteral("]还有押金未退，不能取消入院！"));
    Db().Run(QStringLiteral("UPDATE VBM1 SET VBM04 = 0 WHERE VAE01 = ?"), {visit});
    // A payment under way at a terminal would land on the cancelled stay.
    Db().Run(QStringLiteral("INSERT INTO FAF1(FAF01, FAF02, FAF03, VAA01, VAA07, FAF05, FAF07, FAF10, FAF11) "
                            "VALUES(1, 'T1', 1, 1, ?, 50, 0, ?, ?)"),
             {visit, QDateTime::currentDateTime(), QDateTime::currentDateTime()});
    EXPECT_TRUE(Refusal([&] { list.Cancel(); }).contains(QStringLiteral("未完成的交款")));
    // FAF07 set to 3 on every FAF1 row ends the refusal, and the cancel then sets state 5.
    Db().Run(QStringLiteral("UPDATE FAF1 SET FAF07 = 3"));
    EXPECT_TRUE(list.CancelRefusal().isEmpty());
    EXPECT_EQ(Refusal([&] { list.Cancel(); }), QString());
    EXPECT_EQ(State(visit), 5);
    // In state 2 the ward has taken the patient in; the list and the database refuse alike.
    const qint64 taken = Stay(2);
    Focus(taken);
    EXPECT_EQ(list.CancelRefusal(), QStringLiteral("此病人已经办理入科手续，不能再取消入院！"));
    EXPECT_EQ(Refusal([&] { list.Cancel(); }), QStringLiteral("此病人已经办理入科手续，不能再取消入院！"));
}

TEST_P(WorkListTest, LeaveReturnsAndOverdueMarksAreKept) {
    const qint64 visit = Stay(4);
    Focus(visit);
    // State 4 offers leave; SetLeave(6) sets state 6, shown as 离院, and offers taking it back.
    EXPECT_TRUE(list.RowState().Leave);
    list.SetLeave(6);
    EXPECT_EQ(State(visit), 6);
    EXPECT_EQ(list.Current("Status").toString(), QStringLiteral("离院"));
    EXPECT_TRUE(list.RowState().CancelLeave);
    // Leaving a second time is refused.
    EXPECT_FALSE(Refusal([&] { list.SetLeave(6); }).isEmpty());
    list.SetLeave(4);
    EXPECT_EQ(State(visit), 4);
    // The memo is stored as typed, quote included, with the user's name as OverDueBy.
    list.MarkOverdue(QStringLiteral("欠费'三天"));
    const qndb::RowSet mark =
        Db().Run(QStringLiteral("SELECT OverDue, OverDueMemo, OverDueBy FROM VAE1 WHERE VAE01 = ?"), {visit});
    EXPECT_EQ(mark.Value(0, 0).toInt(), 1);
    EXPECT_EQ(mark.Value(0, 1).toString(), QStringLiteral("欠费'三天"));
    EXPECT_EQ(mark.Value(0, 2).toString(), QStringLiteral("张敏"));
    // Three audits: the leave, its return and the overdue mark.
    EXPECT_EQ(Audited(visit), 3);
}

TEST_P(WorkListTest, TheInpatientNumberSerialStartsWhereTheOfficeSays) {
    // Text, zero, negative and empty values all get the same refusal.
    for (const char* bad : {"abc", "0", "-3", ""})
        EXPECT_EQ(Refusal([&] { TAdmissionWorkList::InitInpatientNumber(QString::fromLatin1(bad)); }),
                  QStringLiteral("初始化值输入错误，请重新输入！"));
    TAdmissionWorkList::InitInpatientNumber(QStringLiteral("5000"));
    // The serial is stored one below the value given: 5000 becomes 4999.
    EXPECT_EQ(Db().Run(QStringLiteral(
                           "SELECT Value FROM Core_Numbers WHERE ObjectName = 'VAA1' AND ColName = 'VAA04:'"))
                  .Value(0, 0)
                  .toLongLong(),
              4999);
}

QN_DB_TEST_SUITE(WorkListTest);

} // namespace
