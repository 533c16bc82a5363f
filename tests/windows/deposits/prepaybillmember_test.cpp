// The deposit bill's member card commands through function 30401: the patient read from his
// member card and his deposit paid from his member account; a deposit paid by two other members
// ("代"); and the buttons shown as the methods and the desk's settings say.

#include "database/seed/demomembers.h"
#include "host/services/devices/idcardservice.h"
#include "host/services/devices/memberdesk.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/plugin/casepackage.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixture with RateMode "1" in the user values and the demo members seeded; an IdCardService over
// a MemberDesk is the IQNIDCard provider, so tests queue cards on `reader` and read replies and
// requests on `members`.
class PrepayBillMemberTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        state.UserValues.insert(QStringLiteral("RateMode"), QStringLiteral("1"));
        // A failed seed ends the test in SetUp.
        ASSERT_TRUE(qndb::SeedDemoMembers(dm->MainConnection()));
        members = std::make_shared<qnhost::MemberDesk>();
        reader = QnRef<qnhost::IdCardService>(new qnhost::IdCardService(QString(), members));
        // The service is converted to its IQNIDCard base before being wrapped as IQNUnknown for
        // the provider.
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(static_cast<IQNIDCard*>(reader.get())))));
    }
    void WhenShown(std::function<void(Tfrm_QNpatient_VALYj_Edit&)> steps) {
        // The 0 ms single shot runs the steps once the bill window opened by Execute is shown; a
        // bill left open gets Yes queued for the closing box and is cancelled.
        QTimer::singleShot(0, [this, steps] {
            auto* window = qobject_cast<Tfrm_QNpatient_VALYj_Edit*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNpatient_VALYj_Edit")));
            if (!window)
                return;
            steps(*window);
            if (window->isVisible()) {
                AnswerNextBox(qn::mrYes, texts);
                window->SetModalResult(qn::mrCancel);
            }
        });
    }
    // The member account balance, VBU14 of the patient's VBU1 row.
    qn::Money Balance(int patient) {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT VBU14 FROM VBU1 WHERE VAA01 = ?"), {patient})
            .Value(0, 0)
            .value<qn::Money>();
    }

    std::shared_ptr<qnhost::MemberDesk> members;
    QnRef<qnhost::IdCardService> reader;
};

TEST_P(PrepayBillMemberTest, ThePatientOfTheCardPaysFromHisMemberAccount) {
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        EXPECT_TRUE(window.MemberButton()->isVisibleTo(&window));
        EXPECT_FALSE(window.PayForAnotherButton()->isVisibleTo(&window));
        IQNIDCardInfo card;
        card.CardNo = QStringLiteral("VIP0001");
        card.PatientId = 2;
        // The next ReadMemberCard returns this card; its PatientId 2 moves the bill to patient 2
        // even though Execute opened stay 1.
        reader->QueueCard(card);
        window.ReadMemberCard();
        EXPECT_EQ(window.NameEdit()->text(), QStringLiteral("陈志明"));
        EXPECT_EQ(window.Bill().VisitId, 2);
        window.MethodBox()->setCurrentText(QStringLiteral("会员卡"));
        window.AmountEdit()->setText(QStringLiteral("1300"));
        // 1300 is refused with a text containing "不足"; 300 then succeeds, and the balance left is
        // 900, so the account held 1200 before.
        AnswerNextBox(qn::mrOk, texts); // beyond the balance
        EXPECT_FALSE(window.Confirm());
        window.AmountEdit()->setText(QStringLiteral("300"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("不足"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("操作成功."));
    EXPECT_EQ(Balance(2), qn::Money::FromInteger(900));
    // One request reached the member desk: the refused 1300 was stopped before any request was
    // sent.
    EXPECT_EQ(members->Requests().size(), 1);
}

TEST_P(PrepayBillMemberTest, TwoMembersPayForThePatient) {
    WhenShown([&](Tfrm_QNpatient_VALYj_Edit& window) {
        window.MethodBox()->setCurrentText(QStringLiteral("会员卡代付"));
        EXPECT_TRUE(window.PayForAnotherButton()->isVisibleTo(&window));
        // With the amount cleared, the first PayForAnother only shows "请输入代付金额！", answered OK.
        window.AmountEdit()->clear();
        AnswerNextBox(qn::mrOk, texts);
        window.PayForAnother();
        window.AmountEdit()->setText(QStringLiteral("500"));
        // The reply splits 450 as 150 from VBU01 1 and 300 from VBU01 2; the bill takes 450 as its
        // amount instead of the 500 typed.
        members->QueueReply(
            QStringLiteral("<Trans CardPayMode=\"2\" Money=\"450\"><Ie VBU01=\"1\" VCB04=\"VIP0001\" "
                           "Money=\"150\"/><Ie VBU01=\"2\" VCB04=\"VIP0002\" Money=\"300\"/></Trans>"));
        window.PayForAnother();
        EXPECT_EQ(window.AmountEdit()->text(), QStringLiteral("450"));
        AnswerNextBox(qn::mrOk, texts);
        EXPECT_TRUE(window.Confirm());
    });
    QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
    Execute(30401, 0, data);
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("请输入代付金额！"));
    EXPECT_EQ(texts[1], QStringLiteral("操作成功."));
    // Patients 2 and 7 end at 1050 and 500 after the two members' parts are taken.
    EXPECT_EQ(Balance(2), qn::Money::FromInteger(1050));
    EXPECT_EQ(Balance(7), qn::Money::FromInteger(500));
}

QN_DB_TEST_SUITE(PrepayBillMemberTest);

} // namespace
