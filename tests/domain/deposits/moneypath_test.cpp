// The money path as a table: each device step (a card charge, a card refund) failing at each point
// (before the call, the reply lost, after the reply and before the save, the save failing, the
// program stopped between the terminal and the database), taken up again each way (the same bill,
// a new bill, the register, another cashier's desk). Whatever the case, exactly one movement of
// money is booked, no terminal transaction is left open, and what the terminal holds is what the
// database booked on cards.
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "package/features/deposits/terminalpayment.h"
#include "tests/domain/deposits/depositfixture.h"

namespace {

enum class Step { Charge, Refund };
enum class Fault { None, BeforeCall, ReplyLost, BeforeSave, SaveFails, Killed };
enum class Way { SameBill, NewBill, Register, OtherCashier };

const char* Name(Step s) {
    return s == Step::Charge ? "charge" : "refund";
}
const char* Name(Fault f) {
    const char* names[] = {"none",       "before the call", "reply lost", "before the save",
                           "save fails", "killed"};
    return names[int(f)];
}
const char* Name(Way w) {
    const char* names[] = {"same bill", "new bill", "register", "other cashier"};
    return names[int(w)];
}

const qn::Money kAmount = qn::Money::FromInteger(300);

class MoneyPathTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        Cashier(2, "张敏");
        TCommonPOS::Instance(); // the terminal is there when the desk starts
    }
    void Cashier(int id, const char* name) {
        state.UserValues.insert(QStringLiteral("Empid"), QString::number(id));
        state.UserValues.insert(QStringLiteral("EmpName"), QString::fromUtf8(name));
    }
    // A bill of the demo stay 1 as a desk opens it; "BackFee" of a deposit as the register does.
    std::unique_ptr<TPrepayBill> Bill(const QString& mode = QStringLiteral("Transfer"), int record = -1) {
        auto bill = std::make_unique<TPrepayBill>();
        bill->Create(QNUserInfo::EmpId(), TCommonPOS::Instance().Available());
        bill->ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=1\r\nVAA07=1")));
        bill->WorkFrom = 0;
        bill->BillMode = mode;
        bill->RecordId = record;
        bill->Rights().Refund = true;
        bill->LoadForMode();
        return bill;
    }
    TBillEntry CardEntry(TPrepayBill& bill, qn::Money amount = kAmount) {
        return {QString(), bill.PatientName(), amount.ToText(), bill.Methods().Terminal};
    }
    // The bill's card deposit: charged if not charged yet, then saved.
    qint64 Complete(TPrepayBill& bill) {
        TTerminalPayment payment(TCommonPOS::Instance());
        QString error;
        qn::Money amount = kAmount;
        if (TTerminalPayment::Read(bill.TerminalTransId).State != terminal::Charged) {
            bill.SetMethod(bill.Methods().Terminal);
            EXPECT_TRUE(bill.ChargeTerminal(payment, amount, error)) << error.toStdString();
        }
        return bill.Save(CardEntry(bill, TTerminalPayment::Read(bill.TerminalTransId).Confirmed));
    }
    // A new bill of the stay takes the charge left open, or charges anew.
    qint64 CompleteInNewBill() {
        std::unique_ptr<TPrepayBill> bill = Bill();
        TTerminalPayment payment(TCommonPOS::Instance());
        bill->AdoptOpenCharge(payment);
        return Complete(*bill);
    }
    // The register's list of the cashier's open transactions: each asked about, a charge still
    // open booked in the bill the list opens for its stay.
    void CompleteFromRegister() {
        TMemTable pending;
        TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
        qint64 adopted = 0;
        for (pending.First(); !pending.Eof(); pending.Next()) {
            TTerminalPayment payment(TCommonPOS::Instance());
            QString error;
            const qint64 id = pending.FieldByName(QStringLiteral("FAF01")).AsLargeInt();
            if (payment.Resolve(id, error) == terminal::Charged && adopted == 0)
                adopted = id;
        }
        std::unique_ptr<TPrepayBill> bill = Bill();
        bill->TerminalTransId = adopted;
        Complete(*bill);
    }
    // What a desk cut off between the terminal and the database leaves: the transaction recorded,
    // the terminal's work done, nothing recorded after.
    void Killed(int kind, qint64 charge = 0) {
        std::unique_ptr<qndb::Query> begin = dm->NewQuery(true);
        begin->SetSql(QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, "
                                     ":VAA01, :VAA07, :BBP02, :FAF05, :BCE01, :BCE03"));
        qndb::Params& p = begin->Parameters();
        p.ByName(QStringLiteral("FAF03")).SetInteger(kind);
        p.ByName(QStringLiteral("FAF01A")).SetInteger(charge);
        p.ByName(QStringLiteral("VAA01")).SetInteger(1);
        p.ByName(QStringLiteral("VAA07")).SetInteger(1);
        p.ByName(QStringLiteral("BBP02")).SetText(QStringLiteral("银行卡"));
        p.ByName(QStringLiteral("FAF05")).SetMoney(kAmount);
        p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
        p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName());
        dm->ExecQuery(*begin, false, 0, QString(), false, true, false);
        const qint64 id = p.ByName(QStringLiteral("FAF01")).value.toLongLong();
        QString text = kind == 1 ? TCommonPOS::PayRequest(1, 1, 2, kAmount, QString(), QString(), id, kAmount,
                                                          qn::Money(), QString())
                                 : TCommonPOS::RefundRequest(1, 1, 2, TerminalNumber(charge), kAmount,
                                                             QString(), id, QString());
        QString error;
        ASSERT_EQ(device->Run(kind, text, error), 1) << error.toStdString();
    }
    qint64 TerminalNumber(qint64 charge) { return TTerminalPayment::Read(charge).TerminalId.toLongLong(); }
    // The save fails after the terminal: the account table is away for a moment (a deposit's
    // save), or a column only a refund's save writes (a refund's: its checks before the terminal
    // still pass).
    template <typename F> void SaveFails(Step step, F&& save) {
        qndb::Connection& db = dm->MainConnection();
        const int refunds = Requests("FAF01=");
        if (step == Step::Charge)
            db.Run(QStringLiteral("ALTER TABLE VBM1 RENAME TO VBM1_away"));
        else
            db.Run(QStringLiteral("ALTER TABLE VBL1 RENAME COLUMN FAA01 TO FAA01_away"));
        EXPECT_ANY_THROW(save());
        if (step == Step::Charge)
            db.Run(QStringLiteral("ALTER TABLE VBM1_away RENAME TO VBM1"));
        else
            db.Run(QStringLiteral("ALTER TABLE VBL1 RENAME COLUMN FAA01_away TO FAA01"));
        if (step == Step::Refund)
            EXPECT_EQ(Requests("FAF01="), refunds + 1); // the terminal gave the money back first
    }
    qn::Money BookedOnCards() {
        return Scalar(QStringLiteral("SELECT COALESCE(SUM(VBL13), 0) AS VBL13 FROM VBL1 WHERE FAF01 > 0"))
            .value<qn::Money>();
    }
    int Count(const char* sql) { return Scalar(QString::fromUtf8(sql)).toInt(); }
    QVariant Bound(const QString& sql, qint64 value) {
        return dm->MainConnection().Run(sql, {value}).Value(0, 0);
    }

    void ChargeCase(Fault fault, Way way);
    void RefundCase(Fault fault, Way way);
    // Refunds the deposit again as the way says; refused when it is refunded already.
    void RefundAgain(Way way, qint64 deposit, TPrepayRefund* same);
};

