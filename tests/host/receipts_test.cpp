// The receipts package "QN.Rate": a cashier's numbers are taken only when a receipt prints, and
// never twice, not even by two cashiers printing from one shared batch at the same moment; a
// receipt once recorded stays (voided, not deleted); reprints, the shared batch, the refund
// password, the batches an administrator grants, and the deposit receipt's report.

#include "database/procedures/counters.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "database/seed/receiptbatches.h"
#include "database/seed/reports.h"
#include "host/api/iqninvoice.h"
#include "host/services/print/reportservice.h"
#include "host/services/receipts/ratepackage.h"
#include "host/services/receipts/receiptbatches.h"
#include "host/services/receipts/refundpassword.h"
#include "host/services/text/amountinwords.h"
#include "tests/support/testdatabase.h"

#include <QTemporaryDir>
#include <latch>
#include <thread>

using namespace qnhost;

namespace {

// The value that both the service calls and the batch grants take as the receipt kind; the tests
// use kDeposit + 1 as a kind with no batches.
constexpr int kDeposit = IQNInvoice::DepositReceipt;
constexpr int kWangFang = 4; // demo cashiers
constexpr int kLiuYang = 5;

// One call to the print hook, kept so that tests can check which report was asked for, with which
// variables and in which mode.
struct Printed {
    QString reportCode;
    int reportId = 0;
    QString variables;
    int mode = 0;
};

// Opens a session of its own for an employee and logs that employee in, with EmpName taken from
// BCE03 of the BCE1 row whose BCE01 is the employee id; the concurrency test uses it to give each
// thread its own connection.
std::unique_ptr<HostSession> OpenSession(const qndb::ConnectionSettings& settings, int employee) {
    auto session = std::make_unique<HostSession>(settings, QString());
    session->Open();
    const QString name = session->Db()
                             .Run(QStringLiteral("SELECT BCE03 FROM BCE1 WHERE BCE01 = ?"), {employee})
                             .Value(0, 0)
                             .toString();
    IQnUserInfo user;
    user.UserId = employee;
    session->SetUser(
        user, {{QStringLiteral("EmpId"), QString::number(employee)}, {QStringLiteral("EmpName"), name}});
    return session;
}

// Builds the Config document that Execute reads: the mode, the requested number (empty lets the
// service pick one) and the deposit id in VBL01; the other tags are sent empty or zero.
QString Document(qint64 deposit, const QString& number, int printMode = 0) {
    return QStringLiteral("<Root><Config><PrintMode>%1</PrintMode><BillType>0</BillType><BillNO>%2</BillNO>"
                          "<VAA07>1</VAA07><VBL01>%3</VBL01><FAC04/><ACF01/><VAI04/><FAB14/><FAC05/><FAC06/>"
                          "<ReportCode/><ReportFormID>0</ReportFormID></Config></Root>")
        .arg(printMode)
        .arg(number)
        .arg(deposit);
}

// Reads the service's last error text; the tests expect it to be empty after a call that succeeds.
QString ErrorOf(IQNInvoice* service) {
    QString text;
    service->GetLastError(text);
    return text;
}

class ReceiptsTest : public testing::TestWithParam<qndb::Backend> {
protected:
    // The seeding session is dropped before logging in, so the tests run on a fresh session that
    // sees the seeded data.
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        auto seeding = std::make_unique<HostSession>(database->Settings(), QString());
        seeding->Open();
        qndb::Connection& db = seeding->Db();
        qndb::SeedDemoHospital(db);
        qndb::SeedReports(db);
        seeding.reset();
        LogIn(kWangFang);
    }

