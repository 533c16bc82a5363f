// The visit record of admission registration without a window: a new record's defaults, a
// patient loaded into it, and the save of a new and of a known patient's stay.
#include "common/money.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/diagnoses.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/features/admission/registrationpickers.h"
#include "package/features/admission/registrationrecord.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/golden.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Fixture for the record tests. Each test gets a fresh TRegistrationRecord and its own temporary
// work folder. It starts from the seeded organisation, dictionaries and demo patients.
// Certificates, visits, beds and diagnoses are seeded only by the tests that read them.
class RegistrationRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because everything below works through state and dm's main
        // connection.
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        // The save writes its diagnostic VAE1.XML into this folder. Pointing it at the fixture's
        // temporary directory keeps each test's copy apart and removes it with the fixture.
        state.Paths.WorkFolder = work.path();
        // These user values come back in the record: EmpName as a new record's BCE03E, and Empid 2
        // as the saved stay's BCE01E.
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        state.UserValues.insert(QStringLiteral("EmpNo"), QStringLiteral("0101"));
        state.UserValues.insert(QStringLiteral("DeptId"), QStringLiteral("2"));
        qndb::Connection& db = dm->MainConnection();
        // Seeding opens every test with the same demo patients. Tests refer to ids 1 to 7 of them
        // directly.
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        // Both clocks are pinned to 2024-06-01 10:00. This fixes a new record's VAE11, the ages
        // worked out from birth dates, and the times in the saved XML.
        dm->LocalClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        dm->ServerClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        // A new record takes ward 8 from here, shown as BCK01A 8 and its name in InWard.
        record.SetDefaultWard(8);
    }

    // Looks a field up on the record's single row by its ASCII code.
    TMemField& Field(const char* name) { return record.Row().FieldByName(QString::fromLatin1(name)); }
    // Sets all given fields inside one Edit/Post cycle, so the row is posted once with every value
    // in place.
    void Set(const QList<std::pair<const char*, QVariant>>& values) {
        record.Row().Edit();
        for (const auto& [name, value] : values)
            Field(name).SetValue(value);
        record.Row().Post();
    }
    // The stay data a clerk completes: department, ward and contact.
    void CompleteStay() {
        // Department 4 plus a contact name and phone. The save test finds this phone again as the
        // new patient's VAA43.
        Set({{"BCK01B", 4},
             {"InDept", QStringLiteral("内科")},
             {"VAE68", QStringLiteral("王某")},
             {"VAE71", QStringLiteral("13900000000")}});
    }
    // The saved stay row, read straight from VAE1 with the id bound as a parameter.
    qndb::RowSet Visit(int vae01) {
        return dm->MainConnection().Run(QStringLiteral("SELECT * FROM VAE1 WHERE VAE01 = ?"), {vae01});
    }

    QTemporaryDir work;
    TRegistrationRecord record;
};

