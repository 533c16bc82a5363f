// Function 307 on a demo stay through the package: a refused save keeps the window and its edits,
// the rescue check and the archive's record number refuse in their rows, the pages step over the
// hidden transfers tab.
#include "database/seed/reports.h"
#include "host/api/records.h"
#include "host/services/print/reportservice.h"
#include "package/features/frontpage/windows/frontpagewindow.h"
#include "package/ui/grids/editorgrid.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Adds to the desk fixture a fake data picker, kept in a member so tests can queue picks and read
// its requests, and privileges that set both the module right and the action rights.
class FrontPageWindowTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->OtherModuleRights = 1;
        rights->OtherActionRights = true;
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    // Opens the window in order: construction hooks, then the visit number passed as text (the
    // default 1 becomes "1"), then Open once that parameter is set.
    void Open(TfrmQNPatient_VAM1_Edit& window, int visit = 1) {
        window.AfterConstruction();
        window.SetParams(QString::number(visit));
        window.Open();
    }
    // Reads one column of visit 1's VAM1 row. With no row it returns an empty string, which the
    // tests use to tell that nothing was saved. The field name is pasted into the SQL, so pass
    // only column names.
    QString Stored(const char* field) {
        const qndb::RowSet row = dm->MainConnection().Run(
            QStringLiteral("SELECT %1 FROM VAM1 WHERE VAE01 = 1").arg(QString::fromLatin1(field)));
        return row.IsEmpty() ? QString() : row.Value(0, 0).toString();
    }
    QnRef<fakehost::FakeDataPicker> picker;
};

TEST_P(FrontPageWindowTest, ARefusedSaveKeepsTheWindowAndItsEdits) {
    TfrmQNPatient_VAM1_Edit window;
    Open(window);
    window.show();
    // The name is typed, but 999999 is a code the test expects the diagnosis catalogue not to
    // hold, so the save must be refused.
    window.Record().SetPageValue(QStringLiteral("BAK05C"), QStringLiteral("某病"));
    window.Record().SetPageValue(QStringLiteral("BAK01C"), 999999);
    // The answer is queued before the action because the box it answers shows during the trigger.
    AnswerNextBox(qn::mrOk, texts);
    window.Action(QStringLiteral("Action_Save"))->trigger();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("诊断[999999]不在诊断目录中."))) << texts[0].toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Record().Text(QStringLiteral("BAK05C")), QStringLiteral("某病"));
    EXPECT_TRUE(Stored("VAE01").isEmpty());

    // The rescue check refuses the typed value in its row.
    TQnEditorGrid* course = window.Grid(QStringLiteral("住院情况"));
    // With one rescue recorded, typing 2 successes breaks the rule that successes cannot exceed
    // rescues, so the row is emptied again.
    window.Record().SetPageValue(QStringLiteral("VAE33"), 1);
    AnswerNextBox(qn::mrOk, texts);
    TypeInRow(*course, QStringLiteral("VAE34"), QStringLiteral("2"));
    EXPECT_EQ(texts.last(), QStringLiteral("成功次数不能大于抢救次数！"));
    EXPECT_TRUE(window.Record().Text(QStringLiteral("VAE34")).isEmpty());

    // Archiving wants a medical record number.
    AnswerNextBox(qn::mrOk, texts);
    window.Action(QStringLiteral("Action_Archive"))->trigger();
    EXPECT_EQ(texts.last(), QStringLiteral("病案号不能为空!"));
    window.close();
}

TEST_P(FrontPageWindowTest, ThePagesStepOverTheHiddenTransfersTab) {
    TfrmQNPatient_VAM1_Edit window;
    Open(window);
    QTabWidget* pages = window.Pages();
    // Paging wraps: back from the first tab lands on the last one, and forward from there returns
    // to the first.
    EXPECT_EQ(pages->currentIndex(), 0);
    window.PriorPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("肿瘤卡"));
    window.NextPage();
    EXPECT_EQ(pages->currentIndex(), 0);
    // Four steps from the first tab land on 住院费用, and the hidden transfers tab is skipped on the
    // way.
    for (int i = 0; i < 4; ++i)
        window.NextPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("住院费用"));
    // Once the stay has a VAM1 row and the window reloads, the transfers tab 病人转科 is expected to
    // come after index 3.
    dm->MainConnection().Run(QStringLiteral("INSERT INTO VAM1(VAE01, VAA01, VAM04) VALUES(1, 1, 1)"));
    window.Load();
    pages->setCurrentIndex(3);
    window.NextPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("病人转科"));
}

