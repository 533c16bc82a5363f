// The insurance adapter and its records, against the host's simulated insurance centre: the
// version comparison, institutions and their parameters, card reading, the registration kept in
// the database and the visit handed to the centre.
#include "host/services/devices/insurancecentre.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/features/insurance/siadapter.h"
#include "package/features/insurance/sirecords.h"
#include "package/features/insurance/versionutils.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Compare gives -1, 0 or 1 and compares the parts as numbers, so 10.2 is above 9.30. A leading V
// is ignored, "2.19" is below "2.19.6", and a trailing dot or an "x" part matches 0. The cases
// without a dot ("219", ""), and the cases where a dot has nothing on one side ("2.", ".5"), throw
// EQnError with the text in its message.
TEST(VersionUtils, VersionsParseAndCompare) {
    struct Case {
        const char* database;
        const char* given;
        int result;
    } cases[] = {
        {"2.19.6", "2.19.6", 0}, {"2.20.1", "2.19.6", 1}, {"2.19", "2.19.6", -1},  {"V2.19.6", "2.19.6", 0},
        {"2.19.", "2.19.0", 0},  {"10.2", "9.30", 1},     {"2.19.x", "2.19.0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        EXPECT_EQ(TVersionUtils::Compare(TVersionUtils::Parse(QString::fromLatin1(c.database)),
                                         TVersionUtils::Parse(QString::fromLatin1(c.given))),
                  c.result);
    }
    for (const char* bad : {"219", "2.", ".5", ""}) {
        try {
            TVersionUtils::Parse(QString::fromLatin1(bad));
            ADD_FAILURE() << bad;
        } catch (const EQnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("无效的版本号(%1)！").arg(QString::fromLatin1(bad)));
        }
    }
}

// The simulated centre's data. Institution 1 has one registration parameter and institution 2 has
// none. Card S1001 belongs to institution 1 and S2002 to institution 2.
const char* const kCentre = R"({
  "institutions": [
    {"IAA01": 1, "IAA03": "市医保", "ROWNR": 1,
     "parameters": [{"IAJ03": "住院登记", "IAJ04": "医保入院登记失败是否转自费", "IAJ05": "是"}]},
    {"IAA01": 2, "IAA03": "省医保", "ROWNR": 2, "parameters": []}
  ],
  "persons": [
    {"IAK05": "S1001", "IAK04": "K1001", "IAA01": 1, "PtName": "王建国", "IDNumber": "110105197803152038",
     "Sex": 1, "Folk": "汉族", "PtType": "城镇职工", "IAR43": "在职", "IAR45": "职工医保"},
    {"IAK05": "S2002", "IAA01": 2, "PtName": "陈志明", "IDNumber": "440106198507224014"}
  ]
})";

// The simulated centre is installed as the "Qn.Insurance" package, and ".Insurance" is switched
// on. Each test's adapter reaches the centre through this state.
class InsuranceTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
        centre = QnRef<qnhost::InsuranceCentre>(new qnhost::InsuranceCentre);
        centre->SetData(QJsonDocument::fromJson(kCentre).object());
        state.Packages.insert(QStringLiteral("Qn.Insurance"), QnRef<IQNExtention>(centre.get()));
        state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("1"));
    }
    // Creates a document with a "Root" element. When XML is given, it is loaded over that root.
    QnRef<IQNXMLDocument> Document(const QString& xml = QString()) {
        QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
        QnRef<IQNXMLNode> root;
        doc->NewRoot(QStringLiteral("Root"), root);
        if (!xml.isEmpty()) {
            bool ok = false;
            doc->LoadXml(xml, ok);
        }
        return doc;
    }
    // Serialises a document to its XML text.
    static QString Xml(IQNXMLDocument& doc) {
        QString xml;
        doc.GetXml(xml);
        return xml;
    }

    QnRef<qnhost::InsuranceCentre> centre;
    TQNSIAdapter adapter;
};

