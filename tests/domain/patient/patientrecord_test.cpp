// The patient record without a window: loading, the values derived from one another, and the
// save with the database's own checks.

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/qnerror.h"
#include "package/features/patient/patientrecord.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/fakeidcard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Seeds the organisation, the dictionaries and the demo patients. Both clocks are pinned to
// 2024-06-01 10:00, so ages and birth dates derived from "today" have fixed values.
class PatientRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Scripts come from the test build folder and files go to a temporary work folder; a save
        // leaves VAA1.xml there.
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDemoPatients(db);
        dm->LocalClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
        dm->ServerClock = [] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); };
    }

    // Points the record at a patient, with 12 and 0 as the other two SetPatient arguments, then
    // loads it.
    TPatientRecord& Load(int vaa01) {
        record.SetPatient(vaa01, 12, 0);
        record.Load();
        return record;
    }
    TMemField& Field(const char* name) { return record.Row().FieldByName(QString::fromLatin1(name)); }
    // Each Set is one posted edit of the record's row, so the record sees each value as a separate
    // change.
    void Set(const char* name, const QVariant& value) {
        record.EditRow();
        Field(name).SetValue(value);
        record.PostRow();
    }
    // Reads a column straight from VAA1, bypassing the record. The column name is formatted into
    // the SQL and the id is bound.
    QVariant Stored(int vaa01, const char* column) {
        return dm->MainConnection()
            .Run(QStringLiteral("SELECT %1 FROM VAA1 WHERE VAA01 = ?").arg(QLatin1String(column)), {vaa01})
            .Value(0, 0);
    }

    QTemporaryDir work;
    TPatientRecord record;
    fakehost::FakeIDCard reader;
};

// Born 2024-05-20 against the pinned day 2024-06-01 gives 12 in days ("D"). Born 1990-03-07 gives
// 34 in years ("Y"). The row is left in browse state after each change.
TEST_P(PatientRecordTest, AgeUnitAndBirthDateFollowOneAnother) {
    Load(1);
    struct Case {
        QDate born;
        int age;
        const char* unit;
    } cases[] = {{QDate(2024, 5, 20), 12, "D"}, {QDate(1990, 3, 7), 34, "Y"}};
    for (const Case& c : cases) {
        record.BirthDateChanged(c.born);
        EXPECT_EQ(Field("VAA10").AsInteger(), c.age);
        EXPECT_EQ(Field("AAU01").AsString(), QString::fromLatin1(c.unit));
        EXPECT_EQ(record.Row().State(), dsBrowse);
    }
    // A new age goes back from the server's day in the row's unit.
    Set("VAA10", 40);
    // Age 40 in years from 2024-06-01 gives 1984-06-01.
    record.AgeChanged();
    EXPECT_EQ(Field("VAA12").AsDateTime().date(), QDate(1984, 6, 1));
    // Months, then years again: month and day stay; 29 February becomes 28 February.
    Set("VAA10", 3);
    Set("AAU01", QStringLiteral("M"));
    // Age 3 in months from 2024-06-01 gives 2024-03-01.
    record.UnitChanged();
    EXPECT_EQ(Field("VAA12").AsDateTime().date(), QDate(2024, 3, 1));
    Set("VAA12", QDateTime(QDate(2000, 2, 29), QTime(0, 0)));
    Set("VAA10", 30);
    Set("AAU01", QStringLiteral("Y"));
    // Age 30 in years from 2024 gives 1994, keeping the row's month and day. Since 1994 has no 29
    // February, the date becomes 1994-02-28.
    record.UnitChanged();
    EXPECT_EQ(Field("VAA12").AsDateTime().date(), QDate(1994, 2, 28));
}

// A typed date is only parsed while no identity number is decoded; 1950-02-30 is not a date and
// raises.
TEST_P(PatientRecordTest, ADecodedNumberHoldsTheBirthDate) {
    Load(3);
    // Before any card or number, any valid date goes.
    EXPECT_EQ(record.CheckTypedBirthDate(QStringLiteral("1950-1-1")), QDate(1950, 1, 1));
    EXPECT_THROW(record.CheckTypedBirthDate(QStringLiteral("1950-02-30")), EQnError);

    // The trailing check character is typed in lower case. Decoding stores it upper case, takes
    // the birth date from the number's 19491231 and sets ABW01 to "2".
    Set("VAA15", QStringLiteral("11010519491231002x"));
    ASSERT_TRUE(record.DecodeIdNumber(reader));
    EXPECT_EQ(Field("VAA15").AsString(), QStringLiteral("11010519491231002X"));
    EXPECT_EQ(Field("VAA12").AsDateTime().date(), QDate(1949, 12, 31));
    EXPECT_EQ(Field("ABW01").AsString(), QStringLiteral("2"));
    try {
        record.CheckTypedBirthDate(QStringLiteral("1950-01-01"));
        ADD_FAILURE() << "a birth date against the number was taken";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("出生日期与身份证上出生日期不符，请检查！"));
    }
    // Once decoded, a typed date is accepted only if it equals the decoded date, whatever its
    // separators.
    EXPECT_EQ(record.CheckTypedBirthDate(QStringLiteral("1949/12/31")), QDate(1949, 12, 31));

    Set("VAA15", QStringLiteral("123"));
    EXPECT_FALSE(record.DecodeIdNumber(reader)); // not a number the reader knows: nothing taken
}

