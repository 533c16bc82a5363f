// Member cards and health cards at the admission desk: the patient they name loaded (or a new
// one's record filled), a fee class a member card fixes, and a refused card that leaves the
// record as it was.
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/healthcardservice.h"
#include "package/features/admission/cardreading.h"
#include "package/features/admission/registrationrecord.h"
#include "tests/support/datamodulefixture.h"

#include <QTemporaryDir>

namespace {

// Every test starts from the same seeded database (organisation, dictionaries, demo patients, demo
// visits) and a new visit record. Scripts and a temporary work folder are set on the shared state
// before seeding. TEST_P runs each case once per parameter that QN_DB_TEST_SUITE registers.
class CardReadingTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        qndb::SeedDemoVisits(db);
        record.NewVisitRecord();
    }
    QString Text(const char* name) { return record.Row().FieldByName(QString::fromLatin1(name)).AsString(); }
    // Builds a member card for the given patient id. The card number is "HY" followed by the id:
    // patient 7 gives HY7, which the tests expect in both VAA02 and VCB04. Values carries kind as
    // ACF01, fixes as SAA09, and ABC02 公费, which the tests expect in the record only when the card
    // locks.
    static IQNIDCardInfo MemberCard(int patient, const QString& kind, const QString& fixes) {
        IQNIDCardInfo card;
        card.PatientId = patient;
        card.CardNo = QStringLiteral("HY%1").arg(patient);
        card.Balance = QStringLiteral("1200.50");
        card.Values = {{QStringLiteral("ACF01"), kind},
                       {QStringLiteral("SAA09"), fixes},
                       {QStringLiteral("ABC02"), QStringLiteral("公费")}};
        return card;
    }
    // A patient with a registration open, and one without.
    int Registered() {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT MIN(VAA01) FROM VAE1 WHERE VAE26 IS NULL AND VAE44 <> 5"))
            .Value(0, 0)
            .toInt();
    }
    // The complement of Registered: the smallest patient in VAA1 with no such VAE1 row. It is 0
    // when every patient has one.
    int Unregistered() {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT MIN(VAA01) FROM VAA1 a WHERE NOT EXISTS (SELECT 1 FROM VAE1 v WHERE "
                                "v.VAA01 = a.VAA01 AND v.VAE26 IS NULL AND v.VAE44 <> 5)"))
            .Value(0, 0)
            .toInt();
    }

    QTemporaryDir work;
    TRegistrationRecord record;
};

// One member-card case. kind becomes ACF01 and fixes becomes SAA09. locks is both the expected
// MemberLock and whether the card's ABC02 ends up in the record and survives a later category
// pick.
struct MemberCase {
    const char* kind;
    const char* fixes;
    bool locks;
};

TEST_P(CardReadingTest, AMemberCardLoadsItsPatientAndLocksTheFeeClassWhenItSaysSo) {
    const int patient = Unregistered();
    ASSERT_GT(patient, 0);
    state.Parameters.insert({9999, 9999, 18, 1}, QStringLiteral("1")); // categories bring their fee class
    // Only kinds "2" and "3" with fixes "1" are expected to lock. Kind "2" with "0", and kind "1"
    // with "1", load the patient without a lock.
    const MemberCase cases[] = {{"2", "1", true}, {"3", "1", true}, {"2", "0", false}, {"1", "1", false}};
    for (const MemberCase& c : cases) {
        SCOPED_TRACE(c.kind + std::string("/") + c.fixes);
        // A fresh record per case, so a lock left by one case cannot leak into the next.
        record.NewVisitRecord();
        ASSERT_EQ(TakeMemberCard(
                      record, MemberCard(patient, QString::fromLatin1(c.kind), QString::fromLatin1(c.fixes))),
                  TCardOutcome::Loaded);
        EXPECT_EQ(record.PatientId(), patient);
        EXPECT_EQ(Text("VAA02"), QStringLiteral("HY%1").arg(patient));
        EXPECT_EQ(Text("VCB04"), QStringLiteral("HY%1").arg(patient));
        // The balance is compared as a number, so the stored text form of "1200.50" does not
        // matter.
        EXPECT_EQ(record.Row().FieldByName(QStringLiteral("VBU14")).AsString().toDouble(), 1200.5);
        EXPECT_EQ(record.MemberLock(), c.locks);
        EXPECT_EQ(Text("ABC02") == QStringLiteral("公费"), c.locks);
        // A category chosen later keeps a locked fee class.
        record.Row().Edit();
        record.Row().FieldByName(QStringLiteral("BDP02")).SetAsString(QStringLiteral("城镇职工医保"));
        record.Row().Post();
        // The category is posted first and then reported as picked. An unlocked record is expected
        // to take 医保 from 城镇职工医保, while a locked one keeps the card's 公费.
        record.CategoryPicked(true);
        EXPECT_EQ(Text("ABC02"), c.locks ? QStringLiteral("公费") : QStringLiteral("医保"));
    }
    // A new record has no lock.
    record.NewVisitRecord();
    EXPECT_FALSE(record.MemberLock());
}