// A new record with no patient loaded has patient id 0. It shows the pinned clock as VAE11, a
// 9999-12-30 date as VAE88, the clerk's name from the user values, and ward 8 from SetDefaultWard.
TEST_P(RegistrationRecordTest, ANewRecordTakesItsDefaults) {
    record.NewVisitRecord();
    EXPECT_EQ(Field("ABW01").AsString(), QStringLiteral("9"));
    EXPECT_EQ(Field("ABR01").AsString(), QStringLiteral("2"));
    EXPECT_EQ(Field("ABO01").AsString(), QStringLiteral("3"));
    EXPECT_EQ(Field("ABK02").AsString(), QStringLiteral("治疗"));
    EXPECT_EQ(Field("AAU01").AsString(), QStringLiteral("Y"));
    EXPECT_EQ(Field("VAE19").AsInteger(), 1);
    EXPECT_EQ(Field("VAE44").AsInteger(), 1);
    EXPECT_EQ(Field("VAE04").AsInteger(), 0);
    EXPECT_EQ(Field("VAE11").AsDateTime(), QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    EXPECT_EQ(Field("VAE88").AsDateTime().date(), QDate(9999, 12, 30));
    EXPECT_EQ(Field("BCE03E").AsString(), QStringLiteral("张敏"));
    EXPECT_EQ(Field("BCK01A").AsInteger(), 8);
    EXPECT_EQ(Field("InWard").AsString(), QStringLiteral("内科病区"));
    EXPECT_EQ(record.PatientId(), 0);
}

// The expected number "ZY000001" starts with parameter 110's "ZY" and is eight characters long,
// the value set as parameter 109.
TEST_P(RegistrationRecordTest, ANewPatientsStayIsSavedWithAnInpatientNumber) {
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 109, 1}, QStringLiteral("8"));
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 110, 1}, QStringLiteral("ZY"));
    record.NewVisitRecord();
    Set({{"VAA05", QStringLiteral("孙立新")},
         {"VAE46", 40},
         {"VAA15", QStringLiteral("110105198406010017")}});
    CompleteStay();
    const TRegistrationRecord::TSaved saved = record.Save();
    EXPECT_GT(saved.VisitId, 0);
    // The new patient's id must lie above 7, clear of the seeded demo patients.
    EXPECT_GT(saved.PatientId, 7);
    EXPECT_EQ(saved.InpatientNumber, QStringLiteral("ZY000001"));
    EXPECT_EQ(Field("VAE01").AsInteger(), saved.VisitId); // the record takes the new ids
    EXPECT_EQ(Field("VAA04").AsString(), saved.InpatientNumber);
    EXPECT_EQ(record.CurrentVisitId(), saved.VisitId);

    // The stored stay joins its parts: the new patient, ward 8 from the default, department 4 from
    // CompleteStay, and BCE01E 2 from the Empid user value.
    const qndb::RowSet visit = Visit(saved.VisitId);
    EXPECT_EQ(visit.Value(0, "VAA01").toInt(), saved.PatientId);
    EXPECT_EQ(visit.Value(0, "BCK01A").toInt(), 8);
    EXPECT_EQ(visit.Value(0, "BCK01B").toInt(), 4);
    EXPECT_EQ(visit.Value(0, "BCE01E").toInt(), 2);
    const qndb::RowSet patient = dm->MainConnection().Run(
        QStringLiteral("SELECT VAA05, ABBRP, VAA43 FROM VAA1 WHERE VAA01 = ?"), {saved.PatientId});
    EXPECT_EQ(patient.Value(0, "VAA05").toString(), QStringLiteral("孙立新"));
    EXPECT_EQ(patient.Value(0, "ABBRP").toString(), QStringLiteral("SLX")); // filled before the post
    // The contact phone entered as VAE71 on the stay is also written to the new patient's VAA43.
    EXPECT_EQ(patient.Value(0, "VAA43").toString(), QStringLiteral("13900000000"));

    // The diagnostic copy, as the database received it.
    QFile copy(QDir(work.path()).filePath(QStringLiteral("VAE1.XML")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(&copy));
    // Reads the first Item under the VAE1 element. A patient without a certificate sends VAC01 and
    // SCF01 as "0". VAE11 carries the pinned clock with milliseconds after a colon.
    const QDomElement item = dom.documentElement().firstChildElement("VAE1").firstChildElement("Item");
    EXPECT_EQ(item.attribute("VAA05"), QStringLiteral("孙立新"));
    EXPECT_EQ(item.attribute("VAC01"), "0");
    EXPECT_EQ(item.attribute("SCF01"), "0");
    EXPECT_EQ(item.attribute("VAE11"), "2024-06-01 10:00:00:000");
}

