// A stay's credit record against the demo hospital on each backend: the figures read with the
// stay, the difference and the credit limit following each other, the guarantee's extra credit,
// the guarantor's password check, and the save that happens only for a change.
#include "package/features/credit/creditrecord.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

namespace {

using namespace creditfield;

// The host's password check answers as the test says and records the codes it was asked.
class AnsweringCheckUser final : public QnObject<IQNCheckUser> {
public:
    // The checker answers with Valid and records each text it is sent.
    qn::HResult CheckUser(const QString& text, bool, bool& valid) noexcept override {
        Texts.append(text);
        valid = Valid;
        return qn::QN_OK;
    }
    QStringList Texts;
    bool Valid = true;
};

class CreditRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Every test starts from the demo hospital: deposits 1000, fees 250.5, alarm 300 and a
        // credit limit of 1000 on stay 1. The tests below rely on these figures.
        OpenDemoHospital(state, *dm);
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        // Money is bound as money: the columns keep ten-thousandths.
        qndb::Connection& db = dm->MainConnection();
        const auto money = [](const char* text) {
            return QVariant::fromValue(*qn::Money::Parse(QString::fromLatin1(text)));
        };
        // The delete keeps the insert from leaving two VBM1 rows for stay 1.
        db.Run(QStringLiteral("DELETE FROM VBM1 WHERE VAE01 = 1"));
        db.Run(QStringLiteral("INSERT INTO VBM1(VAE01, VAA01, VBM04, VBM05) VALUES(1, 1, ?, ?)"),
               {money("1000"), money("250.5")});
        db.Run(QStringLiteral("UPDATE VAE1 SET BEP05 = ?, BEP06 = ? WHERE VAE01 = 1"),
               {money("300"), money("1000")});
    }
    // LogRows counts VBW1 rows, which must grow by one for each save that happens.
    int LogRows() {
        return dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VBW1")).Value(0, 0).toInt();
    }
    // Type edits the row as a user would (Edit, set the text, Post); a test then calls the
    // matching *Left method to react to it.
    void Type(TCreditRecord& record, const QString& field, const QString& text) {
        record.Row().Edit();
        record.Row().FieldByName(field).SetAsString(text);
        record.Row().Post();
    }
};

TEST_P(CreditRecordTest, TheFiguresComeWithTheStayAndTheNewValuesStartAsTheOld) {
    TCreditRecord record;
    ASSERT_TRUE(record.Load(1, 1));
    EXPECT_EQ(record.Text(DepositTotal), QStringLiteral("1000"));
    EXPECT_EQ(record.Text(FeeTotal), QStringLiteral("250.5"));
    EXPECT_EQ(record.Text(Alarm), QStringLiteral("300"));
    EXPECT_EQ(record.Text(NewCredit), QStringLiteral("1000"));
    // The new credit limit starts as the old 1000, so the difference is 0. The coefficient is 1
    // and the guarantor check is off.
    EXPECT_EQ(record.Text(Difference), QStringLiteral("0"));
    EXPECT_EQ(record.Settings().Coefficient, qn::Money::FromInteger(1));
    EXPECT_FALSE(record.Settings().CheckGuarantor);
    EXPECT_FALSE(record.GuaranteeEditable());
    EXPECT_FALSE(record.Changed());
    // A record that the demo data doesn't hold fails to load.
    EXPECT_FALSE(TCreditRecord().Load(1, 99));
}

TEST_P(CreditRecordTest, TheDifferenceAndTheCreditLimitFollowEachOther) {
    TCreditRecord record;
    ASSERT_TRUE(record.Load(1, 1));
    Type(record, NewCredit, QStringLiteral("1500.25"));
    // CreditLeft sets the difference to the new credit minus the old: 1500.25 − 1000 = 500.25.
    record.CreditLeft();
    EXPECT_EQ(record.Text(Difference), QStringLiteral("500.25"));
    Type(record, Difference, QStringLiteral("-400"));
    // DifferenceLeft works the other way: 1000 + (−400) = 600.
    record.DifferenceLeft();
    EXPECT_EQ(record.Text(NewCredit), QStringLiteral("600"));
    Type(record, NewCredit, QString()); // empty counts as 0
    record.CreditLeft();
    // An empty credit counts as 0, so the difference is 0 − 1000 = −1000.
    EXPECT_EQ(record.Text(Difference), QStringLiteral("-1000"));
    Type(record, Difference, QStringLiteral("-1000.01"));
    try {
        // A difference of −1000.01 would make the limit −0.01, so DifferenceLeft throws.
        record.DifferenceLeft();
        ADD_FAILURE() << "a credit limit below 0 was taken";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("信用额度不能小于0."));
    }
    // CheckAmount refuses negative and non-numeric amounts in NewAlarm and NewLimit. It allows a
    // negative Difference and does not check Memo at all.
    EXPECT_THROW(TCreditRecord::CheckAmount(NewAlarm, QStringLiteral("-1")), EQnError);
    EXPECT_THROW(TCreditRecord::CheckAmount(NewLimit, QStringLiteral("abc")), EQnError);
    EXPECT_NO_THROW(TCreditRecord::CheckAmount(Difference, QStringLiteral("-1")));
    EXPECT_NO_THROW(TCreditRecord::CheckAmount(Memo, QStringLiteral("abc")));
}

