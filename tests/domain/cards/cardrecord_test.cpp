// The card dialog's record against the demo hospital on each backend: how issue, return and view
// start, the fee following the way of issue, the checks of "确定" in order, a card issued and taken
// back by its record (not its number), and a swiped card.
#include "package/features/cards/cardrecord.h"
#include "package/features/cards/cardswipe.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"
#include "tests/support/fakeidcard.h"

namespace {

using namespace cardfield;

const int kProgram = 104001;

class CardRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
    }
    qndb::RowSet Cards() {
        return dm->MainConnection().Run(
            QStringLiteral("SELECT VBR01, VAA01, VAA65, VBR07, VAJ36, VAK01 FROM VBR1 ORDER BY VBR01"));
    }
    // A card issued to the patient through the record, as the dialog does it.
    void IssueCard(int patient, const QString& cardNo, const QString& password = QStringLiteral("1234")) {
        TCardRecord record;
        record.Start(TCardMode::Issue, 0, 0, 0, kProgram);
        record.TakePatient(patient, QStringLiteral("某人"), QStringLiteral("男"));
        record.TakeCardNo(cardNo);
        record.Set(Password, password);
        record.Set(PasswordAgain, password);
        ASSERT_FALSE(record.Check());
        record.Save();
    }
};

TEST_P(CardRecordTest, IssueStartsWithTheWayTimeChargeFeeAndIssuer) {
    TCardRecord record;
    record.Start(TCardMode::Issue, 0, 0, 0, kProgram);
    EXPECT_EQ(record.Text(Way), QStringLiteral("1"));
    EXPECT_EQ(record.Text(Amount), QStringLiteral("5.00"));
    EXPECT_EQ(record.FeeItem(), 1);
    EXPECT_EQ(record.Text(Charge), TCardRecord::Cash);
    EXPECT_EQ(record.Text(Issuer), QStringLiteral("张敏"));
    EXPECT_FALSE(record.Text(IssuedAt).isEmpty());

    // The stored parameter asks the card fee on account.
    dm->MainConnection().Run(
        QStringLiteral(
            "INSERT INTO Sys_UserParameters(ProductID, ProgramID, ParamNo, Privilege, UserID, PName, PValue) "
            "VALUES(100, ?, 102, 0, 0, '就诊卡费用以记账方式收取', 'True')"),
        {kProgram});
    TCardRecord onAccount;
    onAccount.Start(TCardMode::Issue, 0, 0, 0, kProgram);
    EXPECT_EQ(onAccount.DefaultCharge(), 1);
    EXPECT_EQ(onAccount.Text(Charge), TCardRecord::OnAccount);
}

// A change of card is free; back to issue or replacement, the fee again.
TEST_P(CardRecordTest, TheAmountFollowsTheWayOfIssue) {
    TCardRecord record;
    record.Start(TCardMode::Issue, 0, 0, 0, kProgram);
    const std::pair<int, const char*> cases[] = {
        {cwChange, "0.00"}, {cwIssue, "5.00"}, {cwChange, "0.00"}, {cwReplace, "5.00"}};
    for (const auto& [way, amount] : cases) {
        record.Set(Way, QString::number(way));
        record.WayChanged();
        EXPECT_EQ(record.Text(Amount), QString::fromLatin1(amount)) << way;
    }
}

// The checks in order, each naming its row; nothing is saved by a refused record.
TEST_P(CardRecordTest, ConfirmChecksThePatientTheCardAndThePasswords) {
    const struct {
        int patient;
        const char* cardNo;
        const char* password;
        const char* again;
        QString field;
        QString message;
    } cases[] = {
        {0, "C1", "1", "1", Name, QStringLiteral("病人不能为空.")},
        {1, "", "1", "2", CardNo, QStringLiteral("卡号不能为空.")},
        {1, "  ", "1", "1", CardNo, QStringLiteral("卡号不能为空.")},
        {1, "C1", "1", "2", Password, QStringLiteral("两次输入密码不相同，请检查.")},
        {1, "C1", "", "1", Password, QStringLiteral("两次输入密码不相同，请检查.")},
    };
    for (const auto& c : cases) {
        TCardRecord record;
        record.Start(TCardMode::Issue, 0, 0, 0, kProgram);
        if (c.patient)
            record.TakePatient(c.patient, QStringLiteral("某人"), QStringLiteral("男"));
        record.TakeCardNo(QString::fromLatin1(c.cardNo));
        record.Set(Password, QString::fromLatin1(c.password));
        record.Set(PasswordAgain, QString::fromLatin1(c.again));
        const std::optional<TCardRefusal> refusal = record.Check();
        ASSERT_TRUE(refusal) << c.cardNo;
        EXPECT_EQ(refusal->Field, c.field);
        EXPECT_EQ(refusal->Message, c.message);
    }
    EXPECT_EQ(Cards().RowCount(), 0);
}

