// Deposits paid on the bank-card terminal: the request texts, and a card charged once whatever
// the terminal answers or fails to answer: approved, declined, timed out, answered without the
// answer arriving, asked about later, given back when the deposit was never booked.
#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/terminalpayment.h"
#include "tests/domain/deposits/depositfixture.h"

namespace {

TEST(CommonPOS, RequestsCarryTwoDecimalMoneyAndAHexMemo) {
    EXPECT_EQ(TCommonPOS::PayRequest(5, 12, 2, qn::Money::Parse(QStringLiteral("1234.5")).value(),
                                     QStringLiteral("住院"), QStringLiteral("ZY0001"), 0,
                                     qn::Money::FromInteger(2000), qn::Money(), QString()),
              QStringLiteral("VAA01=5\r\nVAA07=12\r\nACF01=2\r\nTransAmount=1234.50\r\nMemo=E4BD8FE999A2\r\n"
                             "BillNo=ZY0001\r\nTransId=0\r\nMaxMoney=2000.00\r\nYJK=0.00\r\nTransList="));
    EXPECT_EQ(TCommonPOS::RefundRequest(5, 12, 2, 77, qn::Money::Parse(QStringLiteral("0.005")).value(),
                                        QString(), 78, QStringLiteral("x")),
              QStringLiteral("VAA01=5\r\nVAA07=12\r\nACF01=2\r\nFAF01=77\r\nTransAmount=0.01\r\nMemo=\r\n"
                             "TransId=78\r\nTransList=x"));
}

class TerminalPaymentTest : public DepositDeskTest {
protected:
    bool Charge(const char* amount, qint64& transId, QString& error, qn::Money* confirmed = nullptr) {
        qn::Money money = qn::Money::Parse(QString::fromLatin1(amount)).value();
        TTerminalPayment payment(TCommonPOS::Instance());
        const bool ok =
            payment.Charge(1, 1, QStringLiteral("ZY000001"), QStringLiteral("银行卡"), money, transId, error);
        if (confirmed)
            *confirmed = money;
        return ok;
    }
};

TEST_P(TerminalPaymentTest, OutcomesAreRecordedAndAChargeIsNeverRepeated) {
    struct Case {
        qnhost::PosOutcome outcome;
        bool ok;
        int state;
        const char* error;
    } cases[] = {
        {qnhost::PosOutcome::Approve, true, terminal::Charged, ""},
        {qnhost::PosOutcome::ApproveReplyLost, true, terminal::Charged, ""},
        {qnhost::PosOutcome::Decline, false, terminal::Failed, "交易被拒绝：持卡人余额不足."},
        {qnhost::PosOutcome::TimeOut, false, terminal::Failed, "终端响应超时."},
    };
    for (const Case& c : cases) {
        device->Queue(c.outcome);
        qint64 transId = 0;
        QString error;
        qn::Money confirmed;
        const int pays = Pays();
        EXPECT_EQ(Charge("300.5", transId, error, &confirmed), c.ok);
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_EQ(Pays(), pays + 1);
        // A failed transaction is closed: the bill holds none, the next try is a new one.
        EXPECT_EQ(transId == 0, !c.ok);
        const qint64 made = Scalar(QStringLiteral("SELECT MAX(FAF01) FROM FAF1")).toLongLong();
        const TTerminalTransaction t = TTerminalPayment::Read(made);
        EXPECT_EQ(t.State, c.state);
        EXPECT_EQ(t.Requested, qn::Money::Parse(QStringLiteral("300.5")).value());
        EXPECT_EQ(confirmed, c.ok ? t.Requested : qn::Money());
        // Charging the same deposit again (its save failed, say) asks the terminal for nothing.
        if (c.ok) {
            qint64 again = transId;
            EXPECT_TRUE(Charge("300.5", again, error, &confirmed));
            EXPECT_EQ(again, transId);
            EXPECT_EQ(Pays(), pays + 1);
            EXPECT_EQ(confirmed, t.Requested);
        }
    }
}

// The terminal could not be reached: the answer is unknown and the transaction stays "sent". It
// is asked about before anything is charged again; while it cannot be asked, nothing is charged.
TEST_P(TerminalPaymentTest, ATransactionWithoutAnswerIsAskedAboutFirst) {
    TCommonPOS::Instance();
    device->SetOnline(false);
    qint64 transId = 0;
    QString error;
    EXPECT_FALSE(Charge("80", transId, error));
    EXPECT_EQ(error, QStringLiteral("终端未连接."));
    ASSERT_GT(transId, 0);
    EXPECT_EQ(TTerminalPayment::Read(transId).State, terminal::Sent);
    const qint64 unknown = transId;
    EXPECT_FALSE(Charge("80", transId, error));
    EXPECT_EQ(transId, unknown);
    EXPECT_EQ(Pays(), 1);

    TMemTable pending;
    TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
    EXPECT_EQ(pending.RecordCount(), 1);

    // Back online: the terminal says it took nothing, so the card is charged now, once.
    device->SetOnline(true);
    qn::Money confirmed;
    EXPECT_TRUE(Charge("80", transId, error, &confirmed)) << error.toStdString();
    EXPECT_NE(transId, unknown);
    EXPECT_EQ(TTerminalPayment::Read(unknown).State, terminal::Failed);
    EXPECT_EQ(confirmed, qn::Money::FromInteger(80));
    EXPECT_EQ(Pays(), 2);
}

// The program stopped after the terminal took the money and before the answer was recorded: the
// next attempt finds the charge on the terminal and does not charge again.
TEST_P(TerminalPaymentTest, AChargeTheProgramNeverHeardOfIsFoundOnTheTerminal) {
    std::unique_ptr<qndb::Query> begin = dm->NewQuery(true);
    begin->SetSql(QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, "
                                 ":VAA07, :BBP02, :FAF05, :BCE01, :BCE03"));
    qndb::Params& p = begin->Parameters();
    p.ByName(QStringLiteral("FAF03")).SetInteger(1);
    p.ByName(QStringLiteral("FAF01A")).SetInteger(0);
    p.ByName(QStringLiteral("VAA01")).SetInteger(1);
    p.ByName(QStringLiteral("VAA07")).SetInteger(1);
    p.ByName(QStringLiteral("BBP02")).SetText(QStringLiteral("银行卡"));
    p.ByName(QStringLiteral("FAF05")).SetMoney(qn::Money::FromInteger(66));
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("王芳"));
    dm->ExecQuery(*begin, false, 0, QString(), false, true, false);
    qint64 transId = p.ByName(QStringLiteral("FAF01")).value.toLongLong();
    QString text = TCommonPOS::PayRequest(1, 1, 2, qn::Money::FromInteger(66), QString(), QString(), transId,
                                          qn::Money::FromInteger(66), qn::Money(), QString());
    QString error;
    ASSERT_EQ(device->Run(IQNPOSClient::Pay, text, error), 1);

    const qint64 known = transId;
    qn::Money confirmed;
    EXPECT_TRUE(Charge("66", transId, error, &confirmed)) << error.toStdString();
    EXPECT_EQ(transId, known);
    EXPECT_EQ(confirmed, qn::Money::FromInteger(66));
    EXPECT_EQ(Pays(), 1);
    EXPECT_EQ(TTerminalPayment::Read(transId).State, terminal::Charged);
}

TEST_P(TerminalPaymentTest, AChargeNeverBookedIsGivenBackOnce) {
    qint64 transId = 0;
    QString error;
    ASSERT_TRUE(Charge("120", transId, error));
    TTerminalPayment payment(TCommonPOS::Instance());
    EXPECT_TRUE(payment.Settle(transId, error)) << error.toStdString();
    EXPECT_EQ(TTerminalPayment::Read(transId).State, terminal::Settled);
    // Given back already: a second give-back asks the terminal for nothing more.
    EXPECT_TRUE(payment.Settle(transId, error));
    EXPECT_EQ(Refunds(), 1);
    // The terminal's own number of the charge is kept, and the refund named the charge by it.
    const QString number = TTerminalPayment::Read(transId).TerminalId;
    EXPECT_FALSE(number.isEmpty());
    EXPECT_NE(number.toLongLong(), transId);
    EXPECT_EQ(device->Requests().filter(QStringLiteral("FAF01=") + number + QStringLiteral("\r\n")).size(),
              1);
    TMemTable pending;
    TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
    EXPECT_EQ(pending.RecordCount(), 0);
}

QN_DB_TEST_SUITE(TerminalPaymentTest);

} // namespace