// The sixth picker maps the picked employer's columns onto the row. BAQ01 is copied by name, BAQ03
// goes to VAA47 and BAQ08 to VAA48. VAA49 receives the empty text QHash::value returns for a name
// not picked.
TEST_P(PatientRecordTest, PickedRowIsCopiedAsThePickerSays) {
    Load(1);
    const TPatientPicker& employer = PatientPickers().at(5);
    const QHash<QString, QString> picked = {
        {"BAQ01", "7"}, {"BAQ02", "U007"}, {"BAQ03", "市第一机床厂"}, {"BAQ08", "020-1234"}};
    record.CopyPicked(employer, [&](const QString& name) { return picked.value(name); });
    EXPECT_EQ(Field("BAQ01").AsInteger(), 7);
    EXPECT_EQ(Field("VAA47").AsString(), QStringLiteral("市第一机床厂"));
    EXPECT_EQ(Field("VAA48").AsString(), QStringLiteral("020-1234"));
    EXPECT_TRUE(Field("VAA49").AsString().isEmpty());
}

// Saving patient 2 under a new name also stores the name's initials, CZQ, in ABBRP, and writes
// VAA1.xml to the work folder.
TEST_P(PatientRecordTest, SaveWritesTheRowWithItsAbbreviations) {
    Load(2);
    Set("VAA05", QStringLiteral("陈志强"));
    Set("VAA34", QStringLiteral("020-87654321"));
    EXPECT_EQ(record.Save(), TPatientRecord::TSaveResult::Saved);
    EXPECT_EQ(Stored(2, "VAA05").toString(), QStringLiteral("陈志强"));
    EXPECT_EQ(Stored(2, "VAA34").toString(), QStringLiteral("020-87654321"));
    EXPECT_EQ(Stored(2, "ABBRP").toString(), QStringLiteral("CZQ"));
    EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath(QStringLiteral("VAA1.xml"))));
}

// Saving without an edit changes nothing, date-times to the millisecond included.
TEST_P(PatientRecordTest, AnUnchangedRecordSavesUnchanged) {
    Load(5);
    // A first save settles the stored row, so the second save below has nothing of its own to
    // change.
    ASSERT_EQ(record.Save(), TPatientRecord::TSaveResult::Saved); // the name's abbreviations are kept
    // Date-times with milliseconds are written directly, so the test can check that a save keeps
    // 720 ms.
    dm->MainConnection().Run(
        QStringLiteral("UPDATE VAA1 SET VAA75 = ?, VAA12 = ? WHERE VAA01 = 5"),
        {QStringLiteral("2023-04-05 06:07:08.720"), QStringLiteral("2001-06-04 00:00:00.000")});
    const auto row = [&] {
        return dm->MainConnection().Run(QStringLiteral("SELECT * FROM VAA1 WHERE VAA01 = 5"));
    };
    const qndb::RowSet before = row();
    Load(5);
    EXPECT_EQ(record.Save(), TPatientRecord::TSaveResult::Saved);
    const qndb::RowSet after = row();
    ASSERT_EQ(after.columns.size(), before.columns.size());
    // Every column of the row must be unchanged, compared value by value.
    for (int i = 0; i < before.columns.size(); ++i)
        EXPECT_EQ(after.Value(0, i), before.Value(0, i)) << before.columns[i].name.toStdString();
    EXPECT_EQ(qndb::ToDateTime(after.Value(0, "VAA75")).time().msec(), 720);
}

// The member card is checked once, by the database: another patient's card is refused and
// nothing is written; a failure of another kind raises with the server's reason.
TEST_P(PatientRecordTest, TheDatabaseRefusesAnotherPatientsCard) {
    // Patient 2's member card is given to patient 1 along with a new name. The save reports
    // MemberCardTaken and the stored name stays the old one, so nothing was written.
    Load(1);
    const QString name = Stored(1, "VAA05").toString();
    Set("VAA02", Stored(2, "VAA02"));
    Set("VAA05", QStringLiteral("改名"));
    EXPECT_EQ(record.Save(), TPatientRecord::TSaveResult::MemberCardTaken);
    EXPECT_EQ(Stored(1, "VAA05").toString(), name);

    Set("VAA02", QString());
    // A 70-character name makes the database fail for a reason other than the card. The save
    // throws and again nothing is written.
    Set("VAA05", QString(70, QChar(u'陈')));
    EXPECT_THROW(record.Save(), std::exception);
    EXPECT_EQ(Stored(1, "VAA05").toString(), name);
}

QN_DB_TEST_SUITE(PatientRecordTest);

} // namespace