// Loading patient 2 fills his own data, and his first save keeps his id. No number parameters are
// set here, so his inpatient number comes out as "1".
TEST_P(RegistrationRecordTest, AKnownPatientIsLoadedAndKeepsHisNumber) {
    record.NewVisitRecord();
    record.LoadPatient(2);
    EXPECT_EQ(record.PatientId(), 2);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("陈志明"));
    EXPECT_EQ(Field("VAE46").AsInteger(), 39); // from the birth date (1985), by the age rule
    EXPECT_EQ(Field("VAE64").AsString(), QStringLiteral("13902023456"));
    EXPECT_EQ(Field("VAA02").AsString(), QStringLiteral("VIP0001"));
    EXPECT_EQ(Field("VAE19").AsInteger(), 1);
    CompleteStay();
    const TRegistrationRecord::TSaved first = record.Save();
    EXPECT_EQ(first.PatientId, 2);
    EXPECT_EQ(first.InpatientNumber, QStringLiteral("1"));
    // Discharged, he comes again.
    dm->MainConnection().Run(QStringLiteral("UPDATE VAE1 SET VAE26 = VAE11 WHERE VAE01 = ?"),
                             {first.VisitId});

    // With the first stay closed by setting VAE26, a new load of the same patient gives VAE19 2
    // and reuses his existing VAA04.
    record.NewVisitRecord();
    record.LoadPatient(2);
    EXPECT_EQ(Field("VAE19").AsInteger(), 2);
    EXPECT_EQ(Field("VAA04").AsString(), first.InpatientNumber);
    CompleteStay();
    const TRegistrationRecord::TSaved second = record.Save();
    EXPECT_NE(second.VisitId, first.VisitId);
    EXPECT_EQ(second.InpatientNumber, first.InpatientNumber);

    // Another patient's record asks who holds the number.
    record.NewVisitRecord();
    record.LoadPatient(3);
    // NumberHeldBy answers the id of the patient holding a number, or 0. The quoted string must
    // match no row rather than every row.
    EXPECT_EQ(record.NumberHeldBy(first.InpatientNumber), 2);
    EXPECT_EQ(record.NumberHeldBy(QStringLiteral("X' OR '1'='1")), 0);
}

// A patient with an admission certificate brings its doctor, department, diagnosis and contact;
// the saved stay names the outpatient visit, whose certificate is then used. Another patient
// loaded into the same record does not keep the certificate.
TEST_P(RegistrationRecordTest, ThePatientsAdmissionCertificateFillsTheStay) {
    // The certificate seed returns true, and it names outpatient visit 1 for patient 3.
    ASSERT_TRUE(qndb::SeedDemoCertificates(dm->MainConnection())); // patient 3: outpatient visit 1
    // Parameter 139 "1" must be set before LoadPatient, since the copy into BAK05C happens while
    // loading.
    state.Parameters.insert({admission::ProductId, admission::ModuleId, 139, 1}, QStringLiteral("1"));
    record.NewVisitRecord();
    record.LoadPatient(3);
    EXPECT_EQ(record.OutpatientVisitId(), 1);
    EXPECT_EQ(Field("BCE02A").AsString(), QStringLiteral("1101"));
    EXPECT_EQ(Field("BCE03A").AsString(), QStringLiteral("陈伟"));
    EXPECT_EQ(Field("BCK01B").AsInteger(), 4);
    EXPECT_EQ(Field("InDept").AsString(), QStringLiteral("内科"));
    EXPECT_EQ(Field("BAK05A").AsString(), QStringLiteral("2型糖尿病"));
    EXPECT_EQ(Field("BAK05C").AsString(), QStringLiteral("2型糖尿病")); // parameter 139
    EXPECT_EQ(Field("VAE68").AsString(), QStringLiteral("李明"));       // the patient has no contact
    EXPECT_EQ(Field("VAE71").AsString(), QStringLiteral("13800001111"));
    EXPECT_EQ(Field("ABK02").AsString(), QStringLiteral("治疗"));
    // The marital status with its own name, not the new record's default name.
    EXPECT_EQ(Field("ACK01").AsString(), QStringLiteral("10"));
    EXPECT_EQ(Field("ACK02").AsString(), QStringLiteral("未婚"));

    // Loading another patient into the same record drops the certificate's outpatient visit.
    // Loading patient 3 again brings it back for the save.
    record.LoadPatient(4); // the search row, another patient
    EXPECT_EQ(record.OutpatientVisitId(), 0);
    record.LoadPatient(3);
    const int vae01 = record.Save().VisitId;
    // The saved stay stores the certificate's outpatient visit as VAC01.
    EXPECT_EQ(Visit(vae01).Value(0, "VAC01").toInt(), 1);

    record.NewVisitRecord();
    record.LoadPatient(3); // the certificate is used
    // After that save the certificate counts as used, so a new record for patient 3 no longer
    // finds it.
    EXPECT_EQ(record.OutpatientVisitId(), 0);
}

