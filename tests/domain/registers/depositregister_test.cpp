// The cashier's deposit register without its window: the query's filter and kept settings, the
// day's own list, what a row allows, receipts to print on, and the day-end summary whose totals
// are the register's.
#include "database/seed/receiptbatches.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "package/features/registers/daysummary.h"
#include "package/features/registers/depositregister.h"
#include "package/features/registers/prepayparams.h"
#include "package/features/registers/yjquery.h"
#include "tests/domain/deposits/depositfixture.h"

namespace {

TEST(YjQuery, TheFilterQuotesWhatWasTypedAndFollowsTheChecks) {
    TYjQuerySettings q = TYjQuerySettings::Defaults(QDate(2026, 12, 13));
    EXPECT_EQ(q.FilterText(),
              QStringLiteral(" and a.VBL18 between'2026-12-13 00:00:00' and '2026-12-13 23:59:59'"
                             " and isnull(a.VAK01,0)=0 "));
    q.WardId = QStringLiteral("ZY01");
    q.Name = QStringLiteral("O'Neil");
    q.Operator = QStringLiteral("张敏");
    q.OperatorId = 2;
    q.Refunds = false;
    q.Settled = true;
    EXPECT_EQ(q.FilterText(),
              QStringLiteral(" and a.VBL18 between'2026-12-13 00:00:00' and '2026-12-13 23:59:59'"
                             " and VAE94='ZY01' and VAA05='O''Neil' and a.BCE01=2 and VBL05=0"));
    q.Collections = false;
    EXPECT_EQ(q.Refusal(), QStringLiteral("收款记录或者退款记录至少选择一种！"));
    q.Refunds = true;
    q.Operator = QStringLiteral("所有操作员");
    EXPECT_FALSE(q.FilterText().contains(QStringLiteral("BCE01")));
    EXPECT_TRUE(q.FilterText().endsWith(QStringLiteral(" and VBL05=1 ")));
}

TEST(YjQuery, SettingsComeBackFromTheirXml) {
    TYjQuerySettings q = TYjQuerySettings::Defaults(QDate(2026, 12, 1));
    q.Name = QStringLiteral("王<建>国");
    q.Operator = QStringLiteral("张敏");
    q.OperatorId = 2;
    q.Settled = true;
    const TYjQuerySettings back = TYjQuerySettings::FromXml(q.ToXml(), QDateTime());
    EXPECT_EQ(back.Begin, q.Begin);
    EXPECT_EQ(back.End, q.End);
    EXPECT_EQ(back.Name, q.Name);
    EXPECT_EQ(back.OperatorId, 2);
    EXPECT_TRUE(back.Collections && back.Refunds && back.Settled);
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 0));
    EXPECT_EQ(
        TYjQuerySettings::FromXml(QStringLiteral("<Parameters><Item cde_BeginTime=\"x\"/></Parameters>"), now)
            .Begin,
        now);
}

class DepositRegisterTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        bill.Create(QNUserInfo::EmpId(), true);
        bill.ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=1\r\nVAA07=1")));
        bill.Rights().Refund = true;
        reg.Operator().EmpId = QNUserInfo::EmpId();
    }
    qint64 Collect(const char* amount, const char* method = "现金", int visit = 1) {
        bill.PatientId = visit;
        bill.VisitId = visit;
        bill.LoadForMode();
        return bill.Save(
            {QString(), bill.PatientName(), QString::fromLatin1(amount), QString::fromUtf8(method)});
    }
    void RefundOf(qint64 deposit) {
        TPrepayRefund refund(bill);
        refund.Select(deposit);
        QString error;
        ASSERT_TRUE(refund.Run(nullptr, nullptr, error)) << error.toStdString();
    }

    TPrepayBill bill;
    TDepositRegister reg;
};

