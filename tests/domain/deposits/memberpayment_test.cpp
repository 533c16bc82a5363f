// Deposits paid by member card: the request texts (golden files), the patient found from his card,
// a deposit paid from the patient's own member account and one paid from other members' accounts,
// a balance too small refused before anything is spent, and a spend the card service made without
// its answer arriving booked once when it is asked again.
#include "database/seed/demomembers.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/devices/memberdesk.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/commoncardpos.h"
#include "package/features/deposits/membercard.h"
#include "package/features/deposits/memberpayment.h"
#include "package/features/deposits/payforanother.h"
#include "package/features/deposits/prepaybill.h"
#include "tests/domain/deposits/depositfixture.h"
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

qn::Money M(const char* text) {
    return qn::Money::Parse(QString::fromLatin1(text)).value();
}

TEST(CommonCardPOS, TheSpendRequestHasTwoDecimalMoneyAndAHexMemo) {
    ExpectGolden(QStringLiteral("member/consume_request.txt"),
                 CommonCardPOS::ConsumeRequest(2, 2, 2, M("1234.5"), QStringLiteral("住院预交款收取"),
                                               QStringLiteral("2"), 17, M("1234.5")));
    qn::Money amount;
    qint64 id = 0;
    QString text;
    // A reply without a confirmed amount confirms 0; an odd last digit of the text is ignored.
    CommonCardPOS::ReadReply(QStringLiteral("TransId=660000001\r\nTransHISNo=4859313"), amount, id, text);
    EXPECT_EQ(amount, qn::Money());
    EXPECT_EQ(id, 660000001);
    EXPECT_EQ(text, QStringLiteral("HY1"));
}

class MemberDeskTest : public DepositDeskTest {
protected:
    void SetUp() override {
        DepositDeskTest::SetUp();
        // Patient 2 (stay 2) holds VIP0001 with 1200, patient 7 VIP0002 with 800.
        ASSERT_TRUE(qndb::SeedDemoMembers(dm->MainConnection()));
        members = std::make_shared<qnhost::MemberDesk>();
        reader = QnRef<qnhost::IdCardService>(new qnhost::IdCardService(QString(), members));
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(static_cast<IQNIDCard*>(reader.get())))));
    }
    std::unique_ptr<TPrepayBill> Bill(int stay) {
        auto bill = std::make_unique<TPrepayBill>();
        bill->Create(QNUserInfo::EmpId(), false);
        bill->ApplyParams(TPrepayBillParams::FromText(QStringLiteral("VAA01=%1\r\nVAA07=%1").arg(stay)));
        bill->LoadForMode();
        return bill;
    }
    TBillEntry Entry(TPrepayBill& bill, const char* amount, const QString& method) {
        return {QString(), bill.PatientName(), QString::fromLatin1(amount), method};
    }
    qint64 Account(int patient) {
        return Scalar(QStringLiteral("SELECT VBU01 FROM VBU1 WHERE VAA01 = ?"), {patient}).toLongLong();
    }
    qn::Money Balance(int patient) {
        return Scalar(QStringLiteral("SELECT VBU14 FROM VBU1 WHERE VAA01 = ?"), {patient}).value<qn::Money>();
    }
    int Consumes() const {
        int n = 0;
        for (const QString& r : members->Requests())
            n += r.contains(QLatin1String("MaxMoney=")) ? 1 : 0;
        return n;
    }
    // The bill's member card step and the save, as OK runs them.
    bool PayByCard(TPrepayBill& bill, const char* amount, QString& error) {
        TMemberPayment payment;
        const TBillEntry entry = Entry(bill, amount, bill.Methods().MemberCard);
        if (!bill.CheckMemberCardPay(payment, entry, error))
            return false;
        bill.Save(entry);
        return true;
    }

    std::shared_ptr<qnhost::MemberDesk> members;
    QnRef<qnhost::IdCardService> reader;
};