void MoneyPathTest::ChargeCase(Fault fault, Way way) {
    std::unique_ptr<TPrepayBill> bill = Bill();
    bill->SetMethod(bill->Methods().Terminal);
    TTerminalPayment payment(TCommonPOS::Instance());
    qn::Money amount = kAmount;
    QString error;
    switch (fault) {
    case Fault::None:
    case Fault::BeforeSave:
        ASSERT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
        break;
    case Fault::BeforeCall:
        device->SetOnline(false);
        EXPECT_FALSE(bill->ChargeTerminal(payment, amount, error));
        device->SetOnline(true);
        break;
    case Fault::ReplyLost:
        device->Queue(qnhost::PosOutcome::ApproveReplyLost);
        EXPECT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
        break;
    case Fault::SaveFails:
        ASSERT_TRUE(bill->ChargeTerminal(payment, amount, error)) << error.toStdString();
        SaveFails(Step::Charge, [&] { bill->Save(CardEntry(*bill)); });
        break;
    case Fault::Killed:
        Killed(1);
        bill.reset();
        break;
    }
    switch (way) {
    case Way::SameBill:
        if (bill)
            Complete(*bill);
        else
            CompleteInNewBill();
        break;
    case Way::NewBill:
        bill.reset();
        CompleteInNewBill();
        break;
    case Way::Register:
        bill.reset();
        CompleteFromRegister();
        break;
    case Way::OtherCashier:
        bill.reset();
        Cashier(3, "王芳");
        CompleteInNewBill();
        Cashier(2, "张敏");
        break;
    }
}