TEST_P(DepositRegisterTest, TheDayShowsTheCashiersOwnOpenDepositsAndWhatEachAllows) {
    const qint64 first = Collect("500");
    Collect("200.5", "转账", 2);
    RefundOf(first);
    const qint64 others = Collect("80");
    dm->MainConnection().Run(
        QStringLiteral("UPDATE VBL1 SET BCE01 = 9, BCE03 = '李娜' WHERE VBL01 = %1").arg(others));
    reg.ShowToday(QDate::currentDate());
    EXPECT_EQ(reg.List().RecordCount(), 3); // two collections and the refund, not the other cashier's
    EXPECT_EQ(reg.Total(), qn::Money::Parse(QStringLiteral("200.5")).value());

    // A collection refunded already is not offered for a refund again.
    reg.List().Locate(QStringLiteral("VBL01"), first);
    EXPECT_FALSE(reg.RowState().Refund);
    EXPECT_EQ(reg.RefundRefusal(), QStringLiteral("预交款[%1]已经退款.").arg(first));
    reg.List().Locate(QStringLiteral("VBL05"), 1);
    EXPECT_FALSE(reg.RowState().Refund);
    EXPECT_EQ(reg.RefundRefusal(), QStringLiteral("退款记录不能再退款."));
    // Printing by the receipt's state: a bill without a receipt may be printed; one with a receipt
    // as the refund-print setting and the operator's restriction allow.
    struct PrintCase {
        int receipts;
        bool refundPrints;
        bool paidInRestricted;
        bool print;
    } printCases[] = {
        {0, false, false, true}, {0, false, true, true}, {1, false, false, false},
        {1, true, false, true},  {1, true, true, false},
    };
    for (const PrintCase& c : printCases) {
        reg.List().Edit();
        reg.List().FieldByName(QStringLiteral("VBL17")).SetValue(c.receipts);
        reg.List().Post();
        reg.RefundPrints = c.refundPrints;
        reg.Operator().PrintPaidIn = c.paidInRestricted;
        EXPECT_EQ(reg.RowState().Print, c.print) << c.receipts << c.refundPrints << c.paidInRestricted;
    }
    reg.RefundPrints = false;
    reg.Operator().PrintPaidIn = false;

    TYjQuerySettings everyone = TYjQuerySettings::Defaults(QDate::currentDate());
    everyone.Refunds = false;
    reg.Operator().RefundOwnOnly = true;
    reg.ApplyQuery(everyone);
    EXPECT_EQ(reg.List().RecordCount(), 3);
    reg.List().Locate(QStringLiteral("VBL01"), others);
    EXPECT_EQ(reg.RefundRefusal(), QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。"));
    EXPECT_EQ(reg.List().FieldByName(QStringLiteral("VAA04")).AsString().isEmpty(), false);
}

// A register longer than a page comes a page at a time in time order, then bill order: every row
// once, also where rows share their time; the total and the count are the whole list's from the
// first page on.
TEST_P(DepositRegisterTest, ALongListComesAPageAtATimeWithTheWholeTotal) {
    QList<qint64> ids;
    for (const char* amount : {"10", "20.5", "30", "40", "50.0001"})
        ids.append(Collect(amount));
    const QDate today = QDate::currentDate();
    const auto at = [&](qint64 id, int second) {
        dm->MainConnection().Run(QStringLiteral("UPDATE VBL1 SET VBL18 = ? WHERE VBL01 = ?"),
                                 {QDateTime(today, QTime(10, 0, second)), id});
    };
    at(ids[0], 2);
    for (int i : {1, 2, 3})
        at(ids[i], 1);
    at(ids[4], 0);
    const QList<qint64> order = {ids[4], ids[1], ids[2], ids[3], ids[0]};
    const qn::Money total = qn::Money::Parse(QStringLiteral("150.5001")).value();

    reg.PageRows = 2;
    reg.ShowToday(today);
    const auto listed = [&] {
        QList<qint64> keys;
        for (int row = 0; row < reg.List().RowCount(); ++row)
            keys.append(
                reg.List().RowValue(row, reg.List().FieldIndex(QStringLiteral("VBL01"))).toLongLong());
        return keys;
    };
    EXPECT_EQ(listed(), order.mid(0, 2));
    EXPECT_TRUE(reg.HasMore());
    EXPECT_EQ(reg.Count(), 5);
    EXPECT_EQ(reg.Total(), total);
    reg.LoadMore();
    EXPECT_EQ(listed(), order.mid(0, 4));
    reg.LoadMore();
    EXPECT_EQ(listed(), order);
    EXPECT_FALSE(reg.HasMore());
    EXPECT_EQ(reg.Count(), 5);
    EXPECT_EQ(reg.Total(), total);
    reg.LoadMore();
    EXPECT_EQ(listed(), order) << "nothing more after the end";

    reg.RefreshAt(order[4]); // the last row current again: the pages up to it are fetched
    EXPECT_EQ(reg.List().FieldByName(QStringLiteral("VBL01")).AsInteger(), order[4]);
    EXPECT_EQ(listed(), order);

    reg.PageRows = 5; // a list of exactly one page asks once more and finds the end
    reg.Refresh();
    EXPECT_TRUE(reg.HasMore());
    reg.LoadMore();
    EXPECT_EQ(listed(), order);
    EXPECT_FALSE(reg.HasMore());
}

// The summary's totals are the register's rows of the same range, per cashier and method.
TEST_P(DepositRegisterTest, TheDayEndSummaryAddsUpToTheRegister) {
    const qint64 first = Collect("500");
    Collect("0.0001", "转账");
    Collect("99.99");
    RefundOf(first);
    const QDate today = QDate::currentDate();
    TDaySummary summary;
    summary.Load(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)));
    EXPECT_EQ(summary.Totals().Collections, 3);
    EXPECT_EQ(summary.Totals().Refunds, 1);
    EXPECT_EQ(summary.Totals().Collected, qn::Money::Parse(QStringLiteral("599.9901")).value());
    EXPECT_EQ(summary.Totals().Refunded, -qn::Money::FromInteger(500));
    TYjQuerySettings all = TYjQuerySettings::Defaults(today);
    reg.ApplyQuery(all);
    EXPECT_EQ(summary.Totals().Net, reg.Total());
    EXPECT_EQ(summary.Rows().RecordCount(), 2); // 张敏's cash and transfers
    const QString html = summary.Html(QStringLiteral("示范医院"));
    EXPECT_TRUE(html.contains(QStringLiteral("99.99"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("-500.00")));
}