// What the search row lists of a patient: his open stay and whether it is a booking; records
// merged away are not listed. The black-list mark and the open registration of a patient.
TEST_P(RegistrationRecordTest, WhatTheSearchRowAndTheChecksSeeOfAPatient) {
    qndb::Connection& db = dm->MainConnection();
    const QDateTime now = QDateTime(QDate(2024, 6, 1), QTime(10, 0));
    // Stay 60 of patient 2 has VAE44 0 and stay 61 of patient 4 has VAE44 1. The search script
    // shows them with different status texts, and patient 2's is the booking.
    db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE08, VAE11, VAE19, VAE44) VALUES"
                          "(60, 2, 0, 0, ?, 1, 0), (61, 4, 0, 0, ?, 1, 1)"),
           {now, now});
    // Patient 7 is marked as merged into patient 1, which keeps him out of the search result.
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = 2, MergedInto = 1 WHERE VAA01 = 7"));
    // Patient 5 has one row with DoStyle 2. Patient 6 has a row with VDF02 0 followed by a later
    // row with VDF02 1, which takes his mark away.
    db.Run(QStringLiteral("INSERT INTO VDF1(VDF01, VAA01, VDF02, VFD10, DoStyle, VDF07) VALUES"
                          "(1, 5, 0, '欠费', 2, ?), (2, 6, 0, '吵闹', 1, ?), (3, 6, 1, '已结清', 1, ?)"),
           {now, now, now});
    TMemTable found;
    dm->OpenScriptToTable(found, 872, false, true, false);
    // Patient id mapped to (stay id, status text). QHash::insert replaces, so a patient listed
    // twice would keep only his last row.
    QHash<int, std::pair<int, QString>> stays;
    for (found.First(); !found.Eof(); found.Next())
        stays.insert(found.FieldByName(QStringLiteral("VAA01")).AsInteger(),
                     {found.FieldByName(QStringLiteral("VAE01")).AsInteger(),
                      found.FieldByName(QStringLiteral("VAE44")).AsString()});
    EXPECT_EQ(stays.value(2), std::pair(60, QStringLiteral("预订")));
    EXPECT_EQ(stays.value(4), std::pair(61, QStringLiteral("已登记")));
    // Patient 3 has no open stay, and the script still lists him, with stay 0 and an empty status.
    EXPECT_EQ(stays.value(3), std::pair(0, QString()));
    EXPECT_FALSE(stays.contains(7));

    EXPECT_TRUE(TRegistrationRecord::IsRegistered(4));
    EXPECT_TRUE(TRegistrationRecord::IsRegistered(2)); // a booking is open too
    EXPECT_FALSE(TRegistrationRecord::IsRegistered(3));
    // Patient 5's DoStyle 2 row comes back as a mark that refuses, with its reason text.
    const std::optional<TBlackListMark> refused = TRegistrationRecord::BlackListMark(5);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Reason, QStringLiteral("欠费"));
    EXPECT_TRUE(refused->Refuses);
    EXPECT_FALSE(TRegistrationRecord::BlackListMark(6)); // the mark was taken away
    // Id 0, no patient, has no mark.
    EXPECT_FALSE(TRegistrationRecord::BlackListMark(0));
}