    void LogIn(int employee) {
        service = {};
        package = {};
        session = OpenSession(database->Settings(), employee);
        ReceiptHooks hooks;
        // Records every print request; it fails with printerFault as its error whenever a test has
        // set one, which lets tests simulate a printer fault.
        hooks.print = [this](const QString& code, int reportId, const QString& variables, int mode,
                             QString& error) {
            printed.append({code, reportId, variables, mode});
            error = printerFault;
            return printerFault.isEmpty();
        };
        package = QnRef<RatePackage>(new RatePackage(session.get(), std::move(hooks)));
        service = Service(QStringLiteral("IQNInvoice_SJ"));
    }
    // Asks the package for a named service; QueryService must answer 1, and the handed object is
    // cast to IQNInvoice.
    QnRef<IQNInvoice> Service(const QString& name) {
        QnRef<IQNUnknown> handed;
        EXPECT_EQ(package->QueryService(handed, 1, name), 1);
        return handed.As<IQNInvoice>();
    }
    qndb::Connection& Db() { return session->Db(); }

    // Grants an inclusive number range; numbers appear as the prefix plus eight digits, so first =
    // 1 becomes SJ00000001, and the 8 matches the width named in the "超出8位" refusal.
    qint64 Grant(int cashier, qint64 first, qint64 last, const QString& prefix = QStringLiteral("SJ"),
                 int kind = kDeposit) {
        return ReceiptBatches(Db()).Grant({kind, cashier, prefix, first, last, 8, 1});
    }
    // Inserts a deposit row with a fresh VBL01 drawn from the counters and VBL02 set to "YJ" plus
    // that id, ready to have a receipt printed for it.
    qint64 NewDeposit(const QString& amount = QStringLiteral("1000")) {
        const qint64 id = qndb::DrawIdentifier(Db(), QStringLiteral("VBL1"), QStringLiteral("VBL01"));
        Db().Run(
            QStringLiteral("INSERT INTO VBL1(VBL01, VBL02, VBL13, VBL14, VBL18, VBL19, VAA01, VAA07, BCE03) "
                           "VALUES(?, ?, ?, '现金', ?, ?, 1, 1, '王芳')"),
            {id, QStringLiteral("YJ%1").arg(id), QVariant::fromValue(*qn::Money::Parse(amount)),
             QDateTime::currentDateTime(), QDateTime::currentDateTime()});
        return id;
    }
    // The document is kept in a member because Execute takes it by reference and may write the
    // chosen number into BillNO, which tests then read back.
    int Run(int operation, qint64 deposit, const QString& number = QString(), int printMode = 0) {
        document = Document(deposit, number, printMode);
        int result = 0;
        EXPECT_TRUE(qn::Succeeded(service->Execute(0, kDeposit, operation, document, result)));
        return result;
    }
    QString Next() {
        QString number;
        service->NextReceiptNo(kDeposit, number);
        return number;
    }
    // Returns -1 if QueryNumber leaves the value untouched, so an unanswered query cannot pass for
    // 0.
    int Query(const char* name) {
        int value = -1;
        service->QueryNumber(QString::fromLatin1(name), value);
        return value;
    }
    // Runs a package command, checks its result code, and returns the package's last error so
    // tests can compare the reason.
    QString Command(int cmd, QString text, int expected) {
        EXPECT_EQ(package->Execute(cmd, 0, text), expected) << text.toStdString();
        QString error;
        package->GetLastError(error);
        return error;
    }
    // Reads VBL03, the receipt number that a print stores on the deposit row; it is empty while
    // none has been printed.
    QString ReceiptOf(qint64 deposit) {
        return Db()
            .Run(QStringLiteral("SELECT VBL03 FROM VBL1 WHERE VBL01 = ?"), {deposit})
            .Value(0, 0)
            .toString();
    }
    int Count(const QString& sql, const QVariantList& values = {}) {
        return Db().Run(sql, values).Value(0, 0).toInt();
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<HostSession> session;
    QnRef<RatePackage> package;
    QnRef<IQNInvoice> service;
    QList<Printed> printed;
    QString printerFault;
    QString document;
};

// Asking for the next number twice gives SJ00000001 both times, so a query does not take the
// number.
TEST_P(ReceiptsTest, ANumberIsTakenOnlyWhenAReceiptPrintsIt) {
    const qint64 batch = Grant(kWangFang, 1, 3);
    EXPECT_EQ(Next(), QStringLiteral("SJ00000001"));
    EXPECT_EQ(Next(), QStringLiteral("SJ00000001"));
    EXPECT_EQ(Query("GetCurBillId"), batch);
    EXPECT_EQ(Query("GetBillApply"), 1);

    // Numbers used by name ahead of the next one are passed over: the batch is used up as soon
    // as its next number is printed.
    for (const QString number : {QStringLiteral("SJ00000003"), QStringLiteral("SJ00000002")}) {
        // SJ00000003 and SJ00000002 are printed by name, yet the next number stays SJ00000001
        // until a print takes it.
        ASSERT_EQ(Run(IQNInvoice::OpPrint, NewDeposit(), number), 1) << ErrorOf(service.get()).toStdString();
        EXPECT_EQ(Next(), QStringLiteral("SJ00000001"));
    }
    const qint64 deposit = NewDeposit();
    // Printing with no number takes SJ00000001, and with 2 and 3 already gone, the range 1..3 is
    // exhausted.
    ASSERT_EQ(Run(IQNInvoice::OpPrint, deposit), 1);
    EXPECT_EQ(ReceiptOf(deposit), QStringLiteral("SJ00000001"));
    // The service wrote the number it chose back into the caller's document.
    EXPECT_TRUE(document.contains(QStringLiteral("<BillNO>SJ00000001</BillNO>"))) << document.toStdString();

    // Used up: no number, no current batch, and printing is refused.
    EXPECT_EQ(Count(QStringLiteral("SELECT FAA07 FROM FAA1 WHERE FAA01 = ?"), {batch}),
              int(ReceiptBatch::UsedUp));
    EXPECT_EQ(Next(), QString());
    EXPECT_EQ(Query("GetCurBillId"), 0);
    EXPECT_EQ(Query("GetBillApply"), 0);
    // Result 3 is the refusal code; the error text explains why.
    EXPECT_EQ(Run(IQNInvoice::OpPrint, NewDeposit()), 3);
    EXPECT_EQ(ErrorOf(service.get()), QStringLiteral("您没有可用的票据，请先领用票据."));

    int value = 0;
    EXPECT_EQ(service->QueryNumber(QStringLiteral("NoSuchThing"), value), qn::QN_FAIL);
    EXPECT_EQ(ErrorOf(service.get()), QStringLiteral("不支持的查询[NoSuchThing]."));
}

// Three batches: the cashier's own 1..10, another cashier's 11..20, and a shared 21..30 (cashier
// 0) that this cashier has not chosen.
TEST_P(ReceiptsTest, ANumberIsCheckedAgainstTheCashiersOwnBatches) {
    Grant(kWangFang, 1, 10);
    Grant(kLiuYang, 11, 20);
    Grant(0, 21, 30);
    ASSERT_EQ(Run(IQNInvoice::OpPrint, NewDeposit(), QStringLiteral("SJ00000001")), 1);
    // Each case checks one number for one kind; only numbers inside this cashier's own batch, not
    // yet used, pass.
    const struct {
        int kind;
        const char* number;
        const char* reason; // empty: may be used
    } cases[] = {
        {kDeposit, "SJ00000002", ""},
        {kDeposit, " SJ00000010 ", ""},
        {kDeposit, "", "票据号不能为空."},
        {kDeposit, "SJ00000001", "票据号[SJ00000001]已经使用."},
        {kDeposit, "SJ00000011", "票据号[SJ00000011]不在您领用的票据范围内."}, // another cashier's
        {kDeposit, "SJ00000021", "票据号[SJ00000021]不在您领用的票据范围内."}, // shared, not chosen
        {kDeposit, "PJ00000002", "票据号[PJ00000002]不在您领用的票据范围内."},
        {kDeposit, "SJ2", "票据号[SJ2]不在您领用的票据范围内."},
        {kDeposit + 1, "SJ00000002", "您没有可用的票据，请先领用票据."},
        {kDeposit + 1, "", "您没有可用的票据，请先领用票据."},
    };
    for (const auto& c : cases) {
        const QString number = QString::fromUtf8(c.number);
        const QString reason = QString::fromUtf8(c.reason);
        // 1 when the number may be used and 3 when it is refused, for both ways of checking.
        const int expected = reason.isEmpty() ? 1 : 3;
        int result = 0;
        ASSERT_EQ(service->CheckReceiptNo(c.kind, number, result), qn::QN_OK);
        EXPECT_EQ(result, expected) << c.number;
        EXPECT_EQ(ErrorOf(service.get()), reason) << c.number;
        // The same check made through Execute with OpCheck must give the same result and reason as
        // CheckReceiptNo.
        QString check =
            QStringLiteral("<Root><Config><BillType>0</BillType><BillNO>%1</BillNO></Config></Root>")
                .arg(number);
        result = 0;
        service->Execute(0, c.kind, IQNInvoice::OpCheck, check, result);
        EXPECT_EQ(result, expected) << c.number;
        EXPECT_EQ(ErrorOf(service.get()), reason) << c.number;
    }
}

TEST_P(ReceiptsTest, APrintRecordsTheReceiptOnceForItsDeposit) {
    Grant(kWangFang, 1, 10);
    const qint64 deposit = NewDeposit();
    ASSERT_EQ(Run(IQNInvoice::OpPrint, deposit), 1);

    // The FAC1 row for this deposit keeps the number, FAC03 = 0 (not voided), the VAA07 from the
    // deposit, and the cashier's id and name.
    const qndb::RowSet rows =
        Db().Run(QStringLiteral("SELECT FAC02, FAC03, VAA07, BCE01, BCE03, FAC08 FROM FAC1 "
                                "WHERE FAC04 = ?"),
                 {deposit});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(0, "FAC02").toString(), QStringLiteral("SJ00000001"));
    EXPECT_EQ(rows.Value(0, "FAC03").toInt(), 0);
    EXPECT_EQ(rows.Value(0, "VAA07").toInt(), 1);
    EXPECT_EQ(rows.Value(0, "BCE01").toInt(), kWangFang);
    EXPECT_EQ(rows.Value(0, "BCE03").toString(), QStringLiteral("王芳"));
    EXPECT_EQ(ReceiptOf(deposit), QStringLiteral("SJ00000001"));
    ASSERT_EQ(printed.size(), 1);
    // The deposit receipt report is printed with report id 0 and gets the deposit id and number as
    // variables.
    EXPECT_EQ(printed[0].reportCode, QStringLiteral("HIS.S.000003"));
    EXPECT_EQ(printed[0].reportId, 0);
    EXPECT_EQ(printed[0].mode, ReceiptHooks::Print);
    EXPECT_TRUE(printed[0].variables.contains(QStringLiteral("VBL01=%1").arg(deposit)));
    EXPECT_TRUE(printed[0].variables.contains(QStringLiteral("FAC02=SJ00000001")));

