// The cashier's deposit bill without its window: the host's parameters, amounts, the checks in
// their order, the save with its statement, and a deposit collected once whatever fails: the save
// after a card was charged, the program stopping in between, the printer after the save.
#include "host/api/qnobject.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/terminalpayment.h"
#include "tests/domain/deposits/depositfixture.h"

#include <QFile>

namespace {

// FromText reads CRLF key=value lines. Missing keys keep their defaults: WorkFrom 1, PrintMode and
// ids 0, the method empty. A value that is not a whole number, as "x9", counts as the default 0
// and is not parsed in part.
TEST(PrepayBillParams, ValuesThatAreNotNumbersCountAsTheirDefaults) {
    const TPrepayBillParams none = TPrepayBillParams::FromText(QString());
    EXPECT_EQ(none.PatientId, 0);
    EXPECT_EQ(none.VisitId, 0);
    EXPECT_EQ(none.WorkFrom, 1);
    EXPECT_EQ(none.PrintMode, 0);
    EXPECT_TRUE(none.DefaultMethod.isEmpty());
    const TPrepayBillParams some = TPrepayBillParams::FromText(QStringLiteral(
        "VAA01=5\r\nVAA07=x9\r\nWorkFrom=0\r\nDefBBP02=转账\r\nForbidPayMents=1\r\nIsPrint=2"));
    EXPECT_EQ(some.PatientId, 5);
    EXPECT_EQ(some.VisitId, 0);
    EXPECT_EQ(some.WorkFrom, 0);
    EXPECT_EQ(some.DefaultMethod, QStringLiteral("转账"));
    EXPECT_EQ(some.ForbidPayments, 1);
    EXPECT_EQ(some.PrintMode, 2);
}

// Units are ten-thousandths, so "100" gives 1000000 and "0.0001" gives 1. Surrounding spaces are
// trimmed. Zero, a sign, letters, a lone dot, an empty text, two dots or a fifth decimal all give
// an empty optional.
TEST(PrepayBill, AmountsAreDigitsWithAtMostFourDecimalsAboveZero) {
    struct Case {
        const char* text;
        qint64 units; // -1: refused
    } cases[] = {
        {"100", 1000000}, {"0.0001", 1}, {"12.3456", 123456}, {" 7.5 ", 75000},
        {".", -1},        {"", -1},      {"12a", -1},         {"-5", -1},
        {"0", -1},        {"0.00", -1},  {"1.23456", -1},     {"1.2.3", -1},
    };
    for (const Case& c : cases) {
        const std::optional<qn::Money> amount = TPrepayBill::ParseAmount(QString::fromUtf8(c.text));
        EXPECT_EQ(amount ? amount->Units() : -1, c.units) << c.text;
    }
}

// Each case breaks two inputs where it can, so the refusal that comes back shows which check runs
// first. The receipt number comes before the patient, the patient before the amount, and the
// amount before the method.
TEST(PrepayBill, ChecksComeInTheirOrder) {
    TPrepayBill bill;
    // With this print mode an empty receipt number is refused, as the first case shows. A ceiling
    // of 50000 makes "50000.01" fail, with the limit in the text.
    bill.Settings().ReceiptPrintMode = 1;
    bill.Settings().Ceiling = qn::Money::FromInteger(50000);
    bill.PatientId = 1;
    bill.VisitId = 1;
    const TBillEntry good{QStringLiteral("SJ01"), QStringLiteral("张三"), QStringLiteral("500"),
                          QStringLiteral("现金")};
    EXPECT_FALSE(bill.Validate(good).has_value());
    struct Case {
        std::function<void(TBillEntry&, TPrepayBill&)> change;
        const char* field;
        const char* text;
    } cases[] = {
        {[](TBillEntry& e, TPrepayBill&) { e.ReceiptNo.clear(), e.Name.clear(); }, "VBL03",
         "票据号不能为空."},
        {[](TBillEntry& e, TPrepayBill&) { e.Name.clear(), e.Amount.clear(); }, "VAA05", "病人不能为空."},
        {[](TBillEntry&, TPrepayBill& b) { b.PatientId = 0; }, "VAA05", "病人不能为空."},
        {[](TBillEntry& e, TPrepayBill&) { e.Amount = QStringLiteral("."), e.Method.clear(); }, "VBL13",
         "请输入预交金额."},
        {[](TBillEntry& e, TPrepayBill&) { e.Amount = QStringLiteral("50000.01"); }, "VBL13",
         "预交金额不能超过50000.00元."},
        {[](TBillEntry& e, TPrepayBill& b) { e.Method.clear(), b.VisitId = 0; }, "VBL14",
         "支付方式不能为空."},
        {[](TBillEntry&, TPrepayBill& b) { b.VisitId = -10; }, "VAA05", "就诊ID不能小于0。"},
    };
    // A visit of 0 passes, since that case is refused only for its method, but -10 is refused.
    // Each case also gets a fresh bill with copied settings, so one lambda's change cannot reach
    // the next case.
    for (const Case& c : cases) {
        TBillEntry entry = good;
        TPrepayBill changed;
        changed.Settings() = bill.Settings();
        changed.PatientId = 1;
        changed.VisitId = 1;
        c.change(entry, changed);
        const std::optional<TBillRefusal> refusal = changed.Validate(entry);
        ASSERT_TRUE(refusal.has_value()) << c.text;
        EXPECT_EQ(refusal->Field, QString::fromLatin1(c.field));
        EXPECT_EQ(refusal->Text, QString::fromUtf8(c.text));
    }
    // A refund needs no new receipt number.
    TBillEntry refund = good;
    refund.ReceiptNo.clear();
    // Marked as refunding, the entry passes with no receipt number even under the same print mode.
    refund.Refunding = true;
    EXPECT_FALSE(bill.Validate(refund).has_value());
}

// A receipt service that refuses to print, as a printer out of paper makes it.
class FailingReceipts final : public QnObject<IQNInvoice> {
public:
    // Records every document it is given. It reports 3 for a print and 1 for any other operation,
    // and GetLastError supplies the text the bill is expected to show as PrintError.
    qn::HResult Execute(int, int, int operation, QString& document, int& result) noexcept override {
        Documents.append(document);
        result = operation == IQNInvoice::OpPrint ? 3 : 1;
        return qn::QN_OK;
    }
    qn::HResult NextReceiptNo(int, QString& number) noexcept override {
        number = QStringLiteral("SJ00000009");
        return qn::QN_OK;
    }
    qn::HResult CheckReceiptNo(int, const QString&, int& result) noexcept override {
        result = 1;
        return qn::QN_OK;
    }
    qn::HResult QueryNumber(const QString&, int& value) noexcept override {
        value = 0;
        return qn::QN_OK;
    }
    qn::HResult GetLastError(QString& text) noexcept override {
        text = QStringLiteral("打印机缺纸.");
        return qn::QN_OK;
    }
    QStringList Documents;
};

class PrepayBillTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        // Registered under "IQNInvoice_SJ" through a FakeProvider, so GetInvoice(1, Receipt)
        // reaches this fake, while receipts keeps a handle for reading Documents.
        receipts = QnRef<FailingReceipts>(new FailingReceipts);
        state.Providers.insert(QStringLiteral("IQNInvoice_SJ"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(static_cast<IQNInvoice*>(receipts.get())))));
    }
    // A bill as function 30401 opens it for demo stay 1.
    std::unique_ptr<TPrepayBill> Bill(const QString& params = QStringLiteral("VAA01=1\r\nVAA07=1")) {
        auto bill = std::make_unique<TPrepayBill>();
        // Create comes before ApplyParams and LoadForMode, with the cashier's id and whether the
        // terminal is available.
        bill->Create(QNUserInfo::EmpId(), TCommonPOS::Instance().Available());
        bill->ApplyParams(TPrepayBillParams::FromText(params));
        bill->LoadForMode();
        return bill;
    }
    TBillEntry Entry(TPrepayBill& bill, const char* amount, const QString& method = QStringLiteral("现金")) {
        // The receipt number is left empty, and the name is taken from the bill's own patient, so
        // the name check in Validate passes.
        return {QString(), bill.PatientName(), QString::fromLatin1(amount), method};
    }
    QnRef<FailingReceipts> receipts;
};

