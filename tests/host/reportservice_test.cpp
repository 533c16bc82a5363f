// The report service "Qn.Print": a report filled with its variables and data, written to a PDF
// whose text can be read back, refusals with their reasons, and design for administrators only.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "database/seed/reports.h"
#include "host/api/qnref.h"
#include "host/services/print/reportservice.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qnhost;

namespace {

// The text of a PDF, as pdftotext reads it.
QString PdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // An empty string is returned if pdftotext runs past 30 seconds.
    if (!process.waitForFinished(30000))
        return QString();
    // Some CJK fonts map shared glyphs to radicals: the compatibility form reads as the text.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

class ReportServiceTest : public testing::TestWithParam<qndb::Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session = std::make_unique<HostSession>(database->Settings(), QString());
        session->Open();
        qndb::Connection& db = session->Db();
        qndb::SeedDemoHospital(db);
        qndb::SeedReports(db);
    }
    // Only a service built with administrator set may design reports.
    QnRef<ReportService> Service(bool administrator) {
        ReportService::Options options;
        options.workFolder = work.path();
        options.mayDesign = administrator;
        return QnRef<ReportService>(new ReportService(session.get(), options));
    }

    QTemporaryDir work;
    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<HostSession> session;
};

TEST_P(ReportServiceTest, TheFrontPageIsFilledAndWrittenToAPdf) {
    QnRef<ReportService> service = Service(false);
    int answer = 0;
    // A variable set by command before Load fills the report as well as one passed to Load.
    service->SendCommand(QStringLiteral("SetVars VAE01=1"), answer);
    EXPECT_EQ(answer, 1);
    bool ok = false;
    service->Load(QStringLiteral("HIS.S.0000099"), QString(), {}, ok);
    ASSERT_TRUE(ok);
    const QString html = service->FilledHtml(0);
    EXPECT_TRUE(html.contains(QStringLiteral("王建国")));
    EXPECT_TRUE(html.contains(QStringLiteral("内科病区")));
    EXPECT_FALSE(html.contains(QStringLiteral("{{")));

    service->Print(0, false, answer);
    ASSERT_EQ(answer, 1);
    ASSERT_TRUE(QFile::exists(service->LastFile()));
    // The PDF's existence is checked first; reading its text needs pdftotext, so the rest is
    // skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString text = PdfText(service->LastFile());
    EXPECT_TRUE(text.contains(QStringLiteral("王建国"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("110105197803152038"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("住院号"))) << text.toStdString();
}

// Values reach the page as text, never as markup.
TEST_P(ReportServiceTest, ValuesAreEscaped) {
    // The patient's name is given markup characters, which must appear escaped in the page.
    session->Db().Run(QStringLiteral("UPDATE VAA1 SET VAA05 = '<b>王</b>&' WHERE VAA01 = 1"));
    QnRef<ReportService> service = Service(false);
    bool ok = false;
    service->Load(QStringLiteral("HIS.S.0000099"), QStringLiteral("VAE01=1"), {}, ok);
    EXPECT_TRUE(service->FilledHtml(0).contains(QStringLiteral("&lt;b&gt;王&lt;/b&gt;&amp;")));
}

TEST_P(ReportServiceTest, RefusalsGiveTheirReasons) {
    QnRef<ReportService> service = Service(false);
    bool ok = true;
    service->Load(QStringLiteral("HIS.S.NONE"), QString(), {}, ok);
    EXPECT_FALSE(ok);
    QString reason;
    service->GetLastError(reason);
    EXPECT_EQ(reason, QStringLiteral("报表[HIS.S.NONE]不存在."));

    int answer = 1;
    // Printing an unknown report answers 0 with a reason naming it.
    service->Print(99, false, answer);
    EXPECT_EQ(answer, 0);
    service->GetLastError(reason);
    EXPECT_EQ(reason, QStringLiteral("报表[99]不存在."));

    // For a service without design rights, the user check answers 0 and Design is refused with a
    // reason.
    service->SendCommand(QStringLiteral(".CheckUser"), answer);
    EXPECT_EQ(answer, 0);
    service->Design(1, answer);
    EXPECT_EQ(answer, 0);
    service->GetLastError(reason);
    EXPECT_EQ(reason, QStringLiteral("只有管理员可以设计报表."));
}

TEST_P(ReportServiceTest, AnAdministratorDesignsTheTemplate) {
    QnRef<ReportService> service = Service(true);
    int answer = 0;
    service->SendCommand(QStringLiteral(".CheckUser"), answer);
    EXPECT_EQ(answer, 1);
    // The design window gets the template text and returns the edited text; Design saves it, so a
    // later Load shows the new title.
    service->DesignWindow = [](const QString& text) -> std::optional<QString> {
        return QString(text).replace(QStringLiteral("住院病案首页"), QStringLiteral("病案首页（新）"));
    };
    service->Design(1, answer);
    EXPECT_EQ(answer, 1);
    bool ok = false;
    // VAE01=2 fills the page with another patient's data.
    service->Load(QStringLiteral("HIS.S.0000099"), QStringLiteral("VAE01=2"), {}, ok);
    const QString html = service->FilledHtml(1);
    EXPECT_TRUE(html.contains(QStringLiteral("病案首页（新）")));
    EXPECT_TRUE(html.contains(QStringLiteral("陈志明")));
}

QN_DB_TEST_SUITE(ReportServiceTest);

} // namespace
