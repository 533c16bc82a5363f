// Named queries: the package asks the host's system package for a query by name and runs it with
// the caller's values; the host hands out what the hospital keeps in its table.

#include "database/seed/demopatients.h"
#include "host/services/session/systemservice.h"
#include "package/data/memtable.h"
#include "package/db/reportquery.h"
#include "tests/support/datamodulefixture.h"

namespace {

class ReportQueryTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Points the fake host's script folder at the scripts directory next to the test binary
        // before any test runs.
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
    }
    // Keep stores a named query with bound values, so the stored SQL text is kept exactly as
    // written.
    void Keep(int id, const QString& name, const QString& sql) {
        dm->MainConnection().Run(
            QStringLiteral("INSERT INTO Sys_NamedQueries(ID, Name, SqlText) VALUES(?, ?, ?)"),
            {id, name, sql});
    }
};

TEST_P(ReportQueryTest, AQueryIsFoundByNameAndRunWithTheCallersValues) {
    Keep(50, QStringLiteral("Site.Echo"),
         QStringLiteral("SELECT :A AS A, :Missing AS M, :B AS B FROM Sys_NamedQueries WHERE ID = 50"));
    EXPECT_EQ(Report_Query::LookupIdByText(QStringLiteral("Site.Echo")), 50);
    // A name carrying an injected quote clause finds nothing and returns 0, instead of matching a
    // row.
    EXPECT_EQ(Report_Query::LookupIdByText(QStringLiteral("Site.Echo' OR '1'='1")), 0);

    TMemTable table;
    // Values come as CRLF-separated name=value lines. The spaces around " b " are kept, and
    // :Missing, which has no line, is bound as empty text.
    Report_Query::RunByName(&table, QStringLiteral("Site.Echo"), QStringLiteral("A=甲\r\nB= b "), true);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName(QStringLiteral("A")).AsString(), QStringLiteral("甲"));
    EXPECT_EQ(table.FieldByName(QStringLiteral("M")).AsString(), QString()); // absent: empty text
    EXPECT_EQ(table.FieldByName(QStringLiteral("B")).AsString(), QStringLiteral(" b "));
}

// Each expected count covers the stays of that patient and kind already present from the demo seed
// plus the ones inserted below.
TEST_P(ReportQueryTest, TheDefaultStayCountCountsThePatientsStaysOfTheKind) {
    qndb::SeedDemoPatients(dm->MainConnection());
    qndb::Connection& db = dm->MainConnection();
    for (const int kind : {0, 0, 1})
        db.Run(QStringLiteral("INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE44, VAE11) VALUES(?, 2, ?, 1, ?)"),
               {db.Run(QStringLiteral("SELECT COALESCE(MAX(VAE01), 0) + 1 FROM VAE1")).Value(0, 0), kind,
                QDateTime(QDate(2024, 1, 1), QTime(8, 0))});
    // Patient 2 with kind 0 expects 3 while only two kind-0 stays are added here, so the count
    // includes what the seed already holds.
    for (const auto& [patient, kind, expected] : {std::tuple{2, 0, 3}, {2, 1, 2}, {3, 0, 1}}) {
        TMemTable stays;
        Report_Query::RunByName(&stays, QStringLiteral("QN.HospitalizationTimes"),
                                QStringLiteral("VAA01=%1\r\nVAE04=%2").arg(patient).arg(kind), false);
        EXPECT_EQ(stays.FieldByName(QStringLiteral("VAE19")).AsInteger(), expected) << patient << "/" << kind;
    }
}

TEST_P(ReportQueryTest, RefusalsAndMissingPieces) {
    TMemTable table;
    table.LoadFrom({{QStringLiteral("X"), ftInteger}}, {{7}});
    // The system package does not know the query: the table stays as it was, nothing is raised.
    Report_Query::RunById(&table, 999, QStringLiteral("A=1"), true);
    EXPECT_EQ(table.FieldByName(QStringLiteral("X")).AsInteger(), 7);
    // A null target table is refused with EQnError rather than ignored.
    EXPECT_THROW(Report_Query::RunById(nullptr, 1, QString(), false), EQnError);
    // With the system package removed from the host, the run must fail with the host's own
    // message.
    state.Packages.remove(QStringLiteral("QN.System"));
    try {
        Report_Query::RunById(&table, 1, QString(), false);
        FAIL() << "ran without the system package";
    } catch (const EQnError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("功能包[QN.System]不存在")); // the host's text
    }
}

// Command 23 for id 2 must succeed, returning 1, and rewrite the text in place.
TEST_P(ReportQueryTest, TheSystemPackageHandsOutTheSqlAndTheCallersLines) {
    QnRef<qnhost::SystemService> system(new qnhost::SystemService(session.get()));
    QString text = QStringLiteral("VAA01=5\r\nVAE01=9\r\n##NoDialog=1");
    ASSERT_EQ(system->Execute(23, 2, text), 1);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    // The first line is a five-character prefix followed by the hex-encoded UTF-8 of the query
    // text. The caller's lines follow it, and the ## line is dropped.
    EXPECT_TRUE(QString::fromUtf8(QByteArray::fromHex(lines[0].mid(5).toLatin1()))
                    .contains(QStringLiteral("ShowInfo")));
    EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("VAA01=5"), QStringLiteral("VAE01=9")}));

    QString error;
    // An unknown id with command 23, and command 24, both return 0 and leave an error that
    // GetLastError reports.
    for (const auto& [command, id] : {std::pair{23, 999}, {24, 1}}) {
        text.clear();
        EXPECT_EQ(system->Execute(command, id, text), 0);
        system->GetLastError(error);
        EXPECT_FALSE(error.isEmpty());
    }
}

QN_DB_TEST_SUITE(ReportQueryTest);

} // namespace
