// The simulated member consumption service: offered only by a card service that has it, a spend
// made once by the id the package recorded whatever is sent again, asked about afterwards, and the
// pay-for-another document answered in its own shape.
#include "host/api/qnref.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/devices/memberdesk.h"

#include <gtest/gtest.h>

namespace {

// Builds the CRLF-separated key=value request; %1 fills both TransAmount and MaxMoney. TransId is
// what the desk uses to recognise a spend sent again, so Spend(1, "10") and a later Spend(1, "10")
// name the same spend.
QString Spend(qint64 transId, const char* amount) {
    return QStringLiteral(
               "VAA01=2\r\nVAA07=2\r\nACF01=2\r\nTransAmount=%1\r\nMemo=\r\nBillNo=2\r\nTransId=%2\r\n"
               "MaxMoney=%1")
        .arg(QString::fromLatin1(amount))
        .arg(transId);
}

TEST(MemberDesk, OnlyAServiceWithTheDeskOffersTheExtension) {
    QnRef<qnhost::IdCardService> plain(new qnhost::IdCardService);
    // An IdCardService built without a desk offers no IQNMemberConsume through As, and it refuses
    // to open the CustomerCard reader.
    EXPECT_FALSE(QnRef<IQNIDCard>(plain).As<IQNMemberConsume>());
    EXPECT_EQ(plain->Open(QStringLiteral("CustomerCard")), qn::QN_FAIL);

    auto desk = std::make_shared<qnhost::MemberDesk>();
    // The desk is shared, so the test could still queue outcomes on it or inspect it through the
    // pointer.
    QnRef<qnhost::IdCardService> service(new qnhost::IdCardService(QString(), desk));
    QnRef<IQNMemberConsume> consume = QnRef<IQNIDCard>(service).As<IQNMemberConsume>();
    ASSERT_TRUE(consume);
    QString text = Spend(1, "10");
    int result = 0;
    consume->Execute(1, text, result);
    EXPECT_EQ(result, 0); // the reader is not open
    ASSERT_EQ(service->Open(QStringLiteral("CustomerCard")), qn::QN_OK);
    // Sets the app mode that the next Execute runs under; the next test passes the same mode, 9,
    // straight to Run.
    EXPECT_EQ(consume->SetOption(QStringLiteral(".AppMode=9")), qn::QN_OK);
    consume->Execute(1, text, result);
    EXPECT_EQ(result, 1);
    // The reply replaces text: the amount comes back with two decimals (10 becomes 10.00), and
    // TransId is the desk's own number rather than the 1 that was sent.
    EXPECT_TRUE(text.startsWith(QStringLiteral("TransAmountOk=10.00\r\nTransId=660000001")))
        << text.toStdString();
}

TEST(MemberDesk, ASpendIsMadeOnceAndCanBeAskedAbout) {
    qnhost::MemberDesk desk;
    // result is what Run answers, while made is whether the spend really happened, as a later
    // query shows. For ConfirmReplyLost these differ: result is 0 but made is true.
    struct Case {
        qnhost::MemberOutcome outcome;
        int result;
        bool made;
        const char* error;
    } cases[] = {
        {qnhost::MemberOutcome::Confirm, 1, true, ""},
        {qnhost::MemberOutcome::Refuse, 0, false, "会员卡消费被拒绝：密码错误."},
        {qnhost::MemberOutcome::NoAnswer, 0, false, "会员消费接口响应超时."},
        {qnhost::MemberOutcome::ConfirmReplyLost, 0, true, "会员消费接口响应超时."},
        {qnhost::MemberOutcome::ConfirmAndGoOffline, 0, true, "会员消费接口响应超时."},
    };
    // Each case gets its own id from 1 to 5, so the query and the resend reach only that case's
    // spend.
    qint64 id = 0;
    for (const Case& c : cases) {
        // Set online before each case, and again after the run, because an outcome such as
        // ConfirmAndGoOffline leaves the desk offline and the query must still be answered.
        desk.SetOnline(true);
        desk.Queue(c.outcome);
        QString text = Spend(++id, "25.5");
        QString error;
        EXPECT_EQ(desk.Run(1, 9, text, error), c.result) << id;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << id;
        desk.SetOnline(true);
        QString asked = QStringLiteral("TransId=%1").arg(id);
        // Kind 3 is a query. It answers 1 even for a spend that was never made, and its reply
        // starts with TransState=1 only when the spend was made.
        ASSERT_EQ(desk.Run(3, 9, asked, error), 1);
        EXPECT_EQ(asked.startsWith(QStringLiteral("TransState=1")), c.made) << asked.toStdString();
        // Sent again, a spend made is answered as before and not made twice.
        text = Spend(id, "25.5");
        if (c.made) {
            // No outcome is queued for the resend: a spend already made is answered from the
            // record, with the original 25.50.
            EXPECT_EQ(desk.Run(1, 9, text, error), 1);
            EXPECT_TRUE(text.contains(QStringLiteral("TransAmountOk=25.50")));
        }
    }
    // Only the spends actually made count: Confirm, ConfirmReplyLost and ConfirmAndGoOffline give
    // 3 × 25.5 = 76.5, and the resends add nothing.
    EXPECT_EQ(desk.Spent(), qn::Money::Parse(QStringLiteral("76.5")).value());
}

TEST(MemberDesk, PayingForAnotherAnswersTheDocumentsShape) {
    qnhost::MemberDesk desk;
    QString text =
        QStringLiteral("<Trans CardPayMode=\"2\" VAA01=\"1\" Money=\"0\"><Ie VBU01=\"1\" Money=\"200\"/>"
                       "<Ie VBU01=\"2\" Money=\"50.5\"/></Trans>");
    QString error;
    ASSERT_EQ(desk.Run(1, 2, text, error), 1);
    // The reply's Money is the sum of the Ie amounts, 200 + 50.5 = 250.5; the outer Money of 0 is
    // not used.
    EXPECT_TRUE(text.contains(QStringLiteral("Money=\"250.5\""))) << text.toStdString();
    // An empty queued reply makes the next Run fail with the operator's cancel; text here already
    // holds the previous reply.
    desk.QueueReply(QString());
    EXPECT_EQ(desk.Run(1, 2, text, error), 0);
    EXPECT_EQ(error, QStringLiteral("操作员取消了代付."));
}

} // namespace
