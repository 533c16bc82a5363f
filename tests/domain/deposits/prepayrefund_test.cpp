// Refunds in the bill: the checks on the very record refunded, a card deposit given back on the
// terminal once (a retry after a failed save does not refund the card again), a card deposit
// given back in cash when the desk says so, and the refund saved as a record of its own.
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/prepayrefund.h"
#include "package/features/deposits/terminalpayment.h"
#include "tests/domain/deposits/depositfixture.h"

namespace {

class PrepayRefundTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        bill = std::make_unique<TPrepayBill>();
        bill->Create(QNUserInfo::EmpId(), TCommonPOS::Instance().Available());
        bill->ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=1\r\nVAA07=1")));
        bill->WorkFrom = 0;
        bill->Rights().Refund = true;
        bill->LoadForMode();
    }
    qint64 Collect(const char* amount, bool card = false) {
        bill->LoadForMode();
        if (card) {
            bill->SetMethod(bill->Methods().Terminal);
            TTerminalPayment payment(TCommonPOS::Instance());
            qn::Money money = qn::Money::Parse(QString::fromLatin1(amount)).value();
            QString error;
            EXPECT_TRUE(bill->ChargeTerminal(payment, money, error)) << error.toStdString();
        }
        return bill->Save({QString(), bill->PatientName(), QString::fromLatin1(amount),
                           card ? bill->Methods().Terminal : QStringLiteral("现金")});
    }

    std::unique_ptr<TPrepayBill> bill;
};

TEST_P(PrepayRefundTest, ACashDepositIsRefundedAsARecordOfItsOwn) {
    const qint64 deposit = Collect("300");
    TPrepayRefund refund(*bill);
    refund.Select(deposit);
    QString error;
    TTerminalPayment payment(TCommonPOS::Instance());
    ASSERT_TRUE(refund.Run(&payment, nullptr, error)) << error.toStdString();
    EXPECT_GT(refund.RefundId(), deposit);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL01A FROM VBL1 WHERE VBL05 = 1")).toLongLong(), deposit);
    EXPECT_EQ(bill->Account().FieldByName(QStringLiteral("VBM04")).AsMoney(), qn::Money());
    EXPECT_EQ(bill->List().RecordCount(), 2);
    // Refunded once: a second try is refused on the stored record, before anything else.
    TPrepayRefund again(*bill);
    try {
        again.Select(deposit);
        ADD_FAILURE() << "a refunded deposit chosen again";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("预交款[%1]已经退款.").arg(deposit));
    }
    EXPECT_EQ(again.Selected(), 0);
    EXPECT_THROW(again.Run(&payment, nullptr, error), EQnError);
    // Nor is it offered: the bill box lists what may still be refunded.
    bill->LoadBills();
    EXPECT_EQ(bill->Bills().RecordCount(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1")).toInt(), 2);
}

TEST_P(PrepayRefundTest, TheChecksHoldOnTheRecordRefunded) {
    const qint64 other = Collect("100");
    dm->MainConnection().Run(QStringLiteral("UPDATE VBL1 SET BCE01 = 99 WHERE VBL01 = %1").arg(other));
    const qint64 settled = Collect("100");
    dm->MainConnection().Run(QStringLiteral("UPDATE VBL1 SET VAK01 = 3 WHERE VBL01 = %1").arg(settled));
    bill->Rights().RefundOwnOnly = true;
    struct Case {
        qint64 deposit;
        const char* text;
    } cases[] = {
        {other, "当前操作员没有权限退其他操作员收取的预交款。"},
        {settled, "当前选择的预交款已经结账，不允许退费。"},
        {4242, "预交款记录[4242]不存在."},
    };
    for (const Case& c : cases) {
        TPrepayRefund refund(*bill);
        try {
            refund.Select(c.deposit);
            ADD_FAILURE() << c.text;
        } catch (const EQnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.text));
        }
    }
    bill->Rights().Refund = false;
    TPrepayRefund refund(*bill);
    EXPECT_THROW(refund.Select(Collect("50")), EQnError);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")).toInt(), 0);
}

// The save failed after the terminal gave the money back: the retry saves the refund and does not
// give the money back a second time.
TEST_P(PrepayRefundTest, ACardRefundIsMadeOnceOnTheTerminal) {
    const qint64 deposit = Collect("800", true);
    ASSERT_EQ(Pays(), 1);
    TPrepayRefund refund(*bill);
    refund.Select(deposit);
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    qndb::Connection& db = dm->MainConnection();
    db.Run(QStringLiteral("ALTER TABLE VBL1 RENAME COLUMN FAA01 TO FAA01_away"));
    EXPECT_ANY_THROW(refund.Run(&payment, nullptr, error));
    db.Run(QStringLiteral("ALTER TABLE VBL1 RENAME COLUMN FAA01_away TO FAA01"));
    EXPECT_EQ(Refunds(), 1);
    EXPECT_GT(bill->TerminalTransId, 0);
    ASSERT_TRUE(refund.Run(&payment, nullptr, error)) << error.toStdString();
    EXPECT_EQ(Refunds(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FAF07 FROM FAF1 WHERE FAF03 = 2")).toInt(), terminal::Booked);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL14 FROM VBL1 WHERE VBL05 = 1")).toString(),
              QStringLiteral("银行卡"));
}

TEST_P(PrepayRefundTest, WithTheCashSettingACardDepositIsGivenBackInCash) {
    const qint64 deposit = Collect("120", true);
    bill->Settings().RefundCardAsCash = true;
    TPrepayRefund refund(*bill);
    refund.Select(deposit);
    EXPECT_EQ(bill->Record().FieldByName(QStringLiteral("VBL15")).AsString(), QStringLiteral("01"));
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    ASSERT_TRUE(refund.Run(&payment, nullptr, error));
    EXPECT_EQ(Refunds(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL14 FROM VBL1 WHERE VBL05 = 1")).toString(),
              QStringLiteral("现金"));
}

// The terminal away: a card deposit is not refunded as if the card had been credited. Only the desk's
// setting gives it back in cash, and the cashier is told.
TEST_P(PrepayRefundTest, WithoutTheTerminalACardDepositIsRefundedOnlyInCashBySetting) {
    const qint64 deposit = Collect("200", true);
    TCommonPOS::Release();
    device->SetOnline(false);
    ASSERT_FALSE(TCommonPOS::Instance().Available());
    TTerminalPayment payment(TCommonPOS::Instance());
    QString error;
    TPrepayRefund card(*bill);
    card.Select(deposit, &payment);
    EXPECT_TRUE(card.Notice().isEmpty());
    try {
        card.Run(&payment, nullptr, error);
        ADD_FAILURE() << "refunded as a card without the terminal";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("设备不可以，打开或初始化失败。"));
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")).toInt(), 0);

    bill->Settings().RefundCardAsCash = true;
    TPrepayRefund cash(*bill);
    cash.Select(deposit, &payment);
    EXPECT_EQ(cash.Notice(), QStringLiteral("该预交款以银行卡收取，按设置退现金。"));
    ASSERT_TRUE(cash.Run(&payment, nullptr, error)) << error.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL14 FROM VBL1 WHERE VBL05 = 1")).toString(),
              QStringLiteral("现金"));
}

QN_DB_TEST_SUITE(PrepayRefundTest);

} // namespace