TEST_P(PrepayBillTest, TwoCollectionsOfADayShareTheDateAndNotTheNumber) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    ASSERT_FALSE(bill->PatientName().isEmpty());
    // With no DefBBP02 in the parameters, a fresh record starts with the cash method.
    EXPECT_EQ(bill->Record().FieldByName(QStringLiteral("VBL14")).AsString(), QStringLiteral("现金"));
    const qint64 first = bill->Save(Entry(*bill, "500"));
    const QString firstNo = bill->LastBillNo;
    // LoadForMode resets the entry, so the second Save adds a new deposit rather than touching the
    // first.
    bill->LoadForMode();
    const qint64 second = bill->Save(Entry(*bill, "0.0001", QStringLiteral("转账")));
    EXPECT_NE(first, second);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(firstNo.startsWith(today));
    EXPECT_TRUE(bill->LastBillNo.startsWith(today));
    EXPECT_NE(firstNo, bill->LastBillNo);
    bill->LoadAccount();
    // Both the account's VBM04 and its yjye field add up to 500 + 0.0001 = 500.0001, so no digit
    // of the smallest amount is lost.
    EXPECT_EQ(bill->Account().FieldByName(QStringLiteral("VBM04")).AsMoney(),
              qn::Money::Parse(QStringLiteral("500.0001")).value());
    EXPECT_EQ(bill->Account().FieldByName(QStringLiteral("yjye")).AsMoney(),
              qn::Money::Parse(QStringLiteral("500.0001")).value());
    bill->LoadList();
    EXPECT_EQ(bill->List().RecordCount(), 2);
    // The transfer method is booked with the code "02" in VBL15.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL15 FROM VBL1 WHERE VBL01 = %1").arg(second)).toString(),
              QStringLiteral("02"));
}

