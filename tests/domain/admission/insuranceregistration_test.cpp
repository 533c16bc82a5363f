// An insured patient's registration against the simulated insurance centre: the card read into
// the visit record, and the admission at the centre after the save, kept in the database.
#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/insurancecentre.h"
#include "package/core/qnerror.h"
#include "package/features/admission/insuranceregistration.h"
#include "package/features/admission/registrationrecord.h"
#include "tests/support/datamodulefixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

const char* const kCentre = R"({
  "institutions": [{"IAA01": 1, "ROWNR": 1, "parameters": []}, {"IAA01": 2, "ROWNR": 2, "parameters": []}],
  "persons": [{"IAK05": "S1001", "IAK04": "K1001", "IAA01": 1, "PtName": "王建国", "IDNumber": "110105197803152038",
               "Sex": 1, "Folk": "汉族", "PtType": "城镇职工医保", "IAR45": "职工医保", "IAR33": 1523.6}]
})";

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
    ASSERT_EQ(insurance.ReadCard(), TInsuranceRegistration::Done);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("王建国"));
    EXPECT_EQ(Field("ABBRP").AsString(), QStringLiteral("WJG"));
    EXPECT_EQ(Field("IAK05").AsString(), QStringLiteral("S1001"));
    EXPECT_EQ(Field("IAR45").AsString(), QStringLiteral("职工医保"));
    EXPECT_EQ(Field("BDP02").AsString(), record.Row().FieldByName(QStringLiteral("BDP02")).AsString());

    Set("BCK01B", 4);
    Set("InDept", QStringLiteral("内科"));
    Set("VAE68", QStringLiteral("王某"));
    const TRegistrationRecord::TSaved saved = record.Save();
    QString asked;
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

TEST_P(InsuranceRegistrationTest, ACardOfAnotherInstitutionIsReadAgainWithIt) {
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
    try {
        insurance.ReadCard();
        ADD_FAILURE() << "read without an institution";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("请选择保险机构！"));
    }
    Set("IAA01", 1);
    Set("VAA15", QStringLiteral("000"));
    try {
        insurance.ReadCard();
        ADD_FAILURE() << "an unknown person was read";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("未找到参保人员[000]."));
    }
    centre->QueueAnswer(2, QString());
    EXPECT_EQ(insurance.ReadCard(), TInsuranceRegistration::Cancelled);
}

QN_DB_TEST_SUITE(InsuranceRegistrationTest);

} // namespace
