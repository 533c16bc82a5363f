// Batch admission without a window: patients listed from identity and insurance cards, the
// admission data's checks, and the admission of the list, each patient in his own transaction
// through the registration's save.
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/diagnoses.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/helpers.h"
#include "package/features/admission/batchadmission.h"
#include "package/features/insurance/sirecords.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/fakeidcard.h"

#include <QSet>
#include <QTemporaryDir>

namespace {

// Fixture over DataModuleTest: a seeded database, fixed clocks and an opened batch, with helpers
// to fill the admission data, make identity cards, count rows and read the listed patient.
class BatchAdmissionTest : public DataModuleTest {
protected:
    // The base SetUp runs first because it creates dm, whose main connection the seeds write to;
    // the batch is opened last, once the organisation, dictionaries, diagnoses, patients and
    // visits it reads exist.
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDiagnoses(db);
        qndb::SeedDemoPatients(db);
        qndb::SeedDemoVisits(db); // patients 1 and 2 lie in hospital
        // Both clocks return the same fixed moment, so ages taken from cards and the admission
        // times do not depend on when the test runs.
        dm->LocalClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        dm->ServerClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        batch.Open();
    }

    // Department 4 (内科), its ward 8, diagnosis 1 (肺炎), a doctor and a memo.
    void FillData() {
        // Every value goes in under one Edit and one Post, so the checks and the admission see a
        // complete row.
        TMemTable& data = batch.Data();
        data.Edit();
        for (const auto& [field, value] :
             QList<std::pair<const char*, QVariant>>{{"BCK01C", 4},
                                                     {"BCK03C", QStringLiteral("内科")},
                                                     {"BCK01D", 8},
                                                     {"BCK03D", QStringLiteral("内科病区")},
                                                     {"BAK01C", 1},
                                                     {"BAK05C", QStringLiteral("肺炎")},
                                                     {"BCE02C", QStringLiteral("0101")},
                                                     {"BCE03C", QStringLiteral("张敏")},
                                                     {"VAE83", QStringLiteral("体检团队")}})
            data.FieldByName(QString::fromLatin1(field)).SetValue(value);
        data.Post();
    }
    // Derives sex and birth date from the number: its 17th digit odd gives 1 and even gives 2, and
    // digits 7 to 14 are read as yyyyMMdd; for 330106199001010011 the 17th digit is 1, so sex 1,
    // and the address ends in 011.
    IQNIDCardInfo Card(const QString& name, const QString& number) {
        IQNIDCardInfo card;
        card.Name = name;
        card.IdNumber = number;
        card.Sex = number.mid(16, 1).toInt() % 2 ? 1 : 2;
        card.BirthDate = QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd"));
        card.Nation = QStringLiteral("汉");
        card.Address = QStringLiteral("杭州市演示路%1号").arg(number.right(3));
        return card;
    }
    // The table name is pasted into the SQL text, so only the literal names written in these tests
    // go here.
    int Count(const char* table) {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)))
            .Value(0, 0)
            .toInt();
    }
    // Reads from the patient list's current row, so callers move it with First or Last beforehand.
    QString Listed(const char* field) {
        return batch.Patients().FieldByName(QString::fromLatin1(field)).AsString();
    }

    // Work folder handed to the batch as WorkFolder; declared before batch, it is destroyed after
    // it.
    QTemporaryDir work;
    TBatchAdmission batch;
};