// Asking for parameters sends function 100002 for the institution. A missing parameter gives the
// default passed in, here "否".
TEST_P(InsuranceTest, InstitutionsAndTheirParameters) {
    EXPECT_EQ(adapter.InstitutionCount(), 2);
    TIAJ1Reader* parameters = adapter.GetInstitutionParameters(1);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(
        parameters->LookupParameter(QStringLiteral("住院登记"), QStringLiteral("医保入院登记失败是否转自费")),
        QStringLiteral("是"));
    EXPECT_EQ(
        parameters->LookupParameter(QStringLiteral("住院登记"), QStringLiteral("没有"), QStringLiteral("否")),
        QStringLiteral("否"));
    EXPECT_EQ(centre->Requests().last().function, 100002);
    EXPECT_EQ(centre->Requests().last().institution, 1);

    // Without the component (the setting off) nothing is asked and insurance is off.
    state.ConfigValues.insert(QStringLiteral(".Insurance"), QStringLiteral("0"));
    // Counted after the setting is switched off, so the unchanged size after the next two calls
    // shows that neither call reached the centre.
    const int asked = int(centre->Requests().size());
    EXPECT_EQ(adapter.InstitutionCount(), 0);
    EXPECT_EQ(adapter.GetInstitutionParameters(1), nullptr);
    EXPECT_EQ(centre->Requests().size(), asked);
}

// With no list or an empty list the answer is 0; otherwise the IAA01 of the row with the lowest
// ROWNR is taken. Here ROWNR 1 beats 2, so 5. A row with ROWNR 0 comes first, and the answer is
// then 0, not its IAA01 of 9.
TEST_P(InsuranceTest, TheDefaultInstitutionGoesByRowOrder) {
    TMemTable list;
    list.AddField(QStringLiteral("IAA01"), ftInteger);
    list.AddField(QStringLiteral("ROWNR"), ftInteger);
    list.Open();
    EXPECT_EQ(TQNSIAdapter::DefaultInstitution(nullptr), 0);
    EXPECT_EQ(TQNSIAdapter::DefaultInstitution(&list), 0);
    list.AppendRecord({7, 2});
    list.AppendRecord({5, 1});
    EXPECT_EQ(TQNSIAdapter::DefaultInstitution(&list), 5);
    list.AppendRecord({9, 0});
    EXPECT_EQ(TQNSIAdapter::DefaultInstitution(&list), 0); // the first by order has none
}

// Execute takes the request XML in place and replaces it with the reply, which is read back into
// the person and the registration. Code 1 means the card was read at the institution asked for.
TEST_P(InsuranceTest, ACardIsReadIntoThePersonAndTheRegistration) {
    TPersonalInfo person;
    TIAR1Helper registration;
    registration.Edit();
    registration.FieldByName(QStringLiteral("IAK05")).SetAsString(QStringLiteral("S1001"));
    registration.Post();
    QnRef<IQNXMLDocument> doc = Document();
    person.WriteToXml(*doc);
    registration.WriteToXml(*doc);
    QString xml = Xml(*doc);
    ASSERT_EQ(adapter.Execute(100210, 1, xml), 1);
    QnRef<IQNXMLDocument> reply = Document(xml);
    person.ReadFromXml(*reply);
    registration.ReadFromXml(*reply);
    EXPECT_EQ(person.FieldByName(QStringLiteral("PtName")).AsString(), QStringLiteral("王建国"));
    EXPECT_EQ(registration.InstitutionId(), 1);
    EXPECT_EQ(registration.FieldByName(QStringLiteral("IAR45")).AsString(), QStringLiteral("职工医保"));

    // A card of another institution answers 4 and names it; an unknown one fails with its text.
    registration.Edit();
    // The card S2002 belongs to institution 2 while institution 1 is asked. The centre answers 4
    // and names institution 2; a card the centre lacks answers 3 and sets LastError.
    registration.FieldByName(QStringLiteral("IAK05")).SetAsString(QStringLiteral("S2002"));
    registration.Post();
    QnRef<IQNXMLDocument> other = Document();
    registration.WriteToXml(*other);
    xml = Xml(*other);
    ASSERT_EQ(adapter.Execute(100210, 1, xml), 4);
    registration.ReadFromXml(*Document(xml));
    EXPECT_EQ(registration.InstitutionId(), 2);
    QString unknown = QStringLiteral("<Root><IAR1><Ie IAK05=\"X\"/></IAR1></Root>");
    EXPECT_EQ(adapter.Execute(100210, 1, unknown), 3);
    EXPECT_EQ(adapter.LastError(), QStringLiteral("未找到参保人员[X]."));

    // A path the document lacks leaves the record empty.
    person.ReadFromXml(*Document(), QStringLiteral("/Root/Nothing"));
    EXPECT_TRUE(person.Table().IsEmpty());
}

