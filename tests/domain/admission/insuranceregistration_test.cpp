// An insured patient's registration against the simulated insurance centre: the card read into
// the visit record, and the admission at the centre after the save, kept in the database.
#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/insurancecentre.h"
#include "package/core/qnerror.h"
#include "package/features/admission/insuranceregistration.h"
#include "package/features/admission/registrationrecord.h"
#include "package/features/admission/worklist.h"
#include "tests/support/datamodulefixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// Simulated centre data: two institutions without parameters, and one person under institution 1.
// That person's IDNumber is the value the tests put into VAA15 before reading the card.
const char* const kCentre = R"({
  "institutions": [{"IAA01": 1, "ROWNR": 1, "parameters": []}, {"IAA01": 2, "ROWNR": 2, "parameters": []}],
  "persons": [{"IAK05": "S1001", "IAK04": "K1001", "IAA01": 1, "PtName": "王建国", "IDNumber": "110105197803152038",
               "Sex": 1, "Folk": "汉族", "PtType": "城镇职工医保", "IAR45": "职工医保", "IAR33": 1523.6}]
})";

// Each test gets demo organisation, dictionaries and patients, plus the simulated centre. The
// centre is registered as package "Qn.Insurance" with ".Insurance" set to "1", and the same object
// is kept so tests can queue answers and inspect its requests.
class InsuranceRegistrationTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("DBVer"), QStringLiteral("2.20.10"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        centre = QnRef<qnhost::InsuranceCentre>(new qnhost::InsuranceCentre);
        centre->SetData(QJsonDocument::fromJson(kCentre).object());
        state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
        state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
        record.NewVisitRecord();
    }
    // Field returns a reference to the field in the current row. Set wraps each value in Edit and
    // Post, so every value is posted before the code under test reads it.
    TMemField& Field(const char* name) { return record.Row().FieldByName(QString::fromLatin1(name)); }
    void Set(const char* name, const QVariant& value) {
        record.Row().Edit();
        Field(name).SetValue(value);
        record.Row().Post();
    }

    QTemporaryDir work;
    QnRef<qnhost::InsuranceCentre> centre;
    TRegistrationRecord record;
};

TEST_P(InsuranceRegistrationTest, TheCardFillsTheRecordAndTheCentreRegistersTheStay) {
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    TInsuranceRegistration insurance(record);
    // The card is found through the institution and the VAA15 set just before. ABBRP is expected
    // as WJG, the initials of the card's name.
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("王建国"));
    EXPECT_EQ(Field("ABBRP").AsString(), QStringLiteral("WJG"));
    EXPECT_EQ(Field("IAK05").AsString(), QStringLiteral("S1001"));
    EXPECT_EQ(Field("IAR45").AsString(), QStringLiteral("职工医保"));
    EXPECT_EQ(Field("BDP02").AsString(), record.Row().FieldByName(QStringLiteral("BDP02")).AsString());

    Set("BCK01B", 4);
    Set("InDept", QStringLiteral("内科"));
    Set("VAE68", QStringLiteral("王某"));
    // The fields set just above are what Save needs. Save returns the patient id, visit id and
    // inpatient number that the centre registration uses.
    const TRegistrationRecord::TSaved saved = record.Save();
    QString asked;
    // RegisterAdmission first asks the clerk, with the inpatient number in the question. Answering
    // true lets the request go to the centre.
    ASSERT_EQ(insurance.RegisterAdmission(saved.VisitId, saved.InpatientNumber,
                                          [&](const QString& question) {
                                              asked = question;
                                              return true;
                                          }),
              TInsuranceRegistration::Done);
    EXPECT_EQ(asked,
              QStringLiteral("病人办理本院入院登记成功(住院号为:%1)，您确定继续为病人在中心办理医保入院吗？")
                  .arg(saved.InpatientNumber));
    EXPECT_EQ(centre->Requests().last().function, 100601);
    // The registration is kept in IAR1, keyed by the visit through VAA07. IAR32 is expected as 1
    // and IAR25 to start with "SIM", and the record's IAR01 is updated to the new row's id.
    const qndb::RowSet kept = dm->MainConnection().Run(
        QStringLiteral("SELECT IAR01, IAR32, IAR25, IAK05, VAA01 FROM IAR1 WHERE VAA07 = ?"),
        {saved.VisitId});
    ASSERT_EQ(kept.RowCount(), 1);
    EXPECT_EQ(kept.Value(0, "IAR32").toInt(), 1);
    EXPECT_TRUE(kept.Value(0, "IAR25").toString().startsWith(QStringLiteral("SIM")));
    EXPECT_EQ(kept.Value(0, "VAA01").toInt(), saved.PatientId);
    EXPECT_EQ(Field("IAR01").AsInteger(), kept.Value(0, "IAR01").toInt());

    // The visit shows its registration when it is opened again.
    TRegistrationRecord again;
    again.Load(saved.VisitId);
    EXPECT_EQ(again.Row().FieldByName(QStringLiteral("IAK05")).AsString(), QStringLiteral("S1001"));
    EXPECT_FALSE(again.Row().FieldByName(QStringLiteral("IAR25")).AsString().isEmpty());
}

