// The demo-data generator: identity numbers with their check characters, people consistent in
// themselves and coded as the host codes names for the editor, accounts that add up, and the same
// people for the same seed.
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/demodata/demodatawriter.h"
#include "host/demodata/demopeople.h"
#include "host/demodata/progressbar.h"
#include "host/demodata/residentid.h"
#include "host/services/application/hostlibrary.h"
#include "tests/support/testdatabase.h"

#include <QTemporaryDir>

namespace {

// Each case gives the expected validity and, for valid numbers, the sex: 1 when the 17th digit is
// odd, 2 when even. A lowercase x is accepted as the check character. A wrong check character, 30
// February, sixteen characters, or a letter where a digit belongs are refused.
TEST(ResidentId, CheckCharactersAndBirthDates) {
    struct Case {
        const char* number;
        bool valid;
        int sex;
    } cases[] = {
        {"11010519491231002X", true, 2}, {"110105197803152038", true, 1},  {"440305195509090313", true, 1},
        {"11010519491231002x", true, 2}, {"110105197803152039", false, 0}, {"110105197802302030", false, 0},
        {"1101051978031520", false, 0},  {"11010519780315203A", false, 0}, {"A10105197803152038", false, 0},
    };
    for (const Case& c : cases) {
        qndemo::ResidentId read;
        EXPECT_EQ(qndemo::ReadResidentId(QString::fromLatin1(c.number), &read), c.valid) << c.number;
        if (c.valid) {
            EXPECT_EQ(read.Sex, c.sex) << c.number;
        }
    }
    // Region 310104, birth date 20010228 and serial 007 make the first 17 characters. The check
    // character is appended after them.
    const QString made = qndemo::MakeResidentId(QStringLiteral("310104"), QDate(2001, 2, 28), 7);
    EXPECT_TRUE(made.startsWith(QStringLiteral("31010420010228007")));
    EXPECT_TRUE(qndemo::ReadResidentId(made));
}

TEST(DemoProgress, TheLineTellsTheShareAndTheTimeLeft) {
    // 3723 seconds is 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(qndemo::ProgressBar::Duration(3723), QStringLiteral("1:02:03"));
    // The arguments are 250 done of 1000 after 5000 ms, which gives 50 rows a second. The 750 left
    // at that rate take 15 seconds, and 25% of the 30-character bar is 7 hash marks.
    const QString line = qndemo::ProgressBar::Line(QStringLiteral("病人"), 250, 1000, 5000);
    EXPECT_TRUE(line.startsWith(QStringLiteral("病人 [#######.......................] 25% 250/1000")))
        << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("50行/秒  剩余 0:00:15"))) << line.toStdString();
}

class DemoDataTest : public testdb::DbTest {
protected:
    void SetUp() override {
        testdb::DbTest::SetUp();
        qndb::SeedDemoOrganisation(*db);
        qndb::SeedDictionaries(*db);
    }
    QVariant Scalar(const QString& sql) { return db->Run(sql).Value(0, 0); }

    QTemporaryDir dir;
    // Members are initialised in the order they are declared, so `dir` exists before the config
    // file path is taken from it.
    std::shared_ptr<qnhost::HostConfig> config =
        std::make_shared<qnhost::HostConfig>(dir.filePath(QStringLiteral("quinel.ini")));
    QnRef<qnhost::HostLibrary> library =
        qnhost::HostLibrary::Create(config, std::make_shared<qnhost::HostLog>(dir.path()));
};