// The registration is saved with the document bound, quotes and all.
TEST_P(InsuranceTest, TheRegistrationIsKeptInTheDatabase) {
    // The patient, visit and category are set before the fields, then the record is saved. A value
    // full of quotes and SQL must be stored exactly as typed, and Memo is written empty. A second
    // save updates the same IAR01 row and stores the centre state in IAR32.
    TIAR1Helper registration;
    registration.SetPatientId(1);
    registration.SetVisitId(1);
    registration.SetCategory(2);
    registration.Edit();
    registration.FieldByName(QStringLiteral("IAK05")).SetAsString(QStringLiteral("S1001"));
    registration.FieldByName(QStringLiteral("IAR43"))
        .SetAsString(QStringLiteral("O'Brien'); DROP TABLE IAR1; --"));
    registration.FieldByName(QStringLiteral("Memo")).SetAsString(QStringLiteral("cleared on save"));
    registration.Post();
    registration.SaveInsuranceRecord();
    const int id = registration.RecordId();
    ASSERT_GT(id, 0);
    const qndb::RowSet row = dm->MainConnection().Run(
        QStringLiteral("SELECT IAK05, IAR43, Memo, VAA07 FROM IAR1 WHERE IAR01 = ?"), {id});
    EXPECT_EQ(row.Value(0, "IAK05").toString(), QStringLiteral("S1001"));
    EXPECT_EQ(row.Value(0, "IAR43").toString(), QStringLiteral("O'Brien'); DROP TABLE IAR1; --"));
    EXPECT_TRUE(row.Value(0, "Memo").toString().isEmpty());
    registration.SetCenterState(1);
    registration.SaveInsuranceRecord();
    EXPECT_EQ(registration.RecordId(), id); // changed, not added
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT IAR32 FROM IAR1 WHERE IAR01 = ?"), {id})
                  .Value(0, 0)
                  .toInt(),
              1);
}

// DBVer is set before the visit goes to the centre. LoadVisit fills the patient, ward and
// department names. Function 100601 answers 1, sets the centre state to 1 and returns an IAR25
// beginning with "SIM". An unknown visit throws an error that names its VAE01.
TEST_P(InsuranceTest, TheVisitIsHandedToTheCentre) {
    state.UserValues.insert(QStringLiteral("DBVer"), QStringLiteral("2.20.9"));
    TInptRegInfo registration;
    registration.LoadVisit(1);
    EXPECT_EQ(registration.FieldByName(QStringLiteral("VAA05")).AsString(), QStringLiteral("王建国"));
    EXPECT_EQ(registration.FieldByName(QStringLiteral("WardName")).AsString(), QStringLiteral("内科病区"));
    EXPECT_EQ(registration.FieldByName(QStringLiteral("InDeptName")).AsString(), QStringLiteral("内科"));
    TIAR1Helper insured;
    insured.SetVisitId(1);
    QnRef<IQNXMLDocument> doc = Document();
    registration.WriteToXml(*doc);
    insured.WriteToXml(*doc);
    QString xml = Xml(*doc);
    ASSERT_EQ(adapter.Execute(100601, 1, xml), 1);
    insured.ReadFromXml(*Document(xml));
    EXPECT_EQ(insured.CenterState(), 1);
    EXPECT_TRUE(insured.FieldByName(QStringLiteral("IAR25")).AsString().startsWith(QStringLiteral("SIM")));
    try {
        registration.LoadVisit(999);
        ADD_FAILURE() << "no visit 999";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("无效的住院就诊ID，VAE01=999"));
    }
}

// Runs these tests once on each database backend.
QN_DB_TEST_SUITE(InsuranceTest);

} // namespace