TEST_P(PrepayBillTest, WithoutAPatientNothingIsSaved) {
    std::unique_ptr<TPrepayBill> bill = Bill(QString());
    // Empty parameters leave the patient at 0, print mode 0 and WorkFrom 1.
    EXPECT_EQ(bill->PatientId, 0);
    EXPECT_EQ(bill->Settings().ReceiptPrintMode, 0);
    EXPECT_EQ(bill->WorkFrom, 1);
    try {
        // Save runs the same checks as Validate and throws EQnError with the refusal text, so
        // nothing reaches VBL1.
        bill->Save(Entry(*bill, "100"));
        ADD_FAILURE() << "saved without a patient";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("病人不能为空."));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 0);
}

// The save failed after the card was charged; the retry books the charge and charges nothing.
TEST_P(PrepayBillTest, AFailedSaveAfterTheChargeDoesNotChargeAgain) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    ASSERT_TRUE(bill->SetMethod(bill->Methods().Terminal));
    TTerminalPayment payment(TCommonPOS::Instance());
    qn::Money amount = qn::Money::FromInteger(800);
    QString error;
    ASSERT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
    const qint64 transId = bill->TerminalTransId;
    qndb::Connection& db = dm->MainConnection();
    // Renaming VBM1 away makes the save throw after the card is already charged. The table is
    // renamed back right after.
    db.Run(QStringLiteral("ALTER TABLE VBM1 RENAME TO VBM1_away"));
    const TBillEntry entry = Entry(*bill, "800", bill->Methods().Terminal);
    EXPECT_ANY_THROW(bill->Save(entry));
    db.Run(QStringLiteral("ALTER TABLE VBM1_away RENAME TO VBM1"));
    // The failed save keeps the charged transaction on the bill, and no deposit row was written.
    EXPECT_EQ(bill->TerminalTransId, transId);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 0);

    // Charging again while the bill holds a charged transaction returns true without a new device
    // payment, so Pays stays at 1.
    ASSERT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
    EXPECT_EQ(Pays(), 1);
    // The retried save links the deposit to the same transaction through FAF01 and moves it to
    // Booked.
    const qint64 id = bill->Save(entry);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF01 FROM VBL1 WHERE VBL01 = %1").arg(id)).toLongLong(),
              transId);
    EXPECT_EQ(TTerminalPayment::Read(transId).State, terminal::Booked);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 1);
}

