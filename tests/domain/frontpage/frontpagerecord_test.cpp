// The front page of a stay through the package: its sections loaded, the day count filled in, the
// save XML against its golden file, a save read back the same, the transfer records left out of
// the save on closing, and a refused save that keeps the page's edits.
#include "database/seed/demovisits.h"
#include "package/core/qnapplication.h"
#include "package/data/recordxml.h"
#include "package/features/frontpage/frontpagerecord.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class FrontPageRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        state.UserValues.insert(QStringLiteral("EmpNo"), QStringLiteral("0101"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoHospital(db);
        // Stay 1 discharged over a month end, stay 2 still in hospital.
        db.Run(QStringLiteral("UPDATE VAE1 SET VAE11 = ?, VAE26 = ? WHERE VAE01 = 1"),
               {QDateTime(QDate(2026, 11, 20), QTime(9, 30)), QDateTime(QDate(2026, 12, 3), QTime(9, 0))});
        db.Run(QStringLiteral("UPDATE VAE1 SET VAE11 = ? WHERE VAE01 = 2"),
               {QDateTime(QDate(2026, 11, 20), QTime(9, 30))});
        diagnosis = db.Run(QStringLiteral("SELECT MIN(BAK01) FROM BAK1")).Value(0, 0).toLongLong();
        dm->ServerClock = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    }
    // Two coded diagnoses and an operation, as the clerk completes them.
    void Complete(TFrontPageRecord& page) {
        page.SetPageValue(QStringLiteral("VAA66"), QStringLiteral("BA0001"));
        page.SetPageValue(QStringLiteral("BAK01C"), diagnosis);
        page.SetPageValue(QStringLiteral("BAK05C"), QStringLiteral("急性阑尾炎"));
        page.SetPageValue(QStringLiteral("ICD10C"), QStringLiteral("K35.9"));
        TMemTable& further = page.Section(QStringLiteral("WVAO1"));
        further.Append();
        further.FieldByName(QStringLiteral("VAO11")).SetValue(3);
        further.FieldByName(QStringLiteral("BAK01A")).SetValue(diagnosis);
        further.FieldByName(QStringLiteral("BAK05")).SetValue(QStringLiteral("高血压"));
        further.Post();
        TMemTable& operations = page.Section(QStringLiteral("RAB1"));
        operations.Append();
        operations.FieldByName(QStringLiteral("RAB03")).SetValue(QDateTime(QDate(2026, 11, 21), QTime(0, 0)));
        operations.FieldByName(QStringLiteral("BAK05")).SetValue(QStringLiteral("阑尾切除术"));
        operations.FieldByName(QStringLiteral("BAK02")).SetValue(QStringLiteral("47.09"));
        operations.Post();
    }
    int Count(const QString& sql) { return dm->MainConnection().Run(sql).Value(0, 0).toInt(); }

    QTemporaryDir work;
    qint64 diagnosis = 0;
};

TEST_P(FrontPageRecordTest, ADischargedStayGetsItsDayCountOnLoading) {
    TFrontPageRecord page;
    page.Load(1);
    EXPECT_EQ(page.Text(QStringLiteral("VAE27")), QStringLiteral("12")); // 13 days less half an hour
    page.Load(2);
    EXPECT_EQ(page.Text(QStringLiteral("VAE27")), QString());
    EXPECT_EQ(TFrontPageRecord::SectionNames().size(), 14);
}

// The XML the database receives, against its golden file (QN_UPDATE_GOLDEN=1 writes it anew after a
// deliberate change).
TEST_P(FrontPageRecordTest, TheSaveXmlIsAsKept) {
    TFrontPageRecord page;
    page.Load(1);
    Complete(page);
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QString xml = page.BuildSaveXml(*doc, true);
    ExpectGolden(QStringLiteral("frontpage/save.xml"), xml, GetParam() == qndb::Backend::SQLite);
}

TEST_P(FrontPageRecordTest, ASavedPageReadsBackTheSame) {
    TFrontPageRecord page;
    page.Load(1);
    Complete(page);
    TMemTable& transfers = page.Section(QStringLiteral("RAA1"));
    transfers.Append();
    transfers.FieldByName(QStringLiteral("BCK03A")).SetValue(QStringLiteral("外科"));
    transfers.Post();
    page.Save(false, true, false);
    EXPECT_TRUE(QFile::exists(QDir(work.path()).filePath(QStringLiteral("QnMR.XML"))));

    TFrontPageRecord again;
    again.Load(1);
    for (const char* field : {"VAA66", "BAK05C", "ICD10C", "VAE27", "VAE84"})
        EXPECT_EQ(again.Text(QString::fromLatin1(field)), page.Text(QString::fromLatin1(field))) << field;
    EXPECT_EQ(again.Section(QStringLiteral("WVAO1")).RecordCount(), 1);
    EXPECT_EQ(again.Section(QStringLiteral("RAB1")).FieldByName(QStringLiteral("BAK05")).AsString(),
              QStringLiteral("阑尾切除术"));
    EXPECT_EQ(again.Section(QStringLiteral("RAA1")).RecordCount(), 1);

    // Closing with a save leaves the transfer records out: they stay as stored, and a section
    // emptied on the page is cleared.
    again.Section(QStringLiteral("RAA1")).Delete();
    again.Section(QStringLiteral("RAB1")).Delete();
    again.Save(true, false, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAA1 WHERE VAA07 = 1")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAB1 WHERE VAA07 = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT VAE84 FROM VAM1 WHERE VAE01 = 1")), 1);
}

TEST_P(FrontPageRecordTest, ARefusedSaveKeepsThePagesEdits) {
    TFrontPageRecord page;
    page.Load(1);
    Complete(page);
    page.SetPageValue(QStringLiteral("VAE33"), 1);
    page.SetPageValue(QStringLiteral("VAE34"), 2);
    EXPECT_ANY_THROW(page.Save(false, true, false));
    EXPECT_EQ(page.Text(QStringLiteral("BAK05C")), QStringLiteral("急性阑尾炎"));
    EXPECT_EQ(page.Section(QStringLiteral("RAB1")).RecordCount(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAM1")), 0);
    page.SetPageValue(QStringLiteral("VAE34"), 1);
    page.Save(false, true, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAB1 WHERE VAA07 = 1")), 1);
}

TEST_P(FrontPageRecordTest, TheRecordNumberOfAnotherPatientIsTaken) {
    TFrontPageRecord page;
    page.Load(2);
    page.SetPageValue(QStringLiteral("VAA66"), QStringLiteral("BA'7"));
    page.Save(false, true, false);
    TFrontPageRecord other;
    other.Load(1);
    EXPECT_TRUE(other.RecordNumberTaken(QStringLiteral("BA'7")));
    EXPECT_FALSE(other.RecordNumberTaken(QStringLiteral("BA'8")));
    EXPECT_FALSE(page.RecordNumberTaken(QStringLiteral("BA'7"))); // his own
}

QN_DB_TEST_SUITE(FrontPageRecordTest);

} // namespace
