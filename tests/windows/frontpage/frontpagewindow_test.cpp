// Function 307 on a demo stay through the package: a refused save keeps the window and its edits,
// the rescue check and the archive's record number refuse in their rows, the pages step over the
// hidden transfers tab.
#include "host/api/records.h"
#include "package/features/frontpage/windows/frontpagewindow.h"
#include "package/ui/grids/editorgrid.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QDir>
#include <QTabWidget>

namespace {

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
    void Open(TfrmQNPatient_VAM1_Edit& window, int visit = 1) {
        window.AfterConstruction();
        window.SetParams(QString::number(visit));
        window.Open();
    }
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
    window.Record().SetPageValue(QStringLiteral("BAK05C"), QStringLiteral("某病"));
    window.Record().SetPageValue(QStringLiteral("BAK01C"), 999999);
    AnswerNextBox(qn::mrOk, texts);
    window.Action(QStringLiteral("Action_Save"))->trigger();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("诊断[999999]不在诊断目录中."))) << texts[0].toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Record().Text(QStringLiteral("BAK05C")), QStringLiteral("某病"));
    EXPECT_TRUE(Stored("VAE01").isEmpty());

    // The rescue check refuses the typed value in its row.
    TQnEditorGrid* course = window.Grid(QStringLiteral("住院情况"));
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
    EXPECT_EQ(pages->currentIndex(), 0);
    window.PriorPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("肿瘤卡"));
    window.NextPage();
    EXPECT_EQ(pages->currentIndex(), 0);
    for (int i = 0; i < 4; ++i)
        window.NextPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("住院费用"));
    dm->MainConnection().Run(QStringLiteral("INSERT INTO VAM1(VAE01, VAA01, VAM04) VALUES(1, 1, 1)"));
    window.Load();
    pages->setCurrentIndex(3);
    window.NextPage();
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("病人转科"));
}

QN_DB_TEST_SUITE(FrontPageWindowTest);

} // namespace