// Cancelling the admission of a stay the centre registered gives it up at the centre first
// (function 100603); a centre that declines stops the cancellation, one that fails says why.
TEST_P(InsuranceRegistrationTest, ACancelledAdmissionIsGivenUpAtTheCentreFirst) {
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    TInsuranceRegistration insurance(record);
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    Set("BCK01B", 4);
    Set("InDept", QStringLiteral("内科"));
    Set("VAE68", QStringLiteral("王某"));
    const TRegistrationRecord::TSaved saved = record.Save();
    ASSERT_EQ(insurance.RegisterAdmission(saved.VisitId, saved.InpatientNumber, {}),
              TInsuranceRegistration::Done);

    TAdmissionWorkList list;
    list.LoadPatient(saved.PatientId);
    // Locate moves the work list to the saved stay, so CancelInsurance acts on that stay.
    ASSERT_TRUE(list.List().Locate(QStringLiteral("VAE01"), saved.VisitId));
    QString told;
    // Each queued answer is taken by one call, in order. Answer 2 makes CancelInsurance return
    // false, answer 3 makes it throw with told still empty, and the third call finds no answer
    // queued and succeeds.
    centre->QueueAnswer(2, QString());
    EXPECT_FALSE(list.CancelInsurance(told));
    centre->QueueAnswer(3, QString());
    EXPECT_THROW(list.CancelInsurance(told), EQnError);
    EXPECT_TRUE(told.isEmpty());
    ASSERT_TRUE(list.CancelInsurance(told));
    EXPECT_EQ(told, QStringLiteral("取消医保入院登记成功！"));
    EXPECT_EQ(centre->Requests().last().function, 100603);
    // The stay is cancelled after the centre gives it up. Afterwards IAR32 reads 2, VAE44 reads 5,
    // and the person's IAK05 stays on the row.
    list.Cancel();
    const qndb::RowSet kept =
        dm->MainConnection().Run(QStringLiteral("SELECT r.IAR32, r.IAK05, e.VAE44 FROM IAR1 r JOIN VAE1 e ON "
                                                "e.VAE01 = r.VAA07 WHERE r.VAA07 = ?"),
                                 {saved.VisitId});
    EXPECT_EQ(kept.Value(0, "IAR32").toInt(), 2);
    EXPECT_EQ(kept.Value(0, "IAK05").toString(), QStringLiteral("S1001")); // the rest of it kept
    EXPECT_EQ(kept.Value(0, "VAE44").toInt(), 5);
}

TEST_P(InsuranceRegistrationTest, ACardOfAnotherInstitutionIsReadAgainWithIt) {
    // The person belongs to institution 1. Asking with institution 2 takes two centre requests and
    // leaves IAA01 at 1.
    Set("IAA01", 2);
    Set("VAA15", QStringLiteral("110105197803152038"));
    TInsuranceRegistration insurance(record);
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    EXPECT_EQ(Field("IAA01").AsInteger(), 1);
    EXPECT_EQ(centre->Requests().size(), 2);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("王建国"));
}

TEST_P(InsuranceRegistrationTest, RefusalsCarryTheirTexts) {
    TInsuranceRegistration insurance(record);
    // Without IAA01, ReadCard throws with the institution prompt.
    try {
        insurance.ReadCard();
        ADD_FAILURE() << "read without an institution";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("请选择保险机构！"));
    }
    Set("IAA01", 1);
    // An unknown VAA15 makes the error text quote the number, here "000".
    Set("VAA15", QStringLiteral("000"));
    try {
        insurance.ReadCard();
        ADD_FAILURE() << "an unknown person was read";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("未找到参保人员[000]."));
    }
    // Answer 2 ends the read as Cancelled instead of throwing, even though VAA15 is still "000".
    centre->QueueAnswer(2, QString());
    EXPECT_EQ(insurance.ReadCard(), TInsuranceRegistration::Cancelled);
}