// The program stopped after the charge and before the save: the next bill finds the charge among
// the cashier's pending ones and books it, once.
TEST_P(PrepayBillTest, AChargeLeftByAStoppedProgramIsBookedOnce) {
    {
        std::unique_ptr<TPrepayBill> lost = Bill();
        ASSERT_TRUE(lost->SetMethod(lost->Methods().Terminal));
        TTerminalPayment payment(TCommonPOS::Instance());
        qn::Money amount = qn::Money::FromInteger(260);
        QString error;
        // The bill goes out of scope charged and unsaved, which stands for the program stopping in
        // between.
        ASSERT_TRUE(lost->ChargeTerminal(payment, amount, error));
    }
    TMemTable pending;
    TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
    // The cashier's pending list holds the charge with its stay, and that stay reopens the bill
    // for the same patient.
    ASSERT_EQ(pending.RecordCount(), 1);
    std::unique_ptr<TPrepayBill> bill =
        Bill(QStringLiteral("VAA01=%1\r\nVAA07=%2")
                 .arg(pending.FieldByName(QStringLiteral("VAA01")).AsInteger())
                 .arg(pending.FieldByName(QStringLiteral("VAA07")).AsInteger()));
    const qint64 transId = pending.FieldByName(QStringLiteral("FAF01")).AsLargeInt();
    bill->TerminalTransId = transId;
    bill->Save(Entry(*bill, "260", bill->Methods().Terminal));
    TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
    // Once booked, the transaction leaves the pending list, and the device was paid only once.
    EXPECT_EQ(pending.RecordCount(), 0);
    EXPECT_EQ(Pays(), 1);
    // A second bill that still held the old transaction cannot book it again.
    bill->LoadForMode();
    bill->TerminalTransId = transId;
    // The booked transaction cannot be saved into a second deposit: Save throws and VBL1 keeps one
    // row.
    EXPECT_ANY_THROW(bill->Save(Entry(*bill, "260", bill->Methods().Terminal)));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 1);
}

// The printer failed after the save: the deposit is saved once and the failure said apart.
TEST_P(PrepayBillTest, APrintFailureAfterTheSaveLeavesOneDeposit) {
    std::unique_ptr<TPrepayBill> bill = Bill(QStringLiteral("VAA01=1\r\nVAA07=1\r\nIsPrint=1"));
    TQNInvoice* invoice = TQNInvoice::GetInvoice(1, TQNInvoice::Receipt);
    ASSERT_NE(invoice, nullptr);
    TBillEntry entry = Entry(*bill, "300");
    entry.ReceiptNo = QStringLiteral("SJ<01>");
    // Collect saves first and then prints, so the print result of 3 leaves a saved bill with
    // Printed false and the fake's error text.
    const TPrepayBill::TOutcome out = bill->Collect(entry, invoice, 0, [] { return true; });
    EXPECT_GT(out.BillId, 0);
    EXPECT_FALSE(out.Printed);
    EXPECT_EQ(out.PrintError, QStringLiteral("打印机缺纸."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 1);
    ASSERT_EQ(receipts->Documents.size(), 1);
    // The receipt number "SJ<01>" appears XML-escaped inside BillNO, and VAI04 carries the bill
    // number that was saved.
    EXPECT_TRUE(receipts->Documents.first().contains(QStringLiteral("<BillNO>SJ&lt;01&gt;</BillNO>")));
    EXPECT_TRUE(receipts->Documents.first().contains(QStringLiteral("<VAI04>%1</VAI04>").arg(out.BillNo)));

    // Asked and answered No: saved, nothing printed.
    bill->Settings().ReceiptPrintMode = 2;
    bill->LoadForMode();
    // With print mode 2 and the callback answering false, the bill is saved under a larger id, no
    // document is sent and no error is set.
    const TPrepayBill::TOutcome no = bill->Collect(entry, invoice, 0, [] { return false; });
    EXPECT_GT(no.BillId, out.BillId);
    EXPECT_TRUE(no.PrintError.isEmpty());
    EXPECT_EQ(receipts->Documents.size(), 1);
}

// A declined card closes its transaction: the next try asks the terminal again and books.
TEST_P(PrepayBillTest, ADeclinedCardDoesNotBlockTheBill) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    ASSERT_TRUE(bill->SetMethod(bill->Methods().Terminal));
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    qn::Money amount = qn::Money::FromInteger(150);
    device->Queue(qnhost::PosOutcome::Decline);
    // A declined card closes its transaction, so TerminalTransId goes back to 0 and the next call
    // asks the terminal again, making Pays 2.
    EXPECT_FALSE(bill->ChargeTerminal(payment, amount, error));
    EXPECT_EQ(bill->TerminalTransId, 0);
    // The amount is set again before the retry, since it is passed by reference to ChargeTerminal.
    amount = qn::Money::FromInteger(150);
    ASSERT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
    EXPECT_EQ(Pays(), 2);
    EXPECT_GT(bill->Save(Entry(*bill, "150", bill->Methods().Terminal)), 0);
    EXPECT_EQ(TTerminalPayment::Read(bill->TerminalTransId).State, -1); // the bill holds none now
}