TEST_P(DepositRegisterTest, ACashierWithoutReceiptsIsToldWhenTheDeskPrints) {
    qndb::Connection& db = dm->MainConnection();
    EXPECT_FALSE(reg.LacksReceipts()); // receipts not in use
    db.Run(QStringLiteral(
        "INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, PName, "
        "PValue) VALUES(100, 104004, 104, 0, 0, '预交款票据', '1')"));
    EXPECT_TRUE(reg.LacksReceipts());
    ASSERT_TRUE(qndb::SeedDemoReceiptBatches(db));
    EXPECT_FALSE(reg.LacksReceipts());
}

QN_DB_TEST_SUITE(DepositRegisterTest);

} // namespace

namespace {

using PrepayParamsTest = DepositDeskTest;

// The settings window's rows are saved as the cashier's own and read back by the bill.
TEST_P(PrepayParamsTest, SettingsAreSavedInOrderAndReadByTheBill) {
    session->SetUser(state.User, {}); // the host reads the parameters of the user logged in
    TPrepayParams params;
    params.Load();
    for (const TPrepayParam& row : params.Rows())
        EXPECT_EQ(row.Value, 0) << row.Field;
    params.Find(QStringLiteral("crg_YjPrint"))->Value = 2;
    params.Find(QStringLiteral("chk_PosRefund"))->Value = 1;
    params.Find(QStringLiteral("chk_AutoClearPatInfo"))->Value = 1;
    params.Save();
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT PName FROM Sys_UserParameters WHERE ProgramID = 104004 AND ParamNo = 124"))
                  .toString(),
              QStringLiteral("预交款完成后自动清空病人信息"));
    TPrepayBill bill;
    bill.Create(0, false);
    EXPECT_EQ(bill.Settings().ReceiptPrintMode, 2);
    EXPECT_TRUE(bill.Settings().RefundCardAsCash);
    EXPECT_TRUE(bill.Settings().AutoClear);
    EXPECT_FALSE(bill.Settings().RefundMethodLock);
    TPrepayParams again;
    again.Load();
    EXPECT_EQ(again.Find(QStringLiteral("crg_YjPrint"))->Value, 2);
}

QN_DB_TEST_SUITE(PrepayParamsTest);

} // namespace