// Issued, then shown and taken back: the card's rows without its password, the return by the
// card record.
TEST_P(CardRecordTest, ACardIssuedIsShownAndTakenBackByItsRecord) {
    IssueCard(1, QStringLiteral("C0001"));
    const qndb::RowSet issued = Cards();
    ASSERT_EQ(issued.RowCount(), 1);
    EXPECT_EQ(issued.Value(0, "VAJ36").value<qn::Money>(), qn::Money::FromInteger(5));
    EXPECT_GT(issued.Value(0, "VAK01").toLongLong(), 0);

    TCardRecord view;
    view.Start(TCardMode::View, 1, 0, 0, kProgram);
    EXPECT_EQ(view.CardRecord(), issued.Value(0, "VBR01").toInt());
    EXPECT_EQ(view.Text(CardNo), QStringLiteral("C0001"));
    EXPECT_EQ(view.Text(Way), QString::number(cwIssue));
    EXPECT_EQ(view.Text(Amount), QStringLiteral("5.00"));
    EXPECT_EQ(view.Text(Charge), TCardRecord::Cash);
    EXPECT_EQ(view.Text(Issuer), QStringLiteral("张敏"));
    EXPECT_TRUE(view.Text(Bill).startsWith(QStringLiteral("KF")));
    EXPECT_TRUE(view.Text(Password).isEmpty());
    EXPECT_TRUE(view.Text(PasswordAgain).isEmpty());

    TCardRecord back;
    back.Start(TCardMode::Return, 1, 0, 0, kProgram);
    EXPECT_EQ(back.Text(Way), QString::number(cwBack));
    EXPECT_EQ(TCardRecord::Ways(TCardMode::Return).first().second, QStringLiteral("退卡"));
    ASSERT_FALSE(back.Check());
    back.Save();
    EXPECT_EQ(Cards().Value(0, "VBR07").toInt(), 1);
    // A number taken back is issued again.
    IssueCard(2, QStringLiteral("C0001"));
    EXPECT_EQ(Cards().RowCount(), 2);
}

TEST_P(CardRecordTest, ACardHeldByAnotherPatientIsRefused) {
    IssueCard(1, QStringLiteral("C0001"));
    EXPECT_THROW(IssueCard(2, QStringLiteral("C0001")), std::exception);
    EXPECT_EQ(Cards().RowCount(), 1);
}

QN_DB_TEST_SUITE(CardRecordTest);

// The member-card reader gives the card's number; a reader that fails is told; no card, nothing.
TEST(CardSwipeTest, TheReaderGivesTheCardNumber) {
    fakehost::FakeIDCard reader;
    IQNIDCardInfo card;
    card.CardNo = QStringLiteral(" HY0001 ");
    reader.Cards.enqueue(card);
    TCardSwipe swipe = SwipeCard(reader);
    ASSERT_TRUE(swipe.CardNo);
    EXPECT_EQ(*swipe.CardNo, QStringLiteral("HY0001"));
    EXPECT_EQ(reader.Opened, QStringList{QStringLiteral("VBU_Card")});

    swipe = SwipeCard(reader);
    EXPECT_FALSE(swipe.CardNo);
    EXPECT_TRUE(swipe.Error.isEmpty());

    reader.FailOpen = true;
    swipe = SwipeCard(reader);
    EXPECT_FALSE(swipe.CardNo);
    EXPECT_EQ(swipe.Error, QStringLiteral("读卡器打开失败。"));
}

} // namespace