void MoneyPathTest::RefundAgain(Way way, qint64 deposit, TPrepayRefund* same) {
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    std::unique_ptr<TPrepayBill> bill;
    std::unique_ptr<TPrepayRefund> refund;
    if (way == Way::SameBill && same && same->Selected() > 0) {
        EXPECT_TRUE(same->Run(&payment, nullptr, error)) << error.toStdString();
        return;
    }
    if (way == Way::OtherCashier)
        Cashier(3, "王芳");
    bill = way == Way::Register ? Bill(QStringLiteral("BackFee"), int(deposit)) : Bill();
    refund = std::make_unique<TPrepayRefund>(*bill);
    try {
        refund->Select(deposit, &payment);
        // A new bill's cashier gives it back in cash: a card refund begun at the terminal is
        // booked all the same.
        if (way == Way::NewBill) {
            bill->Record().Edit();
            bill->Record().FieldByName(QStringLiteral("VBL14")).SetValue(QStringLiteral("现金"));
            bill->Record().FieldByName(QStringLiteral("VBL15")).SetValue(QStringLiteral("01"));
            bill->Record().Post();
        }
        EXPECT_TRUE(refund->Run(&payment, nullptr, error)) << error.toStdString();
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("预交款[%1]已经退款.").arg(deposit));
    }
    Cashier(2, "张敏");
}

void MoneyPathTest::RefundCase(Fault fault, Way way) {
    const qint64 deposit = CompleteInNewBill();
    const qint64 charge =
        TTerminalPayment::Read(
            Bound(QStringLiteral("SELECT FAF01 FROM VBL1 WHERE VBL01 = ?"), deposit).toLongLong())
            .Id;
    std::unique_ptr<TPrepayBill> bill = Bill();
    auto refund = std::make_unique<TPrepayRefund>(*bill);
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    refund->Select(deposit, &payment);
    switch (fault) {
    case Fault::None:
        ASSERT_TRUE(refund->Run(&payment, nullptr, error)) << error.toStdString();
        break;
    case Fault::BeforeCall:
        device->SetOnline(false);
        EXPECT_FALSE(refund->Run(&payment, nullptr, error));
        device->SetOnline(true);
        break;
    case Fault::ReplyLost:
        device->Queue(qnhost::PosOutcome::ApproveReplyLost);
        EXPECT_TRUE(refund->Run(&payment, nullptr, error)) << error.toStdString();
        break;
    case Fault::BeforeSave: {
        qn::Money amount = kAmount;
        qint64 refundId = 0;
        ASSERT_TRUE(payment.Refund(charge, amount, refundId, error)) << error.toStdString();
        refund.reset();
        break;
    }
    case Fault::SaveFails:
        SaveFails(Step::Refund, [&] { refund->Run(&payment, nullptr, error); });
        break;
    case Fault::Killed:
        Killed(2, charge);
        refund.reset();
        break;
    }
    RefundAgain(way, deposit, refund.get());
    EXPECT_EQ(
        Bound(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1 AND VBL01A = ?"), deposit).toInt(),
        1);
}

TEST_P(MoneyPathTest, EveryFaultTakenUpEveryWayBooksOneMovement) {
    for (const Step step : {Step::Charge, Step::Refund})
        for (const Fault fault : {Fault::None, Fault::BeforeCall, Fault::ReplyLost, Fault::BeforeSave,
                                  Fault::SaveFails, Fault::Killed})
            for (const Way way : {Way::SameBill, Way::NewBill, Way::Register, Way::OtherCashier}) {
                SCOPED_TRACE(std::string(Name(step)) + ", " + Name(fault) + ", " + Name(way));
                const int collections = Count("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 0");
                const int refunds = Count("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1");
                if (step == Step::Charge)
                    ChargeCase(fault, way);
                else
                    RefundCase(fault, way);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 0"), collections + 1);
                EXPECT_EQ(Count("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1"),
                          refunds + (step == Step::Refund ? 1 : 0));
                EXPECT_EQ(Count("SELECT COUNT(*) FROM FAF1 WHERE FAF07 IN (0, 1)"), 0);
                EXPECT_EQ(device->Held(), BookedOnCards());
                if (HasFailure())
                    return;
            }
}

QN_DB_TEST_SUITE(MoneyPathTest);

} // namespace