// The registration's scripts run on the database with the arguments the window gives them, and
// answer the columns it reads.
TEST_P(RegistrationRecordTest, TheRegistrationsScriptsAnswerWhatTheWindowReads) {
    qndb::SeedDemoVisits(dm->MainConnection());
    qndb::SeedDemoCertificates(dm->MainConnection());
    qndb::SeedDemoBeds(dm->MainConnection());
    qndb::SeedDiagnoses(dm->MainConnection());
    // One case per script: its number, the arguments the window formats into it, a column it must
    // answer, and a minimum row count. Strings are quoted with qn::QuotedStr, so the apostrophes
    // in "O'Neil", "S'1" and "JK'1" must run without an error.
    struct Case {
        int script;
        TArgList args;
        const char* column;
        int rows; // at least
    } cases[] = {
        {2026, {4}, "BCK03", 1},
        {621, {qn::QuotedStr(QStringLiteral("%"))}, "BBY05", 1},
        {8040, {qn::QuotedStr(QStringLiteral("浙江省")), 1}, "ABU02", 2},
        {8040, {qn::QuotedStr(QStringLiteral("O'Neil")), 1}, "ABU02", 0},
        {5240, {qn::QuotedStr(QStringLiteral("普通病人"))}, "ABC02", 1},
        {16824, {1}, "VAE19", 1},
        {4166, {1, 1}, "FeeNum", 1},
        {7231, {1}, "BCK03", 1},
        {17436, {1}, "ABK02", 1},
        {873, {}, "VAA03", 1},
        {1014, {}, "BCE03", 1},
        {2251, {}, "IAA03", 2},
        {2158, {1}, "IAB03", 2},
        {2254, {1, 2}, "IAI04", 2},
        {2715, {1}, "IAD04", 5},
        {2229, {1}, "IAR32", 0},
        {2242,
         {qn::QuotedStr(QStringLiteral("O'Neil")), qn::QuotedStr(QStringLiteral("S'1")), 0},
         "VAA04",
         0},
        {15449, {1}, "VAA01", 0},
        {16905, {qn::QuotedStr(QStringLiteral("JK'1"))}, "VAA01", 0},
        {3162, {qn::QuotedStr(QStringLiteral("城镇职工医保"))}, "BEP06", 1},
        {17106, {8, 4}, "BCQ04", 10},
        {624, {qn::QuotedStr(QStringLiteral("D"))}, "BAK05", 40},
    };
    for (const Case& c : cases) {
        // Tags each failure with the script number, since all the cases share one loop.
        SCOPED_TRACE(c.script);
        TMemTable table;
        // A script that throws stops the loop, because its table could not be checked.
        ASSERT_NO_THROW(dm->OpenScriptFmtToTable(table, c.args, c.script, false, true, false));
        EXPECT_NE(table.FindField(QString::fromLatin1(c.column)), nullptr);
        EXPECT_GE(table.RowCount(), c.rows);
    }
}