// The clerk types in a row and presses its button, as at the desk.
void PickInRow(TQnEditorGrid& grid, const QString& field, const QString& typed) {
    // The row is focused first, and the line edit and its tool button are then looked up inside
    // that row's editor. An ASSERT here ends only this helper, not the calling test.
    grid.FocusRow(field);
    auto* line = grid.Editor(field)->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr) << field.toStdString();
    line->setText(typed);
    auto* button = grid.Editor(field)->findChild<QToolButton*>();
    ASSERT_NE(button, nullptr) << field.toStdString();
    // The click runs the pick, which the fake picker answers from its queue, so the pick must be
    // queued before this helper is called.
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_P(FrontPageWindowTest, DiagnosesAndAnOperationPickedFromTheCataloguesAreSavedAndShownAgain) {
    const qndb::RowSet diagnoses = dm->MainConnection().Run(
        QStringLiteral("SELECT BAK01, BAK02, BAK05 FROM BAK1 WHERE Kind = 'D' ORDER BY BAK01"));
    const qndb::RowSet operations = dm->MainConnection().Run(
        QStringLiteral("SELECT BAK01, BAK02, BAK05 FROM BAK1 WHERE Kind = 'O' ORDER BY BAK01"));
    // The seeded catalogue must hold at least two diagnoses and one operation. They are ordered by
    // code so the same rows are picked on every backend.
    ASSERT_GE(diagnoses.RowCount(), 2);
    ASSERT_GE(operations.RowCount(), 1);
    const auto entry = [](const qndb::RowSet& rows, int i) {
        return QVariantMap{{QStringLiteral("BAK01"), rows.Value(i, 0)},
                           {QStringLiteral("BAK02"), rows.Value(i, 1)},
                           {QStringLiteral("BAK05"), rows.Value(i, 2)}};
    };
    {
        // The window lives only in this block, so it is destroyed before the stored values are
        // read and a fresh window opens on them.
        TfrmQNPatient_VAM1_Edit window;
        Open(window);
        window.show();
        TQnEditorGrid* western = window.Grid(QStringLiteral("西医诊断"));
        // The grid sits on a tab page, so the page to make current is its parent widget.
        window.Pages()->setCurrentWidget(western->parentWidget());
        picker->QueuePick(entry(diagnoses, 0));
        // The typed text is only what the clerk started with; the picked catalogue row replaces
        // it.
        PickInRow(*western, QStringLiteral("BAK05A"), QStringLiteral("typed"));
        picker->QueuePick(entry(diagnoses, 1));
        PickInRow(*western, QStringLiteral("BAK05B"), QStringLiteral("typed too"));
        ASSERT_EQ(picker->Requests.size(), 2);
        EXPECT_EQ(picker->Requests[0].PickerNo, 8027);

        TMemTable& operationsTable = window.Record().Section(QStringLiteral("RAB1"));
        // An empty operation row is appended and given a partial name. The pick then fills it from
        // the queued operation, using a picker number different from the diagnoses'.
        window.Record().AppendRow(QStringLiteral("RAB1"));
        operationsTable.FieldByName(QStringLiteral("BAK05")).SetValue(QStringLiteral("切"));
        picker->QueuePick(entry(operations, 0));
        window.PickInSection(QStringLiteral("RAB1"), QStringLiteral("BAK05"));
        EXPECT_EQ(picker->Requests.last().PickerNo, 4196);

        AnswerNextBox(qn::mrOk, texts);
        window.Action(QStringLiteral("Action_Save"))->trigger();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.last(), QStringLiteral("操作成功！"));
    }
    EXPECT_EQ(Stored("BAK05A"), diagnoses.Value(0, 2).toString());
    EXPECT_EQ(Stored("BAK05B"), diagnoses.Value(1, 2).toString());

    TfrmQNPatient_VAM1_Edit again;
    Open(again);
    EXPECT_EQ(again.Record().Text(QStringLiteral("BAK05A")), diagnoses.Value(0, 2).toString());
    // The reopened record also carries each pick's other columns: the catalogue's BAK02 as ICD10A
    // and its BAK01 as BAK01A.
    EXPECT_EQ(again.Record().Text(QStringLiteral("ICD10A")), diagnoses.Value(0, 1).toString());
    EXPECT_EQ(again.Record().Text(QStringLiteral("BAK01A")), diagnoses.Value(0, 0).toString());
    EXPECT_EQ(again.Record().Text(QStringLiteral("BAK05B")), diagnoses.Value(1, 2).toString());
    auto* shown =
        again.Grid(QStringLiteral("西医诊断"))->Editor(QStringLiteral("BAK05A"))->findChild<QLineEdit*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), diagnoses.Value(0, 2).toString());
    TMemTable& saved = again.Record().Section(QStringLiteral("RAB1"));
    ASSERT_EQ(saved.RecordCount(), 1);
    saved.First();
    EXPECT_EQ(saved.FieldByName(QStringLiteral("BAK05")).AsString(), operations.Value(0, 2).toString());
    EXPECT_EQ(saved.FieldByName(QStringLiteral("BAK02")).AsString(), operations.Value(0, 1).toString());

    // The printed page holds the coded diagnoses and the operation.
    qndb::SeedReports(dm->MainConnection());
    QTemporaryDir printed;
    qnhost::ReportService::Options options;
    options.workFolder = printed.path();
    QnRef<qnhost::ReportService> reports(new qnhost::ReportService(session.get(), options));
    state.Providers.insert(QStringLiteral("Qn.Print"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(reports)));
    again.Print();
    ASSERT_TRUE(QFile::exists(reports->LastFile()));
    QProcess pdftotext;
    // pdftotext writes the PDF's text as UTF-8 to standard output ("-"). The test waits up to 30
    // seconds, and a failed start also ends the wait with false.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  reports->LastFile(), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000)) << "pdftotext is not installed";
    // The PDF's glyphs may read back as their compatibility forms (radicals for some characters).
    const QString text =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    // (A letter and digits in one cell may read back apart, so the diagnoses are found by name.)
    for (const QVariant& expected :
         {diagnoses.Value(0, 2), diagnoses.Value(1, 2), operations.Value(0, 1), operations.Value(0, 2)})
        EXPECT_TRUE(text.contains(expected.toString())) << expected.toString().toStdString() << "\n"
                                                        << text.toStdString();
}

QN_DB_TEST_SUITE(FrontPageWindowTest);

} // namespace