// Six reads of five distinct numbers: the repeat of the first card must not add a row.
TEST_P(BatchAdmissionTest, FiveCardsAdmitFivePatientsEachWithHisOwnInpatientNumber) {
    const QString numbers[] = {"330106199001010011", "330106198502020022", "330106197803030033",
                               "330106200004040044", "330106196505050055"};
    const QString names[] = {"赵一", "钱二", "孙三", "李四", "周五"};
    for (int i = 0; i < 5; ++i)
        batch.TakeIdentityCard(Card(names[i], numbers[i]));
    batch.TakeIdentityCard(Card(names[0], numbers[0])); // read twice, listed once
    ASSERT_EQ(batch.Patients().RecordCount(), 5);
    batch.Patients().First();
    EXPECT_EQ(Listed("ABBRP"), QStringLiteral("ZY"));
    EXPECT_EQ(Listed("VAA12").left(10), QStringLiteral("1990-01-01"));
    // VAA10 holds the age worked out from the card's birth digits at the fixed clock, which comes
    // to 34.
    EXPECT_EQ(batch.Patients().FieldByName(QStringLiteral("VAA10")).AsInteger(), 34);
    FillData();
    const int visitsBefore = Count("VAE1");
    QList<int> told;
    // The callback runs once per patient with the count done so far and the list's total, hence 1
    // to 5 against 5.
    const TBatchReport report = batch.AdmitAll([&](int done, int total) {
        EXPECT_EQ(total, 5);
        told.append(done);
    });
    EXPECT_EQ(told, (QList<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(report.Admitted.size(), 5) << report.Text().toStdString();
    EXPECT_TRUE(report.Refused.isEmpty());
    EXPECT_TRUE(report.Text().startsWith(QStringLiteral("保存成功。"))) << report.Text().toStdString();
    // Admitted patients leave the list, so a later AdmitAll cannot admit them again.
    EXPECT_TRUE(batch.Patients().IsEmpty()); // nobody is left to admit twice
    EXPECT_EQ(Count("VAE1"), visitsBefore + 5);
    QSet<QString> inpatientNumbers;
    for (const TBatchAdmitted& a : report.Admitted) {
        // Each admitted visit is joined to its patient to check the stored stay against FillData:
        // ward 8 lands in BCK01A and department 4 in BCK01B.
        const qndb::RowSet stay = dm->MainConnection().Run(
            QStringLiteral(
                "SELECT e.VAA04, e.BCK01A, e.BCK01B, e.BAK01C, e.BAK05C, e.BCE03C, e.VAE83, a.VAA05, "
                "a.VAA15 FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 WHERE e.VAE01 = ?"),
            {a.VisitId});
        ASSERT_EQ(stay.RowCount(), 1);
        EXPECT_EQ(stay.Value(0, "VAA04").toString(), a.InpatientNumber);
        EXPECT_EQ(stay.Value(0, "VAA05").toString(), a.Name);
        EXPECT_EQ(stay.Value(0, "BCK01A").toInt(), 8);
        EXPECT_EQ(stay.Value(0, "BCK01B").toInt(), 4);
        EXPECT_EQ(stay.Value(0, "BAK01C").toInt(), 1);
        EXPECT_EQ(stay.Value(0, "BAK05C").toString(), QStringLiteral("肺炎"));
        EXPECT_EQ(stay.Value(0, "BCE03C").toString(), QStringLiteral("张敏"));
        EXPECT_EQ(stay.Value(0, "VAE83").toString(), QStringLiteral("体检团队"));
        inpatientNumbers.insert(a.InpatientNumber);
    }
    // Five distinct inpatient numbers: every admission took a number of its own.
    EXPECT_EQ(inpatientNumbers.size(), 5);
}

// A patient already in hospital and a row the database refuses are named with their reasons and
// stay in the list; everybody else is admitted, and the refused row left nothing behind.
TEST_P(BatchAdmissionTest, ARefusedPatientIsNamedAndTheOthersAreAdmitted) {
    // Five rows are listed: a new card, patient 1 already in hospital, a nameless card, stored
    // patient 3 and a second new card.
    batch.TakeIdentityCard(Card(QStringLiteral("赵一"), QStringLiteral("330106199001010011")));
    ASSERT_TRUE(batch.AddRegistered(1));                                           // in hospital
    batch.TakeIdentityCard(Card(QString(), QStringLiteral("330106198502020022"))); // no name
    ASSERT_TRUE(batch.AddRegistered(3));
    batch.TakeIdentityCard(Card(QStringLiteral("周五"), QStringLiteral("330106196505050055")));
    FillData();
    const int patientsBefore = Count("VAA1");
    const int visitsBefore = Count("VAE1");
    const TBatchReport report = batch.AdmitAll();
    // Three are admitted (the two named new cards and patient 3) and two refused in list order:
    // patient 1 first with the fixed text, then the nameless row with a reason of its own.
    ASSERT_EQ(report.Admitted.size(), 3);
    ASSERT_EQ(report.Refused.size(), 2);
    EXPECT_EQ(report.Refused[0].Reason, QStringLiteral("该病人已经登记！"));
    EXPECT_FALSE(report.Refused[1].Reason.isEmpty());
    EXPECT_EQ(Count("VAE1"), visitsBefore + 3);
    // Only the two named new cards made patients; patient 3 existed already, and the nameless
    // row's failed transaction left no patient.
    EXPECT_EQ(Count("VAA1"), patientsBefore + 2); // the nameless row made no patient
    EXPECT_TRUE(report.Text().startsWith(QStringLiteral("入院3人，未入院2人。")))
        << report.Text().toStdString();
    EXPECT_TRUE(report.Text().contains(QStringLiteral("该病人已经登记！")));
    // Both refused rows stay listed, each with its reason in the Reason field.
    ASSERT_EQ(batch.Patients().RecordCount(), 2);
    batch.Patients().First();
    EXPECT_EQ(Listed("Reason"), QStringLiteral("该病人已经登记！"));
    // A second run admits none of them again.
    const TBatchReport again = batch.AdmitAll();
    EXPECT_TRUE(again.Admitted.isEmpty());
    EXPECT_EQ(Count("VAE1"), visitsBefore + 3);
}

// A reader that is not ready or fails is told with its text; the list keeps what was read.
TEST_P(BatchAdmissionTest, AnUnreadableCardIsToldAndTheListKeepsWhatWasRead) {
    fakehost::FakeIDCard reader;
    reader.FailOpen = true;
    reader.Open(QStringLiteral("Default"));
    // With FailOpen the reader's Open fails, and reading from it throws rather than returning
    // false.
    EXPECT_THROW(batch.ReadIdentityCard(reader), std::exception);
    reader.FailOpen = false;
    reader.Open(QStringLiteral("Default"));
    reader.Cards.enqueue(reader.Card(QStringLiteral("赵一"), QStringLiteral("330106199001010018")));
    // Reading returns true when a queued card was taken into the list and false when the queue is
    // empty.
    EXPECT_TRUE(batch.ReadIdentityCard(reader));
    EXPECT_FALSE(batch.ReadIdentityCard(reader)); // no card on the reader
    reader.Close();
    try {
        // A closed reader throws with a non-empty message, and the row read earlier stays listed.
        batch.ReadIdentityCard(reader);
        ADD_FAILURE() << "a closed reader reads nothing";
    } catch (const std::exception& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
    ASSERT_EQ(batch.Patients().RecordCount(), 1);
    EXPECT_EQ(Listed("VAA05"), QStringLiteral("赵一"));
    EXPECT_EQ(Listed("ABW02"), QStringLiteral("男"));
}

// Twenty reads of which three fail and one is a patient in hospital: the failures are told at
// reading, the one in hospital is named at admission, the sixteen others are admitted.
TEST_P(BatchAdmissionTest, ABatchAdmitsEveryoneItCanAndNamesTheRest) {
    fakehost::FakeIDCard reader;
    reader.Open(QStringLiteral("Default"));
    // Builds 17 digits from a fixed prefix, the month i % 12 + 1 and i in five digits, then
    // appends a check character: each digit is multiplied by its weight, the products are summed,
    // and the sum mod 11 picks from the table string; for i = 12 the 17 digits are
    // 33010619800100012.
    const auto number = [](int i) {
        const QString base = QStringLiteral("3301061980%1%2")
                                 .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i, 5, 10, QLatin1Char('0'))
                                 .left(17);
        const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int k = 0; k < 17; ++k)
            sum += base[k].digitValue() * weights[k];
        return base + QStringLiteral("10X98765432")[sum % 11];
    };
    int told = 0;
    // Reads 3, 9 and 15 are made on a closed reader and throw; read 12 carries PatientId 1, a
    // patient in hospital; the other sixteen are new people.
    for (int i = 0; i < 20; ++i) {
        const bool unreadable = i == 3 || i == 9 || i == 15;
        if (unreadable)
            reader.Close();
        else if (i == 12) {
            IQNIDCardInfo inHospital = reader.Card(QStringLiteral("王建国"), number(i));
            inHospital.PatientId = 1;
            reader.Cards.enqueue(inHospital);
        } else {
            reader.Cards.enqueue(reader.Card(QStringLiteral("病人%1").arg(i), number(i)));
        }
        try {
            batch.ReadIdentityCard(reader);
        } catch (const std::exception&) {
            ++told;
            reader.Open(QStringLiteral("Default"));
        }
    }
    EXPECT_EQ(told, 3);
    // Twenty reads less three failures leave 17 rows.
    ASSERT_EQ(batch.Patients().RecordCount(), 17);
    FillData();
    const TBatchReport report = batch.AdmitAll();
    // All but the one in hospital are admitted; he alone stays listed, as patient 1.
    EXPECT_EQ(report.Admitted.size(), 16);
    ASSERT_EQ(report.Refused.size(), 1);
    EXPECT_EQ(report.Refused[0].Reason, QStringLiteral("该病人已经登记！"));
    EXPECT_EQ(batch.Patients().RecordCount(), 1);
    EXPECT_EQ(batch.Patients().FieldByName(QStringLiteral("VAA01")).AsInteger(), 1);
}

// Each case first restores all three parts with FillData, then clears the id and the name of each
// part given as 0; MissingData returns the first missing part in the order department, ward,
// diagnosis, as the case with all three cleared, reporting the department, shows.
TEST_P(BatchAdmissionTest, TheAdmissionDataIsCheckedInItsOrder) {
    struct Case {
        int department, ward, diagnosis;
        const char* row;
        const char* text;
    } cases[] = {
        {0, 8, 1, "BCK03C", "入院科室不能为空。"},
        {4, 0, 1, "BCK03D", "入院病区不能为空。"},
        {4, 8, 0, "BAK05C", "入院诊断不能为空。"},
        {0, 0, 0, "BCK03C", "入院科室不能为空。"},
        {4, 8, 1, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        FillData();
        TMemTable& data = batch.Data();
        data.Edit();
        for (const auto& [id, name, value] :
             {std::tuple{"BCK01C", "BCK03C", c.department}, std::tuple{"BCK01D", "BCK03D", c.ward},
              std::tuple{"BAK01C", "BAK05C", c.diagnosis}}) {
            if (value == 0) {
                data.FieldByName(QString::fromLatin1(id)).Clear();
                data.FieldByName(QString::fromLatin1(name)).Clear();
            }
        }
        data.Post();
        const std::optional<TRegistrationRefusal> missing = batch.MissingData();
        // A complete row gives no refusal; otherwise the refusal names the missing part's name
        // field and its text.
        ASSERT_EQ(missing.has_value(), c.row != nullptr);
        if (missing) {
            EXPECT_EQ(missing->Field, QString::fromLatin1(c.row));
            EXPECT_EQ(missing->Text, QString::fromUtf8(c.text));
        }
    }
    // No card was taken in this test, so the list is empty and RefuseEmptyList throws.
    EXPECT_THROW(batch.RefuseEmptyList(), std::exception);
}

TEST_P(BatchAdmissionTest, TheWardWaitsForTheDepartmentAndGoesWithIt) {
    // The ward cannot be picked before a department is set, while the department can be picked at
    // any time.
    EXPECT_FALSE(batch.MayPick(QStringLiteral("BCK03D")));
    EXPECT_TRUE(batch.MayPick(QStringLiteral("BCK03C")));
    FillData();
    EXPECT_TRUE(batch.MayPick(QStringLiteral("BCK03D")));
    // Picking department 4 again keeps ward 8; picking 5 clears both the ward's id and its name.
    batch.DepartmentPicked(4); // the same department: the ward stays
    EXPECT_EQ(batch.Data().FieldByName(QStringLiteral("BCK01D")).AsInteger(), 8);
    batch.DepartmentPicked(5);
    EXPECT_TRUE(batch.Data().FieldByName(QStringLiteral("BCK01D")).IsNull());
    EXPECT_TRUE(batch.Data().FieldByName(QStringLiteral("BCK03D")).AsString().isEmpty());
}

// An insurance card fills the current row only when it is the card's person; another person's
// card is a new row; a card registered with a patient lists his stored row.
TEST_P(BatchAdmissionTest, AnInsuranceCardNeverOverwritesAnotherPerson) {
    // Builds a one-row TPersonalInfo as an insurance card reports it; each call dereferences the
    // unique_ptr, which lives until the end of that statement.
    const auto person = [](const QString& name, const QString& number) {
        auto info = std::make_unique<TPersonalInfo>();
        info->Edit();
        info->FieldByName(QStringLiteral("PtName")).SetAsString(name);
        info->FieldByName(QStringLiteral("IDNumber")).SetAsString(number);
        info->FieldByName(QStringLiteral("Sex")).SetAsInteger(1);
        info->FieldByName(QStringLiteral("BirthDay"))
            .SetAsDateTime(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
        info->Post();
        return info;
    };
    batch.TakeIdentityCard(Card(QStringLiteral("赵一"), QStringLiteral("330106199001010011")));
    // The current row belongs to another person, so this card adds a second row, and its number
    // with a quote in it is listed exactly as given.
    batch.TakeInsuranceCard(*person(QStringLiteral("钱二"), QStringLiteral("330106198502020022")), "YB'002");
    ASSERT_EQ(batch.Patients().RecordCount(), 2);
    batch.Patients().First();
    EXPECT_EQ(Listed("VAA05"), QStringLiteral("赵一"));
    // The first row's insurance number stays empty.
    EXPECT_TRUE(Listed("IAK05").isEmpty());
    batch.Patients().Last();
    EXPECT_EQ(Listed("VAA05"), QStringLiteral("钱二"));
    EXPECT_EQ(Listed("IAK05"), QStringLiteral("YB'002"));
    EXPECT_EQ(Listed("ABBRP"), QStringLiteral("QE"));

    // 赵一's own insurance card completes his row.
    batch.Patients().First();
    // With the first row current and the card's name and number matching it, the card fills that
    // row's insurance number and adds no row.
    batch.TakeInsuranceCard(*person(QStringLiteral("赵一"), QStringLiteral("330106199001010011")), "YB001");
    EXPECT_EQ(batch.Patients().RecordCount(), 2);
    batch.Patients().First();
    EXPECT_EQ(Listed("IAK05"), QStringLiteral("YB001"));

    // A card the hospital knows: its patient's stored row.
    dm->MainConnection().Run(
        QStringLiteral("INSERT INTO IAR1(IAR01, VAA01, IAA01, IAK05) VALUES(900, 4, 1, 'YB004')"));
    // IAR1 now ties YB004 to patient 4, so a card with that number lists patient 4's stored row
    // instead of the card's name.
    batch.TakeInsuranceCard(*person(QStringLiteral("别人"), QString()), "YB004");
    ASSERT_EQ(batch.Patients().RecordCount(), 3);
    EXPECT_EQ(batch.Patients().FieldByName(QStringLiteral("VAA01")).AsInteger(), 4);
    EXPECT_EQ(Listed("IAK05"), QStringLiteral("YB004"));
    EXPECT_NE(Listed("VAA05"), QStringLiteral("别人"));
}

// Runs catalogue scripts by number with their arguments already quoted: a quoted text with an OR
// clause matches nothing but still returns the script's columns, and O'Neil with its quote opens
// without an error.
TEST_P(BatchAdmissionTest, TheCataloguesScriptsAnswerTheBatch) {
    struct Case {
        int script;
        TArgList args;
        const char* column;
        int rows;
    } cases[] = {
        {624, {qn::QuotedStr(QStringLiteral("D"))}, "BAK05", 40},
        {624, {qn::QuotedStr(QStringLiteral("B"))}, "BAK05", 10},
        {624, {qn::QuotedStr(QStringLiteral("D' OR '1'='1"))}, "BAK02", 0},
        {18309, {-1}, "IAK05", 0},
        {18309, {3}, "ABBRP", 1},
        {18311, {qn::QuotedStr(QStringLiteral("O'Neil"))}, "VAA01", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TMemTable table;
        ASSERT_NO_THROW(dm->OpenScriptFmtToTable(table, c.args, c.script, false, true, false));
        // Each script returns its named column even when it has no rows.
        EXPECT_NE(table.FindField(QString::fromLatin1(c.column)), nullptr);
        if (c.rows == 0)
            EXPECT_EQ(table.RowCount(), 0);
        else
            EXPECT_GE(table.RowCount(), c.rows);
    }
    // SetUp has already seeded the diagnoses, so seeding them a second time returns false.
    EXPECT_FALSE(qndb::SeedDiagnoses(dm->MainConnection())); // only into an empty catalogue
}

} // namespace

QN_DB_TEST_SUITE(BatchAdmissionTest);