// The bed picker lists the ward's beds open to the department, each with the patient lying in it
// now; a bed kept for another department, a stopped bed or a discharged stay's bed are not his.
TEST_P(RegistrationRecordTest, TheBedPickerShowsTheWardsBedsAndWhoLiesInThem) {
    // Ward 8's beds go through the picker script with department 4 and then department 5. Bed 09
    // is moved to department 5 and bed 10 is stopped.
    qndb::Connection& db = dm->MainConnection();
    qndb::SeedDemoVisits(db);
    ASSERT_TRUE(qndb::SeedDemoBeds(db));
    // Seeding beds reports true the first time and false when the beds are already there.
    EXPECT_FALSE(qndb::SeedDemoBeds(db)); // once
    db.Run(QStringLiteral("UPDATE BCQ1 SET BCK01B = 5 WHERE BCK01 = 8 AND BCQ04 = '09'"));
    db.Run(QStringLiteral("UPDATE BCQ1 SET Stopped = 1 WHERE BCK01 = 8 AND BCQ04 = '10'"));
    const int inWard =
        db.Run(QStringLiteral("SELECT MIN(VAE01) FROM VAE1 WHERE VAE44 BETWEEN 1 AND 4")).Value(0, 0).toInt();
    ASSERT_GT(inWard, 0);
    // That stay is put in bed 03, so bed 03 must show his name.
    db.Run(QStringLiteral("UPDATE VAE1 SET BCK01C = 8, BCQ04B = '03' WHERE VAE01 = ?"), {inWard});
    // Every other stay is put in bed 04 with VAE44 5, so bed 04 shows no patient even though stays
    // point at it.
    db.Run(QStringLiteral("UPDATE VAE1 SET BCK01C = 8, BCQ04B = '04', VAE44 = 5 WHERE VAE01 <> ?"), {inWard});
    const QString name = db.Run(QStringLiteral("SELECT p.VAA05 FROM VAA1 p JOIN VAE1 e ON e.VAA01 = p.VAA01 "
                                               "WHERE e.VAE01 = ?"),
                                {inWard})
                             .Value(0, 0)
                             .toString();
    TMemTable beds;
    dm->OpenScriptFmtToTable(beds, {8, 4}, 17106, false, true, false);
    QStringList numbers;
    for (beds.First(); !beds.Eof(); beds.Next()) {
        const QString bed = beds.FieldByName(QStringLiteral("BCQ04")).AsString();
        numbers << bed;
        // Only bed 03 names a patient. The bed number is streamed in so a failure says which bed.
        EXPECT_EQ(beds.FieldByName(QStringLiteral("VAA05")).AsString(), bed == u"03" ? name : QString())
            << bed.toStdString();
    }
    // Department 4 sees beds 01 to 08 in order. 09 belongs to another department and 10 is
    // stopped.
    EXPECT_EQ(numbers, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08"}));
    dm->OpenScriptFmtToTable(beds, {8, 5}, 17106, false, true, false);
    // Department 5 sees the same eight beds plus bed 09, which makes 9 rows. Stopped bed 10 still
    // stays out.
    EXPECT_EQ(beds.RowCount(), 9); // the surgeons' bed too
}

// The three diagnosis rows pick from the catalogue of their kind; with parameter 112 "1" they
// take the typed text and their look-ups do nothing.
TEST(RegistrationPickers, TheDiagnosisRowsPickFromTheCatalogueOrTakeTheTypedText) {
    TMemTable row;
    // Each diagnosis field's expected picker mode, the kind argument already quoted, and the id
    // field it copies into.
    const struct {
        const char* field;
        int mode;
        const char* kind;
        const char* id;
    } pickers[] = {{"BAK05A", 0x180001, "'D'", "BAK01A"},
                   {"BAK05B", 0x1, "'B'", "BAK01B"},
                   {"BAK05C", 0x100001, "'D'", "BAK01C"}};
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.field);
        const TRecordPicker* picker = RegistrationPickerOf(QString::fromLatin1(p.field));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->pickerNo, 624);
        EXPECT_EQ(picker->mode, p.mode);
        // The row has no fields, so the single argument comes from the picker alone.
        const TArgList args = PickerArguments(*picker, row);
        ASSERT_EQ(args.size(), 1);
        EXPECT_EQ(args[0].AsString(), QString::fromLatin1(p.kind));
        // The picker copies two values, the id field first and then the diagnosis name into the
        // field itself.
        ASSERT_EQ(picker->copies.size(), 2);
        EXPECT_EQ(picker->copies[0].field, QString::fromLatin1(p.id));
        EXPECT_EQ(picker->copies[1].field, QString::fromLatin1(p.field));
        // " 1" counts as the parameter being on despite its space. Empty, "0" and "2" do not, and
        // a field that is no diagnosis row never does.
        EXPECT_TRUE(DiagnosisTypedAsName(QString::fromLatin1(p.field), QStringLiteral(" 1")));
        for (const char* other : {"", "0", "2"})
            EXPECT_FALSE(DiagnosisTypedAsName(QString::fromLatin1(p.field), QString::fromLatin1(other)));
    }
    EXPECT_FALSE(DiagnosisTypedAsName(QStringLiteral("InDept"), QStringLiteral("1")));
}