TEST_P(DemoDataTest, PeopleAreConsistentAndAccountsAddUp) {
    // Seed 11 fixes the people, and 64 rows are written per batch. The Progress callback keeps the
    // last count it was given.
    qndemo::DemoDataWriter writer(*db, 11);
    writer.Batch = 64;
    qint64 told = 0;
    writer.Progress = [&told](const QString&, qint64 done, qint64) { told = done; };
    // The counts are 200 patients, 90 VAE1 records and 150 deposits, stored with VBL05 = 0.
    // Refunds come on top as VBL05 = 1 rows, and the writer reports how many.
    const qndemo::DemoDataCounts written = writer.Write({200, 90, 150});
    EXPECT_EQ(told, 200);
    EXPECT_EQ(written.Patients, 200);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1")).toInt(), 200);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAE1")).toInt(), 90);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 0")).toInt(), 150);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VBL05 = 1")).toLongLong(),
              written.Refunds);

    // In these columns, index 3 + kind picks ABBRP for kind 1 and ABBRW for kind 2.
    const qndb::RowSet people =
        db->Run(QStringLiteral("SELECT VAA05, VAA15, VAA12, ABW01, ABBRP, ABBRW FROM VAA1 ORDER BY VAA01"));
    for (int i = 0; i < people.RowCount(); ++i) {
        const QString name = people.Value(i, 0).toString();
        qndemo::ResidentId read;
        ASSERT_TRUE(qndemo::ReadResidentId(people.Value(i, 1).toString(), &read))
            << people.Value(i, 1).toString().toStdString();
        // Each birth date and sex read back from the identity number must match VAA12 and ABW01.
        EXPECT_EQ(read.Birth, people.Value(i, 2).toDateTime().date());
        EXPECT_EQ(QString::number(read.Sex), people.Value(i, 3).toString());
        // As the editor has the host code the name: not as a personal name.
        for (int kind : {1, 2}) {
            QString code;
            library->InputCode(name, kind, false, code);
            EXPECT_EQ(people.Value(i, 3 + kind).toString(), code) << name.toStdString() << " kind " << kind;
        }
    }
    // Every account holds its deposits less its refunds; numbers and cards are each one patient's.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM VBM1 m WHERE VBM04 <> (SELECT SUM(VBL13) FROM VBL1 l "
                              "WHERE l.VAA07 = m.VAE01)"))
            .toInt(),
        0);
    // Every deposit or refund row belongs to an account, so no amount falls outside the sums
    // checked above.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBL1 WHERE VAA07 NOT IN (SELECT VAE01 FROM VBM1)"))
                  .toInt(),
              0);
    // COUNT minus COUNT DISTINCT is 0 only when no value appears twice; nulls are not counted.
    for (const char* column : {"VAA02", "VAA04", "VAA65", "VAA03"})
        EXPECT_EQ(
            Scalar(
                QStringLiteral("SELECT COUNT(%1) - COUNT(DISTINCT %1) FROM VAA1").arg(QLatin1String(column)))
                .toInt(),
            0)
            << column;
    // Each VAE1 record carries the same VAA04 as its patient.
    EXPECT_EQ(Scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM VAE1 v WHERE v.VAA04 <> (SELECT a.VAA04 FROM VAA1 a WHERE "
                         "a.VAA01 = v.VAA01)"))
                  .toInt(),
              0);
    // The counters go on after the records written: a workstation's next identifier is new.
    EXPECT_GT(
        Scalar(QStringLiteral("SELECT Value FROM Core_IDs WHERE ObjectName = 'VAA1' AND ColName = 'VAA01'"))
            .toLongLong(),
        Scalar(QStringLiteral("SELECT MAX(VAA01) FROM VAA1")).toLongLong() - 1);
}

// Two generators with seed 5 must give the same name and identity number for each serial, and
// every name is two to four characters long.
TEST(DemoPeople, TheSameSeedMakesTheSamePeople) {
    qnhost::InputCodes codes;
    qndemo::DemoPeople one(5, {}, codes);
    qndemo::DemoPeople two(5, {}, codes);
    for (qint64 serial = 1; serial <= 20; ++serial) {
        const qndemo::DemoPerson a = one.Next(serial);
        const qndemo::DemoPerson b = two.Next(serial);
        EXPECT_EQ(a.Name, b.Name);
        EXPECT_EQ(a.IdNumber, b.IdNumber);
        EXPECT_GE(a.Name.size(), 2);
        EXPECT_LE(a.Name.size(), 4);
    }
}

QN_DB_TEST_SUITE(DemoDataTest);

} // namespace