// After the card: its person is bound to the record's patient. A name that differs is replaced
// only when the clerk agrees (never when the name row is locked); with "检索病人信息" in a new
// registration the patient is looked up by the insurance number instead.
TEST_P(InsuranceRegistrationTest, TheCardsPersonIsBoundToThePatient) {
    QStringList asked;
    QStringList told;
    TInsuranceCardQuestions questions;
    bool answer = false;
    // Ask records each question and returns whatever answer holds at that moment. Tell records
    // each message, so the test can check which path spoke.
    questions.Ask = [&](const QString& q) {
        asked << q;
        return answer;
    };
    questions.Tell = [&](const QString& t) { told << t; };
    const QString differs = QStringLiteral("当前病人姓名[李四]与医保返回姓名[王建国]不同，");

    // Another name, asked: No keeps the record's, Yes takes the card's.
    record.Mode().Mode = QStringLiteral("Modify");
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    Set("VAA05", QStringLiteral("李四"));
    // In Modify mode a different VAA05 is put to the clerk exactly once. A no gives Refused and
    // keeps the record's name; a yes gives Done and takes the card's name.
    EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Refused);
    EXPECT_EQ(asked, QStringList{differs + QStringLiteral("确定要替换吗？")});
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("李四"));
    answer = true;
    EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Done);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("王建国"));
    // A name the clerk may not change is never replaced.
    Set("VAA05", QStringLiteral("李四"));
    // With NameEditable false, the differing name makes ReadCard throw the same differs text with
    // a different ending.
    questions.NameEditable = false;
    try {
        TInsuranceRegistration(record).ReadCard(nullptr, questions);
        ADD_FAILURE() << "bound a locked name";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), differs + QStringLiteral("系统不允许绑定！"));
    }

    // A new registration searching by number: the patient the look-up gives is loaded...
    record.Mode().Mode = QStringLiteral("Append");
    record.NewVisitRecord();
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    // With SearchByNumber in Append mode, PickPatient receives the institution and the card's
    // IAK05, here 1 and S1001. The id it returns, 4, becomes the record's patient.
    questions.SearchByNumber = true;
    QList<std::pair<int, QString>> lookedUp;
    int found = 4;
    questions.PickPatient = [&](int institution, const QString& number) {
        lookedUp.append({institution, number});
        return found;
    };
    EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Done);
    EXPECT_EQ(lookedUp.last(), (std::pair<int, QString>{1, QStringLiteral("S1001")}));
    EXPECT_EQ(record.PatientId(), 4);
    // ...unless his registration is open: then nobody, and the clerk is told.
    qndb::Connection& db = dm->MainConnection();
    // A VAE1 row for patient 4 with VAE44 1 and no VAE26 counts as an open registration. The read
    // is Refused, Tell gets the message, and VAA01 stays 0.
    db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAE44) VALUES(900, 4, 1)"));
    record.NewVisitRecord();
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Refused);
    EXPECT_EQ(told.last(), QStringLiteral("该病人已经登记！"));
    EXPECT_EQ(Field("VAA01").AsInteger(), 0);
    // Nobody found and another name typed: not bound.
    found = 0;
    record.NewVisitRecord();
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    Set("VAA05", QStringLiteral("李四"));
    EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Refused);
    EXPECT_EQ(told.last(), differs + QStringLiteral("系统不允许绑定！"));
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("李四"));
}