    // A second print for the same deposit is refused and points to reprinting; no row is added, no
    // number is taken and nothing is printed.
    EXPECT_EQ(Run(IQNInvoice::OpPrint, deposit), 3);
    EXPECT_EQ(ErrorOf(service.get()),
              QStringLiteral("预交款[%1]已经打印收据[SJ00000001]，请使用重打.").arg(deposit));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FAC1")), 1);
    // Only SJ00000001 was used, so the next number is SJ00000002.
    EXPECT_EQ(Next(), QStringLiteral("SJ00000002"));
    EXPECT_EQ(printed.size(), 1);
}

// The receipt row and the deposit's number are written before printing, so a failed print still
// leaves them, with result 3 and the printer's message in the error.
TEST_P(ReceiptsTest, APrinterFailureKeepsTheReceiptRecorded) {
    Grant(kWangFang, 1, 10);
    const qint64 deposit = NewDeposit();
    printerFault = QStringLiteral("打印机缺纸");
    EXPECT_EQ(Run(IQNInvoice::OpPrint, deposit), 3);
    EXPECT_EQ(ErrorOf(service.get()), QStringLiteral("收据已登记，打印失败：打印机缺纸"));
    EXPECT_EQ(ReceiptOf(deposit), QStringLiteral("SJ00000001"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FAC1 WHERE FAC04 = ? AND FAC03 = 0"), {deposit}), 1);

    // The paper is in again: the receipt is printed again, with its own number.
    printerFault.clear();
    // The reprint command text is key=value lines separated by CRLF; VBL01 names the deposit.
    QString text = QStringLiteral("VBL01=%1\r\nAType=1\r\nVAA07=1\r\nAPlace=0").arg(deposit);
    // A reprint uses the recorded number again and adds no row; FAC08 reads 1 after it.
    Command(RatePackage::ReprintCommand, text, 1);
    EXPECT_TRUE(printed.last().variables.contains(QStringLiteral("FAC02=SJ00000001")));
    EXPECT_EQ(Count(QStringLiteral("SELECT FAC08 FROM FAC1 WHERE FAC04 = ?"), {deposit}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FAC1")), 1);

    // A deposit with no receipt cannot be reprinted, and the command answers 0.
    EXPECT_EQ(Command(RatePackage::ReprintCommand,
                      QStringLiteral("VBL01=999\r\nAType=1\r\nVAA07=1\r\nAPlace=0"), 0),
              QStringLiteral("预交款[999]没有打印过收据."));
}

TEST_P(ReceiptsTest, AVoidedReceiptIsKeptAndMarked) {
    Grant(kWangFang, 1, 10);
    const qint64 deposit = NewDeposit();
    ASSERT_EQ(Run(IQNInvoice::OpPrint, deposit), 1);
    // Voiding twice leaves the one row, with FAC03 = 1, a FAC09 value and FAC10 set to the
    // cashier's name.
    for (int time = 0; time < 2; ++time) // voiding again changes nothing
        EXPECT_EQ(Run(IQNInvoice::OpVoid, deposit), 1);
    const qndb::RowSet rows =
        Db().Run(QStringLiteral("SELECT FAC02, FAC03, FAC09, FAC10 FROM FAC1 WHERE FAC04 = ?"), {deposit});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(0, "FAC03").toInt(), 1);
    EXPECT_FALSE(rows.Value(0, "FAC09").isNull());
    EXPECT_EQ(rows.Value(0, "FAC10").toString(), QStringLiteral("王芳"));
    // Voiding a deposit with no receipt still answers 1.
    EXPECT_EQ(Run(IQNInvoice::OpVoid, NewDeposit()), 1); // nothing to void

    // A voided receipt is not reprinted; the deposit gets a new receipt with a new number.
    Command(RatePackage::ReprintCommand, QStringLiteral("VBL01=%1").arg(deposit), 0);
    ASSERT_EQ(Run(IQNInvoice::OpPrint, deposit), 1);
    EXPECT_EQ(ReceiptOf(deposit), QStringLiteral("SJ00000002"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FAC1 WHERE FAC04 = ?"), {deposit}), 2);
}

TEST_P(ReceiptsTest, PreviewAndDesignRecordNothing) {
    Grant(kWangFang, 1, 10);
    const qint64 deposit = NewDeposit();
    // Preview and design reach the print hook with their mode but write no row and take no number.
    for (const int mode : {ReceiptHooks::Preview, ReceiptHooks::Design}) {
        EXPECT_EQ(Run(IQNInvoice::OpPreview, deposit, QString(), mode), 1);
        EXPECT_EQ(printed.last().mode, mode);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FAC1")), 0);
    EXPECT_EQ(ReceiptOf(deposit), QString());
    EXPECT_EQ(Next(), QStringLiteral("SJ00000001"));
}

TEST_P(ReceiptsTest, ACashierChoosesASharedBatch) {
    // AAK01=3 is the text the choose-shared command is given.
    const QString text = QStringLiteral("AAK01=3\r\n");
    // With no shared batch granted, the command answers 0 with a reason.
    EXPECT_EQ(Command(RatePackage::ChooseSharedCommand, text, 0), QStringLiteral("没有可用的共用票据."));

    const qint64 first = Grant(0, 101, 200);
    // With a single shared batch, it is chosen without calling the hook and numbering starts at
    // 101.
    Command(RatePackage::ChooseSharedCommand, text, 1);
    EXPECT_EQ(Next(), QStringLiteral("SJ00000101"));

    // Of several, the cashier picks one; cancelling leaves the choice as it was.
    const qint64 second = Grant(0, 201, 300);
    QList<qint64> offered;
    std::optional<qint64> pick;
    package->Hooks().chooseBatch = [&](const QList<ReceiptBatch>& batches) {
        for (const ReceiptBatch& b : batches)
            offered.append(b.id);
        return pick;
    };
    // Cancelling answers 2 and keeps the earlier choice, so numbering still starts at 101.
    Command(RatePackage::ChooseSharedCommand, text, 2);
    EXPECT_EQ(offered, (QList<qint64>{first, second}));
    EXPECT_EQ(Next(), QStringLiteral("SJ00000101"));
    pick = second;
    Command(RatePackage::ChooseSharedCommand, text, 1);
    EXPECT_EQ(Next(), QStringLiteral("SJ00000201"));
    EXPECT_EQ(Query("GetCurBillId"), second);
}

// Two cashiers print from one shared batch at once, each on his own connection.
TEST_P(ReceiptsTest, TwoCashiersPrintingFromASharedBatchAtOnceGetDistinctNumbers) {
    // A shared range of 1..1000 holds far more than the 24 prints needed.
    const qint64 shared = Grant(0, 1, 1000);
    constexpr int kEach = 12;
    QList<qint64> deposits;
    for (int i = 0; i < 2 * kEach; ++i)
        deposits.append(NewDeposit());
    // The latch holds both threads until each has a session and a chosen batch, so the prints
    // overlap.
    std::latch ready(2);
    QStringList numbers[2];
    QString failures[2];
    auto cashier = [&](int index, int employee) {
        try {
            // Each thread has its own session and package; none of the fixture's objects are
            // shared.
            std::unique_ptr<HostSession> own = OpenSession(database->Settings(), employee);
            ReceiptHooks hooks;
            hooks.print = [](const QString&, int, const QString&, int, QString&) { return true; };
            QnRef<RatePackage> rate(new RatePackage(own.get(), hooks));
            QString text = QStringLiteral("AAK01=3");
            if (rate->Execute(RatePackage::ChooseSharedCommand, 0, text) != 1)
                failures[index] += QStringLiteral("no shared batch; ");
            QnRef<IQNUnknown> handed;
            rate->QueryService(handed, 1, QStringLiteral("IQNInvoice_SJ"));
            QnRef<IQNInvoice> invoice = handed.As<IQNInvoice>();
            ready.arrive_and_wait();
            for (int i = 0; i < kEach; ++i) {
                QString doc = Document(deposits[index * kEach + i], QString());
                int result = 0;
                invoice->Execute(0, kDeposit, IQNInvoice::OpPrint, doc, result);
                if (result != 1)
                    failures[index] += ErrorOf(invoice.get()) + QStringLiteral("; ");
                // The number each print used is read from the BillNO tag the service wrote into
                // the document.
                numbers[index].append(
                    QString(doc).section(QStringLiteral("<BillNO>"), 1).section(u'<', 0, 0));
            }
            // The service and package are released before the session they were built on goes out
            // of scope.
            invoice = {};
            handed = {};
            rate = {};
        } catch (const std::exception& e) {
            failures[index] += QString::fromUtf8(e.what());
        }
    };
    std::thread one(cashier, 0, kWangFang);
    std::thread two(cashier, 1, kLiuYang);
    one.join();
    two.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    const QStringList all = numbers[0] + numbers[1];
    // 24 distinct numbers across both threads, and 24 distinct FAC02 values recorded for the
    // batch.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * kEach);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT FAC02) FROM FAC1 WHERE FAA01 = ?"), {shared}),
              2 * kEach);
    // FAA06 reads 25 after 24 numbers from 1 have been taken, one past the last.
    EXPECT_EQ(Count(QStringLiteral("SELECT FAA06 FROM FAA1 WHERE FAA01 = ?"), {shared}), 2 * kEach + 1);
}

TEST_P(ReceiptsTest, TheRefundPasswordIsTheAdministrators) {
    std::optional<QString> answer;
    package->Hooks().askRefundPassword = [&] { return answer; };
    // Before the administrator sets a password, the command answers 0.
    EXPECT_EQ(Command(RatePackage::RefundPasswordCommand, QString(), 0),
              QStringLiteral("管理员尚未设置退款密码."));
    // Set throws for "12345"; a password it accepts is stored, but not in its plain form.
    EXPECT_THROW(RefundPassword(Db()).Set(QStringLiteral("12345")), std::exception);
    RefundPassword(Db()).Set(QStringLiteral("tui-kuan-1"));
    const QString stored =
        Db().Run(QStringLiteral("SELECT PValue FROM Sys_UserParameters WHERE ProductID = ? AND "
                                "ParamNo = ?"),
                 {RefundPassword::ProductId, RefundPassword::ParamNo})
            .Value(0, 0)
            .toString();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("tui-kuan-1")));

    // The hook's answer decides the result: the right password gives 1, a wrong or empty one gives
    // 0 with a reason, and no answer gives 2.
    const struct {
        std::optional<QString> given;
        int result;
        const char* reason;
    } cases[] = {
        {QStringLiteral("tui-kuan-1"), 1, ""},
        {QStringLiteral("tui-kuan-2"), 0, "退款密码错误."},
        {QString(), 0, "退款密码错误."},
        {std::nullopt, 2, ""},
    };
    for (const auto& c : cases) {
        answer = c.given;
        EXPECT_EQ(Command(RatePackage::RefundPasswordCommand, QString(), c.result),
                  QString::fromUtf8(c.reason));
    }
}

// Ranges are inclusive and checked against every batch of the same prefix and kind, including
// another cashier's and the shared ones.
TEST_P(ReceiptsTest, AGrantedRangeMayNotOverlapAnotherOfItsPrefixAndKind) {
    Grant(kWangFang, 100, 200);
    const struct {
        int cashier;
        const char* prefix;
        int kind;
        qint64 first, last;
        const char* reason; // empty: granted
    } cases[] = {
        {kLiuYang, "SJ", kDeposit, 150, 250, "票据号段[SJ00000150-SJ00000250]与已有号段重叠."},
        {0, "SJ", kDeposit, 50, 100, "票据号段[SJ00000050-SJ00000100]与已有号段重叠."},
        {kLiuYang, "SJ", kDeposit, 120, 130, "票据号段[SJ00000120-SJ00000130]与已有号段重叠."},
        {kLiuYang, "SJ", kDeposit, 201, 300, ""},
        {kLiuYang, "PJ", kDeposit, 100, 200, ""},
        {kLiuYang, "SJ", kDeposit + 1, 100, 200, ""},
        {kLiuYang, "SJ", kDeposit, 400, 399, "票据号段[SJ00000400-SJ00000399]无效."},
        {kLiuYang, "SJ", kDeposit, 1, 999999999, "票据号[999999999]超出8位."},
        {999, "SJ", kDeposit, 500, 600, "职员[999]不存在."},
    };
    for (const auto& c : cases) {
        QString reason;
        try {
            Grant(c.cashier, c.first, c.last, QString::fromLatin1(c.prefix), c.kind);
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(reason, QString::fromUtf8(c.reason)) << c.first << "-" << c.last;
    }
}

// After withdrawal, the batch gives no next number and refuses its unused numbers, while the
// receipt already printed from it keeps its number.
TEST_P(ReceiptsTest, AWithdrawnBatchIsNoLongerPrintedFrom) {
    const qint64 batch = Grant(kWangFang, 1, 10);
    const qint64 deposit = NewDeposit();
    ASSERT_EQ(Run(IQNInvoice::OpPrint, deposit), 1);
    ReceiptBatches(Db()).Withdraw(batch);
    EXPECT_EQ(Next(), QString());
    int result = 0;
    service->CheckReceiptNo(kDeposit, QStringLiteral("SJ00000005"), result);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(ReceiptOf(deposit), QStringLiteral("SJ00000001"));
    // Withdrawing an id that no batch has throws.
    EXPECT_THROW(ReceiptBatches(Db()).Withdraw(batch + 100), std::exception);
}

// The report is filled as the shell prints it: through the report service, with the variables
// the receipt service hands over.
TEST_P(ReceiptsTest, TheDepositReceiptShowsTheAmountInFiguresAndWords) {
    Grant(kWangFang, 1, 10);
    QTemporaryDir work;
    QString html;
    package->Hooks().print = [&](const QString& code, int reportId, const QString& variables, int,
                                 QString& error) {
        ReportService::Options options;
        options.workFolder = work.path();
        QnRef<ReportService> report(new ReportService(session.get(), options));
        bool loaded = false;
        report->Load(code, variables, {}, loaded);
        if (!loaded) {
            report->GetLastError(error);
            return false;
        }
        html = report->FilledHtml(reportId);
        return true;
    };
    const qn::Money amount = *qn::Money::Parse(QStringLiteral("12345.06"));
    // The amount goes in as text and must come out both as figures with two decimals and in
    // capital words.
    ASSERT_EQ(Run(IQNInvoice::OpPrint, NewDeposit(amount.ToText())), 1)
        << ErrorOf(service.get()).toStdString();
    for (const QString& part :
         {QStringLiteral("住院预交金收据"), QStringLiteral("王建国"), QStringLiteral("SJ00000001"),
          amount.ToFixed(2), AmountInWords(amount, FigureStyle::Capital), QStringLiteral("现金"),
          QStringLiteral("王芳")})
        EXPECT_TRUE(html.contains(part)) << part.toStdString() << "\n" << html.toStdString();
    // No unfilled placeholder is left.
    EXPECT_FALSE(html.contains(QStringLiteral("{{")));
}

// A new database: each demo admission clerk and cashier has a batch of his own, and there is one
// shared; a database made before the receipt report was built in gets it.
TEST_P(ReceiptsTest, TheDemoDatabaseComesWithBatchesAndTheReceiptReport) {
    // Seeding the demo batches succeeds once; a second call adds nothing.
    ASSERT_TRUE(qndb::SeedDemoReceiptBatches(Db()));
    EXPECT_FALSE(qndb::SeedDemoReceiptBatches(Db()));
    const struct {
        int employee;
        const char* next;
    } cases[] = {
        {2, "SJ00000001"}, {3, "SJ00001001"}, {kWangFang, "SJ00002001"}, {kLiuYang, "SJ00003001"}, {1, ""}};
    for (const auto& c : cases) {
        LogIn(c.employee);
        EXPECT_EQ(Next(), QString::fromLatin1(c.next)) << c.employee;
    }
    // The shared demo batch starts at 4001.
    Command(RatePackage::ChooseSharedCommand, QStringLiteral("AAK01=3"), 1);
    EXPECT_EQ(Next(), QStringLiteral("SJ00004001"));

    // With the receipt report deleted, SeedReports puts it back once, then reports nothing to add.
    Db().Run(QStringLiteral("DELETE FROM Sys_Reports WHERE ReportCode = 'HIS.S.000003'"));
    EXPECT_TRUE(qndb::SeedReports(Db()));
    EXPECT_FALSE(qndb::SeedReports(Db()));
    // The receipt, and the front page in its two formats (the admission's and the coded one).
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Reports WHERE ReportCode IN ('HIS.S.000003', "
                                   "'HIS.S.0000099')")),
              3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Reports WHERE ReportCode = 'HIS.S.0000099' "
                                   "AND xDefault = 1")),
              1);
}

QN_DB_TEST_SUITE(ReceiptsTest);

} // namespace
