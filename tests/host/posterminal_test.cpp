// The simulated bank-card terminal: payments approved, declined, timed out or answered without
// the answer arriving; answered with a transaction number of its own, by which a refund must name
// the original; a transaction it knows is answered again and never charged twice; a charge given
// back in full is said to be refunded; its record outlives the program.
#include "common/paramtext.h"
#include "host/api/qnref.h"
#include "host/services/devices/posterminal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qnhost;

namespace {

QString PayText(qint64 transId, const char* amount) {
    return QStringLiteral(
               "VAA01=1\r\nVAA07=1\r\nACF01=2\r\nTransAmount=%1\r\nMemo=\r\nBillNo=ZY01\r\nTransId=%2\r\n"
               "MaxMoney=%1\r\nYJK=0.00\r\nTransList=")
        .arg(QLatin1String(amount))
        .arg(transId);
}

QString RefundText(qint64 original, qint64 transId, const char* amount) {
    return QStringLiteral(
               "VAA01=1\r\nVAA07=1\r\nACF01=2\r\nFAF01=%1\r\nTransAmount=%2\r\nMemo=\r\nTransId=%3\r\n"
               "TransList=")
        .arg(original)
        .arg(QLatin1String(amount))
        .arg(transId);
}

struct Terminal {
    std::shared_ptr<PosDevice> device;
    QnRef<PosTerminal> client;

    explicit Terminal(const QString& ledger = QString())
        : device(std::make_shared<PosDevice>(ledger)), client(new PosTerminal(device)) {
        client->SelectDevice(PosDevice::DeviceName);
        bool opened = false;
        client->Open(opened);
    }
    int Run(int kind, QString& text) {
        int result = -1;
        client->Transaction(kind, text, result);
        return result;
    }
    QString Error() {
        QString text;
        client->GetLastError(text);
        return text;
    }
};

TEST(PosTerminal, OpensOnlyTheTerminalItHasAndWhileOnline) {
    Terminal t;
    int state = 0;
    t.client->State(state);
    EXPECT_EQ(state, 1);
    bool opened = true;
    t.client->SelectDevice(QStringLiteral("OtherPOS"));
    t.client->Open(opened);
    EXPECT_FALSE(opened);
    t.device->SetOnline(false);
    t.client->SelectDevice(PosDevice::DeviceName);
    t.client->Open(opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(t.Error(), QStringLiteral("终端未连接."));
}

TEST(PosTerminal, OutcomesOfAPayment) {
    struct Case {
        PosOutcome outcome;
        int result;
        const char* error;
        int stateAfterwards; // what asking the terminal finds
    } cases[] = {
        {PosOutcome::Approve, 1, "", 1},
        {PosOutcome::Decline, 0, "交易被拒绝：持卡人余额不足.", 0},
        {PosOutcome::TimeOut, 0, "终端响应超时.", 0},
        {PosOutcome::ApproveReplyLost, 0, "终端响应超时.", 1},
    };
    qint64 id = 100;
    for (const Case& c : cases) {
        Terminal t;
        t.device->Queue(c.outcome);
        QString text = PayText(++id, "120.50");
        EXPECT_EQ(t.Run(IQNPOSClient::Pay, text), c.result);
        EXPECT_EQ(t.Error(), QString::fromUtf8(c.error));
        if (c.result == 1) {
            const qn::TParamText reply(text);
            EXPECT_EQ(reply.Text(QStringLiteral("TransAmountOk")), QStringLiteral("120.50"));
            // The terminal's own number, not the merchant's.
            EXPECT_GT(reply.Text(QStringLiteral("TransId")).toLongLong(), 0);
            EXPECT_NE(reply.Text(QStringLiteral("TransId")).toLongLong(), id);
            EXPECT_FALSE(reply.Text(QStringLiteral("TransHISNo")).isEmpty());
        }
        QString query = QStringLiteral("TransId=%1").arg(id);
        ASSERT_EQ(t.Run(IQNPOSClient::Query, query), 1);
        EXPECT_EQ(qn::TParamText(query).Int(QStringLiteral("TransState")), c.stateAfterwards);
    }
}

TEST(PosTerminal, ATransactionItKnowsIsAnsweredAgainNotChargedTwice) {
    Terminal t;
    t.device->Queue(PosOutcome::ApproveReplyLost);
    QString first = PayText(7, "80");
    EXPECT_EQ(t.Run(IQNPOSClient::Pay, first), 0);
    // The retry gets the answer that was lost; the operator is not asked again.
    int asked = 0;
    t.device->Operator = [&](const PosRequest&) {
        ++asked;
        return PosOutcome::Approve;
    };
    QString retry = PayText(7, "80");
    EXPECT_EQ(t.Run(IQNPOSClient::Pay, retry), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(qn::TParamText(retry).Text(QStringLiteral("TransAmountOk")), QStringLiteral("80.00"));

    const qint64 number = qn::TParamText(retry).Text(QStringLiteral("TransId")).toLongLong();

    // Refunds name the original by the terminal's number: the merchant's is unknown to it.
    QString ours = RefundText(7, 8, "50");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, ours), 0);
    EXPECT_EQ(t.Error(), QStringLiteral("原交易[7]不存在."));
    // No more than was paid, and a refund retried is not paid out again.
    QString tooMuch = RefundText(number, 8, "80.01");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, tooMuch), 0);
    EXPECT_EQ(t.Error(), QStringLiteral("退款金额超过原交易可退金额."));
    QString refund = RefundText(number, 8, "50");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, refund), 1);
    QString again = RefundText(number, 8, "50");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, again), 1);
    QString rest = RefundText(number, 9, "30.01");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, rest), 0);
    QString unknown = RefundText(99, 10, "1");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, unknown), 0);
    EXPECT_EQ(t.Error(), QStringLiteral("原交易[99]不存在."));
    EXPECT_EQ(asked, 1); // the one refund made
    EXPECT_EQ(t.device->Requests().size(), 8);

    // Given back in full, the charge is said to be refunded when asked about.
    QString query = QStringLiteral("TransId=7");
    ASSERT_EQ(t.Run(IQNPOSClient::Query, query), 1);
    EXPECT_EQ(qn::TParamText(query).Int(QStringLiteral("TransState")), 1);
    QString last = RefundText(number, 11, "30");
    EXPECT_EQ(t.Run(IQNPOSClient::Refund, last), 1);
    query = QStringLiteral("TransId=7");
    ASSERT_EQ(t.Run(IQNPOSClient::Query, query), 1);
    EXPECT_EQ(qn::TParamText(query).Int(QStringLiteral("TransState")), 2);
    EXPECT_EQ(t.device->Held(), qn::Money());
}

TEST(PosTerminal, ItsRecordOutlivesTheProgram) {
    QTemporaryDir dir;
    const QString ledger = dir.filePath(QStringLiteral("pos.json"));
    {
        Terminal t(ledger);
        QString text = PayText(41, "12.3456");
        ASSERT_EQ(t.Run(IQNPOSClient::Pay, text), 1);
    }
    Terminal later(ledger);
    QString query = QStringLiteral("TransId=41");
    ASSERT_EQ(later.Run(IQNPOSClient::Query, query), 1);
    const qn::TParamText reply(query);
    EXPECT_EQ(reply.Int(QStringLiteral("TransState")), 1);
    EXPECT_EQ(reply.Text(QStringLiteral("TransAmountOk")), QStringLiteral("12.35"));
}

} // namespace