// The card's category replaces another only when the clerk agrees, bringing its fee class by the
// global rule; a record without a category takes it without a question.
TEST_P(InsuranceRegistrationTest, TheCardsCategoryIsAskedForWhenItDiffers) {
    state.Parameters.insert({9999, 9999, 18, 1}, QStringLiteral("1"));
    QStringList asked;
    bool answer = false;
    TInsuranceCardQuestions questions;
    questions.Ask = [&](const QString& q) {
        asked << q;
        return answer;
    };
    // Each read starts a fresh record. An empty category posts a null BDP02, and ABC02 starts at
    // 自费 so that a switch to 医保 shows the fee class followed the category. Every read is expected
    // to return Done, whatever the clerk answers.
    const auto read = [&](const QString& category) {
        record.NewVisitRecord();
        Set("IAA01", 1);
        Set("VAA15", QStringLiteral("110105197803152038"));
        Set("BDP02", category.isEmpty() ? QVariant() : QVariant(category));
        Set("ABC02", QStringLiteral("自费"));
        EXPECT_EQ(TInsuranceRegistration(record).ReadCard(nullptr, questions), TInsuranceRegistration::Done);
    };
    // A differing category brings exactly one question. A no keeps 普通病人, a yes takes 城镇职工医保
    // together with 医保, and an empty category takes the card's category without asking.
    read(QStringLiteral("普通病人"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(
        asked.first(),
        QStringLiteral("医保读卡返回病人类型为（城镇职工医保）, 您当前设定病类型为（普通病人），请确定是否"
                       "更改病人类型（普通病人)为(城镇职工医保)"));
    EXPECT_EQ(Field("BDP02").AsString(), QStringLiteral("普通病人"));
    answer = true;
    read(QStringLiteral("普通病人"));
    EXPECT_EQ(Field("BDP02").AsString(), QStringLiteral("城镇职工医保"));
    EXPECT_EQ(Field("ABC02").AsString(), QStringLiteral("医保"));
    asked.clear();
    read(QString());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Field("BDP02").AsString(), QStringLiteral("城镇职工医保"));
}

// One case for CheckInsuranceData. An empty field string means no refusal is expected; otherwise
// field and text are the expected refusal.
struct InsuranceCheckCase {
    int institution;
    const char* number;
    const char* field; // empty: passes
    const char* text;
};

TEST_P(InsuranceRegistrationTest, TheSavesInsuranceChecks) {
    // A number without an institution is refused on IAA01, and an institution without a number is
    // refused on IAK05. Both empty passes, and both set passes, even with S9.
    const InsuranceCheckCase cases[] = {
        {0, "S1", "IAA01", "保险号不为空时请选择保险机构！"},
        {1, "", "IAK05", "保险机构不为空时必须录入保险号！"},
        {0, "", "", ""},
        {1, "S9", "", ""},
    };
    for (const InsuranceCheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        Set("IAA01", c.institution > 0 ? QVariant(c.institution) : QVariant());
        Set("IAK05", QString::fromUtf8(c.number));
        // Argument 0 checks the record as if it had no stay of its own. Later the saved visit id
        // is passed.
        const auto refusal = TInsuranceRegistration(record).CheckInsuranceData(0);
        // The first character of field decides whether a refusal is expected.
        ASSERT_EQ(refusal.has_value(), *c.field != 0);
        if (refusal) {
            EXPECT_EQ(refusal->Field, QString::fromLatin1(c.field));
            EXPECT_EQ(refusal->Text, QString::fromUtf8(c.text));
        }
    }
    // A stay registered with that number: a second stay of the same person is refused, the stay
    // itself passes; once the centre admitted it, its number and institution stay.
    Set("VAA15", QStringLiteral("110105197803152038"));
    Set("IAA01", 1);
    TInsuranceRegistration insurance(record);
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    Set("BCK01B", 4);
    Set("InDept", QStringLiteral("内科"));
    Set("VAE68", QStringLiteral("王某"));
    const TRegistrationRecord::TSaved saved = record.Save();
    ASSERT_EQ(insurance.RegisterAdmission(saved.VisitId, saved.InpatientNumber, {}),
              TInsuranceRegistration::Done);
    const auto other = insurance.CheckInsuranceData(0);
    ASSERT_TRUE(other.has_value());
    // For another stay of the same person, the refusal quotes the registered stay's inpatient
    // number.
    EXPECT_EQ(other->Text, QStringLiteral("已存在该病人的入院记录，住院号为(%1)").arg(saved.InpatientNumber));
    EXPECT_FALSE(insurance.CheckInsuranceData(saved.VisitId).has_value());
    Set("IAK05", QStringLiteral("S2002"));
    // For the admitted stay itself, the check passes until IAK05 changes. The refusal then starts
    // with the admitted-at-centre text.
    const auto changed = insurance.CheckInsuranceData(saved.VisitId);
    ASSERT_TRUE(changed.has_value());
    EXPECT_TRUE(
        changed->Text.startsWith(QStringLiteral("病人已在中心办理医保入院，不能再修改病人医保个人信息！")));
}

// The centre refuses the admission: by the institution's parameter the stay turns self-pay in the
// database (the registration given up, the stay with the self-pay category), once.
TEST_P(InsuranceRegistrationTest, AFailedAdmissionTurnsTheStaySelfPayByTheInstitutionsRule) {
    // The centre data is replaced so that only institution 1 carries a parameter: IAJ05 "是" for
    // IAJ04 under IAJ03 住院登记. Institution 2 keeps none.
    centre->SetData(QJsonDocument::fromJson(R"({
      "institutions": [{"IAA01": 1, "ROWNR": 1, "parameters": [
          {"IAJ03": "住院登记", "IAJ04": "医保入院登记失败是否转自费", "IAJ05": "是"}]},
        {"IAA01": 2, "ROWNR": 2, "parameters": []}],
      "persons": [{"IAK05": "S1001", "IAA01": 1, "PtName": "王建国", "IDNumber": "110105197803152038",
                   "PtType": "城镇职工医保"}]})")
                        .object());
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("110105197803152038"));
    Set("BDP02", QStringLiteral("城镇职工医保"));
    TInsuranceRegistration insurance(record);
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    Set("BCK01B", 4);
    Set("InDept", QStringLiteral("内科"));
    Set("VAE68", QStringLiteral("王某"));
    const TRegistrationRecord::TSaved saved = record.Save();
    // Answers are queued in the order the centre calls take them, and the last one, 3 with its
    // text, makes RegisterAdmission throw. The registration row is made anyway: the record's IAR01
    // is positive afterwards.
    centre->QueueAnswer(1, QStringLiteral("<Root><IAJ1/></Root>"));
    centre->QueueAnswer(3, QStringLiteral("中心网络中断"));
    EXPECT_THROW(insurance.RegisterAdmission(saved.VisitId, saved.InpatientNumber, {}), EQnError);
    const int registration = Field("IAR01").AsInteger();
    ASSERT_GT(registration, 0);
    // TurnsSelfPayOnFailure reads the rule of the institution now in the record. Switching IAA01
    // to 2 at the end turns it false.
    EXPECT_TRUE(insurance.TurnsSelfPayOnFailure());
    // Conversion reports the new category in Info with Style 1. In the database the stay loses
    // IAR01 and gets 普通病人 and 自费, and the registration row's IAR32 becomes 4.
    const TSelfPayTurn turn = insurance.ConvertToSelfPay();
    EXPECT_EQ(turn.Info, QStringLiteral("医保入院登记失败，病人已转为自费（病人类别：普通病人）。"));
    EXPECT_EQ(turn.Style, 1);
    qndb::Connection& db = dm->MainConnection();
    const qndb::RowSet stay =
        db.Run(QStringLiteral("SELECT IAR01, BDP02, ABC02 FROM VAE1 WHERE VAE01 = ?"), {saved.VisitId});
    EXPECT_TRUE(stay.Value(0, "IAR01").isNull());
    EXPECT_EQ(stay.Value(0, "BDP02").toString(), QStringLiteral("普通病人"));
    EXPECT_EQ(stay.Value(0, "ABC02").toString(), QStringLiteral("自费"));
    EXPECT_EQ(
        db.Run(QStringLiteral("SELECT IAR32 FROM IAR1 WHERE IAR01 = ?"), {registration}).Value(0, 0).toInt(),
        4);
    // Audited (the rows wait in the queue until the chain takes them).
    int audited = 0;
    // Audit rows are counted in both tables, since they may still sit in the queue. The expected
    // two are one row for making the registration and one for giving it up.
    for (const char* table : {"Sys_Audit", "Sys_AuditQueue"})
        audited += db.Run(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TableName = 'IAR1'")
                              .arg(QLatin1String(table)))
                       .Value(0, 0)
                       .toInt();
    EXPECT_EQ(audited, 2); // the registration made, and given up
    // Opened again, the stay shows no insurance; the check of the stay passes.
    TRegistrationRecord again;
    again.Load(saved.VisitId);
    EXPECT_TRUE(again.Row().FieldByName(QStringLiteral("IAK05")).AsString().isEmpty());
    // After conversion the reloaded stay has no IAK05, so its own insurance check passes.
    EXPECT_FALSE(TInsuranceRegistration(again).CheckInsuranceData(saved.VisitId).has_value());
    // Another institution's rule is the default "否".
    Set("IAA01", 2);
    EXPECT_FALSE(insurance.TurnsSelfPayOnFailure());
}

QN_DB_TEST_SUITE(InsuranceRegistrationTest);

} // namespace