// A bed needs the ward and the department first, the insurance diseases their institution.
TEST(RegistrationPickers, ALookUpWaitsForTheRowItNeeds) {
    TMemTable row;
    // A single appended row with the three integer codes that the look-ups depend on.
    for (const char* field : {"IAA01", "BCK01A", "BCK01B"})
        row.AddField(QString::fromLatin1(field), ftInteger);
    row.Open();
    row.Append();
    // Rewrites the one row for each case. A 0 counts as nothing chosen.
    const auto set = [&](int institution, int ward, int department) {
        row.Edit();
        row.FieldByName(QStringLiteral("IAA01")).SetValue(institution);
        row.FieldByName(QStringLiteral("BCK01A")).SetValue(ward);
        row.FieldByName(QStringLiteral("BCK01B")).SetValue(department);
        row.Post();
    };
    struct Case {
        const char* field;
        int institution, ward, department;
        const char* row; // none: the look-up opens
        const char* message;
    } cases[] = {
        {"IAD04", 0, 8, 4, "IAA01", "请选择保险机构！"}, {"IAD04", 1, 0, 0, nullptr, nullptr},
        {"BCQ04B", 1, 0, 0, "InWard", "请选择病区。"},   {"BCQ04B", 1, 0, 4, "InWard", "请选择病区。"},
        {"BCQ04B", 1, 8, 0, "InDept", "请选择科室。"},   {"BCQ04B", 0, 8, 4, nullptr, nullptr},
        {"InWard", 0, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        set(c.institution, c.ward, c.department);
        const std::optional<TPickerRefusal> refusal = PickerRefusal(QString::fromLatin1(c.field), row);
        // A null row in the case means the look-up must open, so no refusal is expected.
        ASSERT_EQ(refusal.has_value(), c.row != nullptr);
        if (refusal) {
            EXPECT_EQ(refusal->row, QString::fromLatin1(c.row));
            EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
        }
    }
}

// A stay with a ward starts with its category's credit values; a category without them gives 0.
TEST_P(RegistrationRecordTest, TheCategoryGivesTheStaysCreditValues) {
    record.NewVisitRecord();
    // Each set is its own Edit/Post cycle, so every value is posted before RefreshCreditValues
    // reads the row.
    const auto set = [&](const char* field, const QVariant& value) {
        record.Row().Edit();
        record.Row().FieldByName(QString::fromLatin1(field)).SetValue(value);
        record.Row().Post();
    };
    const auto money = [&](const char* field) {
        return record.Row().FieldByName(QString::fromLatin1(field)).AsMoney();
    };
    set("BDP02", QStringLiteral("城镇职工医保"));
    set("BCK01A", QVariant());
    set("BEP06", QVariant::fromValue(qn::Money::FromInteger(7)));
    // With BCK01A null the refresh changes nothing, and the BEP06 of 7 set by hand survives.
    record.RefreshCreditValues(); // no ward yet: nothing
    EXPECT_EQ(money("BEP06"), qn::Money::FromInteger(7));
    set("BCK01A", 9);
    // With ward 9 the category "城镇职工医保" gives BEP05 500 and BEP06 3000.
    record.RefreshCreditValues();
    EXPECT_EQ(money("BEP05"), qn::Money::FromInteger(500));
    EXPECT_EQ(money("BEP06"), qn::Money::FromInteger(3000));
    set("BDP02", QStringLiteral("普通病人"));
    // A category without credit values sets both fields to an empty Money.
    record.RefreshCreditValues();
    EXPECT_EQ(money("BEP05"), qn::Money());
    EXPECT_EQ(money("BEP06"), qn::Money());
}

// A stay saved for patient 1 is reopened by its id in a second record in Modify mode. Clearing
// InWard must clear BCK01A in the stored row. The save keeps the same VAE01, and VAE1 still holds
// one row, so the visit was updated, not added.
TEST_P(RegistrationRecordTest, AVisitIsChangedInModeModifyAndACodeWithoutItsNameIsCleared) {
    record.NewVisitRecord();
    record.LoadPatient(1);
    CompleteStay();
    const int vae01 = record.Save().VisitId;

    TRegistrationRecord modify;
    modify.Mode() =
        ModeForPackage(QStringLiteral("Modify"), TRegistrationKind::Admission, TVisitKind::Inpatient, vae01);
    modify.Load(vae01);
    EXPECT_EQ(modify.PatientId(), 1);
    EXPECT_EQ(modify.Row().FieldByName(QStringLiteral("InDept")).AsString(), QStringLiteral("内科"));
    modify.Row().Edit();
    modify.Row().FieldByName(QStringLiteral("VAE83")).SetAsString(QStringLiteral("外院转入"));
    modify.Row().FieldByName(QStringLiteral("InWard")).SetAsString(QString());
    modify.Row().Post();
    EXPECT_EQ(modify.Save().VisitId, vae01);
    const qndb::RowSet visit = Visit(vae01);
    EXPECT_EQ(visit.Value(0, "VAE83").toString(), QStringLiteral("外院转入"));
    EXPECT_TRUE(visit.Value(0, "BCK01A").isNull());
    EXPECT_EQ(dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt(), 1);
}

// A card that names a registered patient loads him; the card's address only fills an empty one.
TEST_P(RegistrationRecordTest, ACardOfAKnownPatientLoadsHim) {
    record.NewVisitRecord();
    // The card names patient 3 and carries an address different from his stored one.
    IQNIDCardInfo card;
    card.PatientId = 3;
    card.Name = QStringLiteral("李晓燕");
    card.Address = QStringLiteral("上海市徐汇区某路1号");
    record.TakeIdentityCard(card, true);
    EXPECT_EQ(record.PatientId(), 3);
    EXPECT_EQ(Field("VAA05").AsString(), QStringLiteral("李晓燕"));
    // Patient 3 already has an address in VAE57, so the card's address is not taken.
    EXPECT_NE(Field("VAE57").AsString(), QStringLiteral("上海市徐汇区某路1号")); // his own is kept
    EXPECT_FALSE(Field("VAE57").AsString().isEmpty());
    EXPECT_TRUE(record.HoldsIdentityCard());
}

// With BCK01B set to 99 the save throws. Afterwards VAE1 is empty and patient 1's VAA04 is still
// null, so neither the stay nor a number was written.
TEST_P(RegistrationRecordTest, ARefusedSaveWritesNothing) {
    record.NewVisitRecord();
    record.LoadPatient(1);
    CompleteStay();
    Set({{"BCK01B", 99}});
    EXPECT_THROW(record.Save(), std::exception);
    EXPECT_EQ(dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt(), 0);
    EXPECT_TRUE(dm->MainConnection()
                    .Run(QStringLiteral("SELECT VAA04 FROM VAA1 WHERE VAA01 = 1"))
                    .Value(0, 0)
                    .isNull());
}

// The record XML the database receives, against its golden file (QN_UPDATE_GOLDEN=1 writes it
// anew after a deliberate change).
TEST_P(RegistrationRecordTest, TheRecordXmlIsAsKept) {
    // The XML is built without saving, for patient 2 with the completed stay. The pinned clocks
    // and user values from SetUp keep it comparable with the golden file.
    record.NewVisitRecord();
    record.LoadPatient(2);
    CompleteStay();
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    const QString xml = record.BuildSaveXml(*doc);
    ExpectGolden(QStringLiteral("registration/visit-record.xml"), xml);
}

TEST_P(RegistrationRecordTest, TheHospitalsNamedCheckAndStayCountAreItsOwn) {
    record.NewVisitRecord();
    record.LoadPatient(2);
    // The default named check answers no rows, which gives Pass.
    EXPECT_EQ(record.CheckNamedQuery().Verdict, TSiteCheck::Pass); // the default has no rows

    // A site that stops patients with a debt and counts stays from 10.
    dm->MainConnection().Run(
        QStringLiteral("UPDATE Sys_NamedQueries SET SqlText = 'SELECT 2 AS DoStyle, ''欠费病人'' AS ShowInfo "
                       "FROM VAA1 WHERE VAA01 = CAST(:VAA01 AS INTEGER) AND VAA01 = 2' WHERE Name = "
                       "'QN.S.BeforeInhosCheck'"));
    // A site's QN.HospitalizationTimes query supplies the stay count, here a constant 10.
    dm->MainConnection().Run(QStringLiteral(
        "UPDATE Sys_NamedQueries SET SqlText = 'SELECT 10 AS VAE19' WHERE Name = 'QN.HospitalizationTimes'"));
    const TSiteCheck check = record.CheckNamedQuery();
    EXPECT_EQ(check.Verdict, TSiteCheck::Stop);
    EXPECT_EQ(check.Text, QStringLiteral("欠费病人"));
    // Patient 3 gets no row from the check, so it passes. His VAE19 comes from the replaced count
    // query, giving 10.
    record.NewVisitRecord();
    record.LoadPatient(3);
    EXPECT_EQ(record.CheckNamedQuery().Verdict, TSiteCheck::Pass);
    EXPECT_EQ(Field("VAE19").AsInteger(), 10);
}

QN_DB_TEST_SUITE(RegistrationRecordTest);

} // namespace