// A deposit refunded from another bill than the one that took it voids its own receipt.
TEST_P(PrepayBillTest, ARefundVoidsTheDepositsOwnReceipt) {
    std::unique_ptr<TPrepayBill> taking = Bill();
    const qint64 deposit = taking->Save(Entry(*taking, "90"));
    const QString billNo = taking->LastBillNo;
    std::unique_ptr<TPrepayBill> other = Bill();
    other->Rights().Refund = true;
    TPrepayRefund refund(*other);
    // The refund runs from a bill other than the one that took the deposit, with refund rights
    // granted on it.
    refund.Select(deposit);
    QString error;
    ASSERT_TRUE(refund.Run(nullptr, TQNInvoice::GetInvoice(1, TQNInvoice::Receipt), error))
        << error.toStdString();
    ASSERT_EQ(receipts->Documents.size(), 1);
    // The one document sent names the taking bill's number in VAI04, not the refunding bill's.
    EXPECT_TRUE(receipts->Documents.first().contains(QStringLiteral("<VAI04>%1</VAI04>").arg(billNo)))
        << receipts->Documents.first().toStdString();
}

// The name typed over the patient picked names nobody.
TEST_P(PrepayBillTest, ANameTypedOverThePatientIsNoPatient) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    TBillEntry entry = Entry(*bill, "100");
    entry.Name = QStringLiteral("李四");
    // A name that differs from the bill's patient is refused with the same text as no patient at
    // all, and Save throws as well.
    const std::optional<TBillRefusal> refusal = bill->Validate(entry);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->Text, QStringLiteral("病人不能为空."));
    EXPECT_ANY_THROW(bill->Save(entry));
    // A deposit read into the bill (chosen for a refund) is never saved again as a new one.
    std::unique_ptr<TPrepayBill> other = Bill();
    const qint64 deposit = other->Save(Entry(*other, "100"));
    other->Rights().Refund = true;
    // Selecting a deposit for refund loads it into the bill, and Save then refuses it until
    // NewEntry clears the entry.
    TPrepayRefund(*other).Select(deposit);
    EXPECT_ANY_THROW(other->Save(Entry(*other, "100")));
    other->NewEntry();
    EXPECT_GT(other->Save(Entry(*other, "100")), deposit);
    // Only the first deposit and the new one exist: two rows.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 2);
}

QN_DB_TEST_SUITE(PrepayBillTest);

} // namespace

namespace {

QString Golden(const char* name) {
    // The path is fixed at build time from the source directory, so the files are read from the
    // tree and not from the build folder.
    QFile file(QStringLiteral(QN_TEST_SOURCE_DIR "/tests/domain/deposits/golden/") + QLatin1String(name));
    // A file that does not open records a failure and returns empty text, so the comparison fails
    // as well.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The receipt service's documents, as the service reads them; a number with "<" or "&" stays
// inside its element.
TEST(ReceiptDocuments, PrintAndCheckDocumentsAreTheServicesShape) {
    // "SJ<00&1>" checks that "<" and "&" are escaped and stay inside their element in the print
    // document.
    EXPECT_EQ(TQNInvoice::RequestDocument(0, 0, QStringLiteral("SJ<00&1>"), 12, 345, 2,
                                          QStringLiteral("202612131"), QString(), QString(), QString(), 7),
              Golden("receipt_print.xml"));
    EXPECT_EQ(TQNInvoice::CheckDocument(0, QStringLiteral("SJ00000001")), Golden("receipt_check.xml"));
}

} // namespace