TEST_P(CardReadingTest, ARefusedMemberCardLeavesTheRecordAsItWas) {
    const int registered = Registered();
    const int other = Unregistered();
    ASSERT_GT(registered, 0);
    // Another patient is loaded first so that the refused card can be seen leaving this patient,
    // his name and his card number in place.
    record.LoadPatient(other);
    const QString name = Text("VAA05");
    const QString card = Text("VAA02");
    // The card names a patient whose registration is open. TakeMemberCard reports Registered
    // instead of loading him.
    EXPECT_EQ(TakeMemberCard(record, MemberCard(registered, QStringLiteral("2"), QStringLiteral("1"))),
              TCardOutcome::Registered);
    EXPECT_EQ(record.PatientId(), other);
    EXPECT_EQ(Text("VAA05"), name);
    EXPECT_EQ(Text("VAA02"), card);
    EXPECT_NE(Text("ABC02"), QStringLiteral("公费"));
    EXPECT_FALSE(record.MemberLock());
    // A card that names nobody is nothing.
    EXPECT_EQ(TakeMemberCard(record, MemberCard(0, QStringLiteral("2"), QStringLiteral("1"))),
              TCardOutcome::Nothing);
    EXPECT_EQ(record.PatientId(), other);
}

TEST_P(CardReadingTest, AnUnknownHealthCardFillsANewPatientsRecord) {
    // The simulated card service replies with the queued fields and records every request text it
    // receives.
    QnRef<qnhost::HealthCardService> service(new qnhost::HealthCardService);
    service->QueueCard({{QStringLiteral("JKCardNo"), QStringLiteral("JK4401000101")},
                        {QStringLiteral("Name"), QStringLiteral("黄丽萍")},
                        {QStringLiteral("Sex"), QStringLiteral("2")},
                        {QStringLiteral("BirthDate"), QStringLiteral("1990-04-18")},
                        {QStringLiteral("IDCode"), QStringLiteral("440106199004181221")},
                        {QStringLiteral("Nation"), QStringLiteral("汉族")},
                        {QStringLiteral("Address"), QStringLiteral("广州市天河区样例路18号")},
                        {QStringLiteral("PhoneNum"), QStringLiteral("13600000018")}});
    const std::optional<THealthCardReply> reply = AskHealthCard(*service, record);
    ASSERT_TRUE(reply.has_value());
    // The request names the record as the card service expects it.
    ASSERT_EQ(service->Requests().size(), 1);
    const QString request = service->Requests().first();
    // The record is new, so the request carries VAA01 "0". The other two attributes are only
    // checked to be present as written.
    for (const char* attribute : {"VAA01=\"0\"", "ACF01=\"2\"", "Location=\"4\""})
        EXPECT_TRUE(request.contains(QString::fromLatin1(attribute))) << request.toStdString();
    // No stored patient has this card, so an empty callback is passed and the outcome is Filled.
    // JKCardNo goes to VAA82, Name to VAA05, Sex to ABW01, IDCode to VAA15, Address to VAE62,
    // PhoneNum to VAE64 and BirthDate to VAA12.
    EXPECT_EQ(TakeHealthCard(record, *reply, {}), TCardOutcome::Filled);
    EXPECT_EQ(Text("VAA82"), QStringLiteral("JK4401000101"));
    EXPECT_EQ(Text("VAA05"), QStringLiteral("黄丽萍"));
    EXPECT_EQ(Text("ABW01"), QStringLiteral("2"));
    EXPECT_EQ(Text("VAA15"), QStringLiteral("440106199004181221"));
    EXPECT_EQ(Text("VAE62"), QStringLiteral("广州市天河区样例路18号"));
    EXPECT_EQ(Text("VAE64"), QStringLiteral("13600000018"));
    EXPECT_EQ(record.Row().FieldByName(QStringLiteral("VAA12")).AsDateTime().date(), QDate(1990, 4, 18));
    // VAE46 is derived from the birth date, so only a lower bound is checked rather than an exact
    // value.
    EXPECT_GT(record.Row().FieldByName(QStringLiteral("VAE46")).AsInteger(), 30);
}

TEST_P(CardReadingTest, AKnownHealthCardLoadsItsPatientUnlessRegistered) {
    const int patient = Unregistered();
    const int registered = Registered();
    qndb::Connection& db = dm->MainConnection();
    // The bound parameter stores the apostrophe verbatim, so the look-up must match "JK'1" exactly
    // as stored.
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA82 = ? WHERE VAA01 = ?"), {QStringLiteral("JK'1"), patient});
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA82 = 'JK2' WHERE VAA01 = ?"), {registered});
    THealthCardReply reply;
    reply.CardNo = QStringLiteral("JK'1"); // quoted for the look-up, found as it is
    // This patient has no open registration and the card loads him. The second call shows that the
    // callback receives the matched patient's VAA01, and that returning true yields Registered
    // without replacing the loaded patient.
    EXPECT_EQ(TakeHealthCard(record, reply, [](int) { return false; }), TCardOutcome::Loaded);
    EXPECT_EQ(record.PatientId(), patient);
    reply.CardNo = QStringLiteral("JK2");
    int told = 0;
    EXPECT_EQ(TakeHealthCard(record, reply,
                             [&](int vaa01) {
                                 told = vaa01;
                                 return true;
                             }),
              TCardOutcome::Registered);
    EXPECT_EQ(told, registered);
    EXPECT_EQ(record.PatientId(), patient);
}

TEST_P(CardReadingTest, AHealthCardServiceThatFailsChangesNothing) {
    QnRef<qnhost::HealthCardService> service(new qnhost::HealthCardService);
    // Two failures are queued: a reply that does not parse, and a fault. A third call finds the
    // queue empty. All three calls return nothing, each still counts as a request, and the
    // record's VAA05 stays empty.
    service->QueueRawReply(QStringLiteral("<Root><Response>")); // not XML
    service->QueueFault(QStringLiteral("读卡器未连接"));
    for (int i = 0; i < 3; ++i) // the third: no card read
        EXPECT_FALSE(AskHealthCard(*service, record).has_value());
    EXPECT_EQ(service->Requests().size(), 3);
    EXPECT_TRUE(Text("VAA05").isEmpty());
}

QN_DB_TEST_SUITE(CardReadingTest);

} // namespace