// A card service without the member consumption extension: the spend fails with its text before
// anything is recorded or held on the account.
TEST_P(MemberDeskTest, AServiceWithoutTheExtensionAsksForAnUpgrade) {
    state.Providers.insert(QStringLiteral("IQNIDCard"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(
                               QnRef<IQNUnknown>(static_cast<IQNIDCard*>(new qnhost::IdCardService)))));
    QString text = QStringLiteral("TransId=1");
    QString error;
    EXPECT_FALSE(CommonCardPOS::MemberCardExecute(QnRef<IQNIDCard>(), 1, text, 9, &error));
    EXPECT_EQ(error, QStringLiteral("读卡设备[CustomerCard]没有配置。"));
    QnRef<IQNIDCard> plain(new qnhost::IdCardService);
    EXPECT_FALSE(CommonCardPOS::MemberCardExecute(plain, 1, text, 9, &error));
    EXPECT_EQ(error, QStringLiteral("请升级会员消费接口."));
    auto bill = Bill(2);
    EXPECT_FALSE(PayByCard(*bill, "100", error));
    EXPECT_EQ(Balance(2), M("1200"));
    EXPECT_EQ(error, QStringLiteral("读卡设备[CustomerCard]没有配置。"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBT1")).toInt(), 0);
}

TEST_P(MemberDeskTest, TheStayAccountRowShowsTheMemberAccount) {
    auto bill = Bill(2);
    EXPECT_EQ(bill->Account().FieldByName(QStringLiteral("VBU01")).AsLargeInt(), Account(2));
    EXPECT_EQ(bill->Account().FieldByName(QStringLiteral("VBU14")).AsMoney(), M("1200"));
    EXPECT_EQ(bill->Methods().MemberCard, QStringLiteral("会员卡"));
    EXPECT_EQ(bill->Methods().PayForAnother, QStringLiteral("会员卡代付"));
    EXPECT_TRUE(bill->Methods().Offered().contains(QStringLiteral("会员卡")));
}

// The card's patient and his stay in hospital; a member without one is told so; no card, nothing.
TEST_P(MemberDeskTest, ThePatientIsFoundFromHisMemberCard) {
    struct Case {
        int patient; // -1: no card
        int stay;
        const char* message;
    } cases[] = {{2, 2, ""}, {7, 0, "当前病人没有入院记录。"}, {-1, 0, ""}, {0, 0, ""}};
    for (const Case& c : cases) {
        if (c.patient >= 0) {
            IQNIDCardInfo card;
            card.CardNo = QStringLiteral("VIP0001");
            card.PatientId = c.patient;
            reader->QueueCard(card);
        } else {
            reader->SetMemberCardSource([] { return std::optional<IQNIDCardInfo>(); });
        }
        QString message;
        const std::optional<TMemberStay> found = FindPatientByMemberCard(message);
        EXPECT_EQ(found ? found->VisitId : 0, c.stay) << c.patient;
        EXPECT_EQ(message, QString::fromUtf8(c.message)) << c.patient;
    }
}

// A deposit paid from the patient's own member account: the service is sent the spend recorded
// before, the deposit books it, the account pays exactly that.
TEST_P(MemberDeskTest, ADepositIsPaidFromTheMemberAccount) {
    auto bill = Bill(2);
    QString error;
    ASSERT_TRUE(PayByCard(*bill, "300.5", error)) << error.toStdString();
    ASSERT_EQ(members->Requests().size(), 1);
    const qint64 spend = Scalar(QStringLiteral("SELECT MAX(VBT01) FROM VBT1")).toLongLong();
    EXPECT_EQ(members->Requests().first(),
              CommonCardPOS::ConsumeRequest(2, 2, 2, M("300.5"), QStringLiteral("住院预交款收取"),
                                            QStringLiteral("2"), spend, M("300.5")));
    const TMemberSpend made = TMemberPayment::Read(spend);
    EXPECT_EQ(made.State, member::Booked);
    EXPECT_EQ(made.DepositId, bill->SavedBillId);
    EXPECT_EQ(bill->MemberSpendId, 0);
    EXPECT_EQ(Balance(2), M("899.5"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT VBL13 FROM VBL1 WHERE VBL01 = ?"), {bill->SavedBillId})
                  .value<qn::Money>(),
              M("300.5"));
}

// Balances and refusals: each refused before the service is asked, or given back when it refuses.
TEST_P(MemberDeskTest, BalanceRulesAreCheckedBeforeAnythingIsSpent) {
    struct Case {
        int stay;
        const char* amount;
        std::optional<qnhost::MemberOutcome> outcome;
        int consumes; // requests the service received
        const char* error;
        const char* balance; // patient 2's afterwards
    } cases[] = {
        {2, "1200.01", std::nullopt, 0, "不足", "1200"},
        {1, "10", std::nullopt, 0, "病人没有会员账户，不能使用会员卡支付.", "1200"},
        {2, "100", qnhost::MemberOutcome::Refuse, 1, "会员卡消费被拒绝：密码错误.", "1200"},
        {2, "100", qnhost::MemberOutcome::NoAnswer, 1, "会员消费接口响应超时.", "1200"},
        {2, "1200", qnhost::MemberOutcome::Confirm, 1, "", "0"},
    };
    for (const Case& c : cases) {
        auto bill = Bill(c.stay);
        if (c.outcome)
            members->Queue(*c.outcome);
        const int before = Consumes();
        QString error;
        const bool ok = PayByCard(*bill, c.amount, error);
        EXPECT_EQ(ok, QString::fromUtf8(c.error).isEmpty()) << c.amount;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_EQ(Consumes() - before, c.consumes) << c.amount;
        EXPECT_EQ(Balance(2), M(c.balance)) << c.amount;
        EXPECT_EQ(bill->MemberSpendId, 0) << c.amount;
    }
}

// The service made the spend and was cut off before answering: the spend stays recorded with its
// money held; while the service cannot be asked nothing more is spent; asked again (from this bill
// or another one of the stay) it is booked once, and the service made it once.
TEST_P(MemberDeskTest, ASpendWhoseAnswerWasLostIsBookedOnceOnRetry) {
    auto bill = Bill(2);
    members->Queue(qnhost::MemberOutcome::ConfirmAndGoOffline);
    QString error;
    EXPECT_FALSE(PayByCard(*bill, "500", error));
    const qint64 spend = bill->MemberSpendId;
    ASSERT_GT(spend, 0);
    EXPECT_EQ(TMemberPayment::Read(spend).State, member::Sent);
    EXPECT_EQ(Balance(2), M("700"));
    EXPECT_FALSE(PayByCard(*bill, "500", error));
    EXPECT_TRUE(error.contains(QStringLiteral("结果未知"))) << error.toStdString();
    EXPECT_EQ(Consumes(), 1);

    members->SetOnline(true);
    auto other = Bill(2); // the first window closed: another bill of the stay takes the spend up
    EXPECT_FALSE(PayByCard(*other, "400", error));
    EXPECT_TRUE(error.contains(QStringLiteral("500.00"))) << error.toStdString();
    ASSERT_TRUE(PayByCard(*other, "500", error)) << error.toStdString();
    EXPECT_EQ(Consumes(), 1);
    EXPECT_EQ(TMemberPayment::Read(spend).State, member::Booked);
    EXPECT_EQ(members->Spent(), M("500"));
    EXPECT_EQ(Balance(2), M("700"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VAA07 = 2")).toInt(), 1);
    // The first bill still names the spend: its save is refused, nothing is booked twice.
    bill->MemberSpendId = spend;
    EXPECT_THROW(bill->Save(Entry(*bill, "500", bill->Methods().MemberCard)), std::exception);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VAA07 = 2")).toInt(), 1);
}

// The pay-for-another document as the service is sent it, and its reply read back.
TEST_P(MemberDeskTest, ThePayForAnotherDocumentHasItsShape) {
    TPayForAnother pay;
    const QString reply =
        QStringLiteral(
            "<Trans CardPayMode=\"2\" VAA01=\"1\" VAA07=\"1\" ACF01=\"2\" VAA03=\"1\" Money=\"900.5\" "
            "MaxMoney=\"900.5\"><Ie VBU01=\"%1\" VCB04=\"VIP0001\" VAA05=\"陈志明\" Money=\"200.5\" "
            "VBU14=\"1200\" VBU15=\"0\" VBU30=\"x\" VBU07=\"0\"/><Ie VBU01=\"%2\" VCB04=\"VIP0002\" "
            "VAA05=\"黄国强\" Money=\"700\" VBU14=\"800\" VBU15=\"0\" VBU30=\"0\" VBU07=\"0\"/></Trans>")
            .arg(Account(2))
            .arg(Account(7));
    EXPECT_EQ(pay.ApplyReply(reply, QStringLiteral("会员卡代付")), M("900.5"));
    ASSERT_EQ(pay.Table().RecordCount(), 2);
    EXPECT_EQ(pay.Total(), M("900.5"));
    pay.Table().First();
    EXPECT_EQ(pay.Table().FieldByName(QStringLiteral("VBU30")).AsMoney(), qn::Money()); // "x" counts as 0
    EXPECT_EQ(pay.Table().FieldByName(QStringLiteral("VBL15")).AsString(), QStringLiteral("05"));
    // The demo accounts are the first two drawn (1 and 2) on every backend.
    ExpectGolden(QStringLiteral("member/payforanother_request.xml"),
                 pay.Request(1, 1, QStringLiteral("1"), M("900.5")));
    // A reply without "Trans" sets the amount to 0 and keeps the rows.
    EXPECT_EQ(pay.ApplyReply(QStringLiteral("<Other/>"), QStringLiteral("会员卡代付")), qn::Money());
    EXPECT_EQ(pay.Table().RecordCount(), 2);
}

// A deposit of patient 1 paid from the accounts of patients 2 and 7: the service names the paying
// accounts, the save takes each share; a share beyond its balance takes nothing from anyone.
TEST_P(MemberDeskTest, ADepositIsPaidFromOtherMembersAccounts) {
    const QString shares = QStringLiteral(
        "<Trans CardPayMode=\"2\" Money=\"%3\"><Ie VBU01=\"%1\" VCB04=\"VIP0001\" Money=\"200\"/>"
        "<Ie VBU01=\"%2\" VCB04=\"VIP0002\" Money=\"%4\"/></Trans>");
    auto bill = Bill(1);
    const QString method = bill->Methods().PayForAnother;
    EXPECT_TRUE(bill->Validate(Entry(*bill, "1000", method)).has_value()); // no paying accounts yet
    members->QueueReply(
        shares.arg(Account(2)).arg(Account(7)).arg(QStringLiteral("1000.01"), QStringLiteral("800.01")));
    qn::Money amount = M("1000");
    QString error;
    ASSERT_TRUE(bill->PayForAnother().Ask(1, 1, bill->InpatientNumber(), amount, method, error))
        << error.toStdString();
    EXPECT_EQ(amount, M("1000.01"));
    EXPECT_FALSE(bill->Validate(Entry(*bill, "1000.01", method)).has_value());
    try {
        bill->Save(Entry(*bill, "1000.01", method));
        ADD_FAILURE() << "saved beyond the balance";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("不足"))) << e.what();
    }
    EXPECT_EQ(Balance(2), M("1200"));
    EXPECT_EQ(Balance(7), M("800"));

    members->QueueReply(
        shares.arg(Account(2)).arg(Account(7)).arg(QStringLiteral("1000"), QStringLiteral("800")));
    amount = M("1000");
    ASSERT_TRUE(bill->PayForAnother().Ask(1, 1, bill->InpatientNumber(), amount, method, error));
    const qint64 deposit = bill->Save(Entry(*bill, "1000", method));
    EXPECT_GT(deposit, 0);
    EXPECT_EQ(Balance(2), M("1000"));
    EXPECT_EQ(Balance(7), M("0"));
    EXPECT_FALSE(bill->PayForAnother().HasRows());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBV1 WHERE VBL01 = ?"), {deposit}).toInt(), 2);
    // A cancelled reading of the cards changes nothing.
    members->QueueReply(QString());
    EXPECT_FALSE(bill->PayForAnother().Ask(1, 1, bill->InpatientNumber(), amount, method, error));
    EXPECT_EQ(error, QStringLiteral("操作员取消了代付."));
}

QN_DB_TEST_SUITE(MemberDeskTest);

} // namespace