// A guarantee amount raises the credit limit by its extra credit, once per amount; the amount is
// shown as money.
TEST_P(CreditRecordTest, TheGuaranteeRaisesTheCreditLimit) {
    TCreditRecord record;
    ASSERT_TRUE(record.Load(1, 1));
    Type(record, NewGuarantee, QStringLiteral("800"));
    record.GuaranteeLeft(); // no guarantor: nothing
    EXPECT_EQ(record.Text(NewCredit), QStringLiteral("1000"));
    record.SetGuarantor(QStringLiteral("杨静"));
    EXPECT_TRUE(record.GuaranteeEditable());
    record.GuaranteeLeft();
    // With a guarantor, the amount is shown with four decimals and raises the limit: 1000 + 800 =
    // 1800, a difference of 800.
    EXPECT_EQ(record.Text(NewGuarantee), QStringLiteral("800.0000"));
    EXPECT_EQ(record.Text(NewCredit), QStringLiteral("1800"));
    EXPECT_EQ(record.Text(Difference), QStringLiteral("800"));
    Type(record, NewCredit, QStringLiteral("1200")); // the same amount again asks nothing
    record.GuaranteeLeft();
    // The same amount again adds nothing, so the typed 1200 stays.
    EXPECT_EQ(record.Text(NewCredit), QStringLiteral("1200"));
}

TEST_P(CreditRecordTest, AGuarantorWithTheCheckShowsHisPassword) {
    QnRef<AnsweringCheckUser> checker(new AnsweringCheckUser);
    state.Providers.insert(QStringLiteral("IQNCheckUser"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(
                               QnRef<IQNUnknown>(static_cast<IQNCheckUser*>(checker.get())))));
    // Setting kGuarantorCheckParam to "1" turns CheckGuarantor on.
    state.Parameters.insert({100, 104004, TCreditRecord::kGuarantorCheckParam, 1}, QStringLiteral("1"));
    TCreditRecord record;
    ASSERT_TRUE(record.Load(1, 1));
    ASSERT_TRUE(record.Settings().CheckGuarantor);
    // code is BCE02 of guarantor 2, the text that must reach the checker after "WorkPass@".
    const QString code = dm->MainConnection()
                             .Run(QStringLiteral("SELECT BCE02, BCE03 FROM BCE1 WHERE BCE01 = 2"))
                             .Value(0, 0)
                             .toString();
    checker->Valid = false;
    EXPECT_FALSE(record.TakeGuarantor(2, QStringLiteral("张敏")));
    // A refused password leaves NewGuarantor empty.
    EXPECT_EQ(record.Text(NewGuarantor), QString());
    checker->Valid = true;
    EXPECT_TRUE(record.TakeGuarantor(2, QStringLiteral("张敏")));
    EXPECT_EQ(record.Text(NewGuarantor), QStringLiteral("张敏"));
    // Both attempts sent the same tagged code, so the checker saw it twice.
    EXPECT_EQ(checker->Texts, QStringList(2, QStringLiteral("WorkPass@") + code));
}

// Only a change is saved: the memo alone is none; the guarantee amount alone is one.
TEST_P(CreditRecordTest, OnlyAChangeIsSaved) {
    {
        TCreditRecord record;
        ASSERT_TRUE(record.Load(1, 1));
        Type(record, Memo, QStringLiteral("只改备注"));
        // A memo change alone makes Save return false and writes no VBW1 row.
        EXPECT_FALSE(record.Save());
        EXPECT_EQ(LogRows(), 0);
    }
    {
        TCreditRecord record;
        ASSERT_TRUE(record.Load(1, 1));
        record.SetGuarantor(QStringLiteral("杨静"));
        Type(record, NewGuarantee, QStringLiteral("500"));
        // The credit is typed back to 1000 after the guarantee, yet the save still happens because
        // the guarantee amount changed.
        Type(record, NewCredit, QStringLiteral("1000")); // the credit function's answer overruled
        EXPECT_TRUE(record.Save());
        EXPECT_EQ(LogRows(), 1);
    }
    TCreditRecord again;
    ASSERT_TRUE(again.Load(1, 1));
    // On reloading, the saved guarantee and guarantor appear as the old values.
    EXPECT_EQ(again.Text(Guarantee), QStringLiteral("500"));
    EXPECT_EQ(again.Text(Guarantor), QStringLiteral("杨静"));
    // A typed amount that is not one is refused at the save too.
    Type(again, NewLimit, QStringLiteral("12a"));
    // An invalid amount makes Save throw, and no further row is written.
    EXPECT_THROW(again.Save(), EQnError);
    EXPECT_EQ(LogRows(), 1);
}

TEST_P(CreditRecordTest, TheCoefficientIsAStoredParameter) {
    dm->SaveUserParameter(100, 104004, TCreditRecord::kCoefficientParam, QStringLiteral("保险系数"),
                          QStringLiteral("1.5"), QString(), 0, 0);
    // This sets BDP07 = 1 on the stay's category, taken from the stay or else from the patient,
    // which Load then reports as CategoryRule 1.
    dm->MainConnection().Run(QStringLiteral("UPDATE BDP1 SET BDP07 = 1 WHERE BDP02 = "
                                            "(SELECT COALESCE(a.BDP02, p.BDP02) FROM VAE1 a JOIN VAA1 p ON "
                                            "p.VAA01 = a.VAA01 WHERE a.VAE01 = 1)"));
    TCreditRecord record;
    ASSERT_TRUE(record.Load(1, 1));
    ASSERT_EQ(record.CategoryRule(), 1);
    EXPECT_EQ(record.Settings().Coefficient, *qn::Money::Parse(QStringLiteral("1.5")));
    // 1.5 × 1000 = 1500, so a new credit of 1000 asks for the coefficient, while 1500.00 does not.
    EXPECT_TRUE(record.AsksCoefficient()); // 1000 is not 1.5 × 1000
    Type(record, NewCredit, QStringLiteral("1500.00"));
    EXPECT_FALSE(record.AsksCoefficient());
}

// The parameterized tests are instantiated once for each database backend.
QN_DB_TEST_SUITE(CreditRecordTest);

} // namespace
