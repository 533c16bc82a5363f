// Function 308 opened through the package for the demo hospital: a card issued to a patient picked
// from the look-up and swiped on the reader (refused first for passwords that differ, with the row
// framed), shown without "确定" and taken back, the list following each dialog closed with OK.

#include "host/services/log/secretmask.h"
#include "package/core/qnapplication.h"
#include "package/features/cards/windows/cardeditdialog.h"
#include "package/features/cards/windows/cardlistwindow.h"
#include "package/plugin/casepackage.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/grids/datagrid.h"
#include "tests/support/fakeidcard.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

using namespace cardfield;

// Fixture that registers a data picker, a card reader and full rights as providers; tests queue
// picks and cards before the dialog asks for them.
class CardWindowsTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
        reader = QnRef<fakehost::FakeIDCard>(new fakehost::FakeIDCard);
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
        auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->OtherModuleRights = 1;
        rights->OtherActionRights = true;
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    Tfrm_QNpatient_Card* Open() {
        QString data;
        // Execute's result is not checked here; finding the window afterwards is the test's check.
        Execute(308, 0, data);
        auto* window = qobject_cast<Tfrm_QNpatient_Card*>(
            CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNpatient_Card")));
        QApplication::processEvents();
        return window;
    }
    QnRef<fakehost::FakeDataPicker> picker;
    QnRef<fakehost::FakeIDCard> reader;
};

TEST_P(CardWindowsTest, Function308IssuesShowsAndTakesBackACard) {
    Tfrm_QNpatient_Card* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("就诊发卡管理"));
    EXPECT_TRUE(window->List().Rows().IsEmpty());

    IQNIDCardInfo card;
    card.CardNo = QStringLiteral("HY0001");
    // The card is queued before the dialog opens so SwipeCard can read it.
    reader->Cards.enqueue(card);
    // WhenModal is registered before the trigger because the trigger does not return until the
    // modal edit dialog closes.
    WhenModal<Tfrm_QNPatient_Card_Edit>([&](Tfrm_QNPatient_Card_Edit& dialog) {
        TQnEditorGrid& grid = *dialog.Grid();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("就诊卡发放"));
        EXPECT_EQ(dialog.Record().Text(Amount), QStringLiteral("5.00"));
        // The queued row is what the picker returns; the dialog should send exactly one request
        // with the picker number and options checked next.
        picker->QueuePick({{QStringLiteral("VAA01"), 1},
                           {QStringLiteral("VAA05"), QStringLiteral("王小明")},
                           {QStringLiteral("ABW02"), QStringLiteral("男")}});
        dialog.PickPatient();
        ASSERT_EQ(picker->Requests.size(), 1);
        EXPECT_EQ(picker->Requests[0].PickerNo, 1443);
        EXPECT_EQ(picker->Requests[0].Options, 1572865);
        EXPECT_EQ(dialog.Record().Text(Name), QStringLiteral("王小明"));
        // After a patient is picked, focus moves to the Charge row.
        EXPECT_EQ(grid.CurrentItem(), grid.RowOf(Charge));
        dialog.SwipeCard();
        EXPECT_EQ(dialog.Record().Text(CardNo), QStringLiteral("HY0001"));
        // Mismatched passwords: the OK is refused, the dialog stays open, focus returns to
        // Password and the attention marker is shown.
        TypeInRow(grid, Password, QStringLiteral("Zk48vQ"));
        TypeInRow(grid, PasswordAgain, QStringLiteral("4321"));
        AnswerNextBox(qn::mrOk, texts);
        dialog.SetModalResult(qn::mrOk);
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(texts.last(), QStringLiteral("两次输入密码不相同，请检查."));
        EXPECT_EQ(grid.CurrentItem(), grid.RowOf(Password));
        EXPECT_TRUE(dialog.AttentionMarker() && dialog.AttentionMarker()->isVisible());
        // Once both entries match, the same OK saves and the success box follows.
        TypeInRow(grid, PasswordAgain, QStringLiteral("Zk48vQ"));
        AnswerNextBox(qn::mrOk, texts);
        dialog.SetModalResult(qn::mrOk);
        EXPECT_EQ(texts.last(), QStringLiteral("操作成功."));
    });
    window->Action(QStringLiteral("Action_Add"))->trigger();
    ASSERT_EQ(window->List().Rows().RowCount(), 1);
    // The statement the package logged names the password; the host's log masks it. The database
    // keeps its hash only.
    bool logged = false;
    // At least one log entry must name @Debug_Password, and no entry may still contain the typed
    // password after MaskSecrets.
    for (const fakehost::LogEntry& entry : state.Log) {
        logged = logged || entry.Detail.contains(QStringLiteral("@Debug_Password"));
        EXPECT_FALSE(qnhost::MaskSecrets(entry.Detail).contains(QStringLiteral("Zk48vQ")));
    }
    EXPECT_TRUE(logged);
    // SQLite only: a TRUNCATE checkpoint copies the write-ahead log into the main file and empties
    // it, then every file in the database folder is read raw so the plain password is in none of
    // them.
    if (GetParam() == qndb::Backend::SQLite) {
        dm->MainConnection().Run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QDir folder = QFileInfo(dm->MainConnection().Settings().database).dir();
        for (const QString& name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_FALSE(file.readAll().contains("Zk48vQ")) << name.toStdString();
        }
    }
    EXPECT_EQ(window->List().Rows().FieldByName(CardNo).AsString(), QStringLiteral("HY0001"));
    // The current patient follows the new row, VAA01 1 from the pick.
    EXPECT_EQ(window->CurrentPatient(), 1);

    // Browse opens the edit dialog for viewing only: no OK button, an empty password and a
    // read-only card number; Cancel closes it without a message box.
    WhenModal<Tfrm_QNPatient_Card_Edit>([&](Tfrm_QNPatient_Card_Edit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("就诊卡发放——退卡"));
        EXPECT_FALSE(dialog.OkButton()->isVisible());
        EXPECT_TRUE(dialog.Record().Text(Password).isEmpty());
        EXPECT_TRUE(dialog.Grid()->RowState(dialog.Grid()->RowOf(CardNo)).ReadOnly);
        dialog.SetModalResult(qn::mrCancel);
    });
    window->Action(QStringLiteral("Action_Browse"))->trigger();

    // Action_Back opens the dialog with Way set to cwBack; after OK the row's CardStatus reads
    // "退卡".
    WhenModal<Tfrm_QNPatient_Card_Edit>([&](Tfrm_QNPatient_Card_Edit& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("就诊卡发放——退卡"));
        EXPECT_EQ(dialog.Record().Text(Way), QString::number(cwBack));
        AnswerNextBox(qn::mrOk, texts);
        dialog.SetModalResult(qn::mrOk);
        EXPECT_EQ(texts.last(), QStringLiteral("操作成功."));
    });
    window->Action(QStringLiteral("Action_Back"))->trigger();
    EXPECT_EQ(window->List().Rows().FieldByName(QStringLiteral("CardStatus")).AsString(),
              QStringLiteral("退卡"));
    window->close();
}

// A card another patient holds: the database's refusal is told in "提示", the dialog closes all the
// same and the list shows what was saved.
TEST_P(CardWindowsTest, ACardHeldByAnotherPatientIsToldAndNothingSaved) {
    // Patient 2 already holds card HY0001, so issuing the same number to patient 1 is refused by
    // the database.
    dm->MainConnection().Run(QStringLiteral("INSERT INTO VBR1(VBR01, VAA01, VAA65, VBR05, VAI04) "
                                            "VALUES(1, 2, 'HY0001', '2026-12-01 08:00:00', 'KF1')"));
    Tfrm_QNpatient_Card* window = Open();
    ASSERT_NE(window, nullptr);
    QStringList titles;
    WhenModal<Tfrm_QNPatient_Card_Edit>([&](Tfrm_QNPatient_Card_Edit& dialog) {
        // The record is filled directly, without the picker or the reader.
        dialog.Record().TakePatient(1, QStringLiteral("王小明"), QStringLiteral("男"));
        dialog.Record().TakeCardNo(QStringLiteral("HY0001"));
        // titles also collects each box's title, so the test can check that the refusal came under
        // "提示".
        AnswerNextBox(qn::mrOk, texts, &titles);
        dialog.SetModalResult(qn::mrOk);
    });
    window->Action(QStringLiteral("Action_Add"))->trigger();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(QStringLiteral("卡号[HY0001]已被病人["))) << texts.last().toStdString();
    EXPECT_EQ(titles.last(), QStringLiteral("提示"));
    // After the refused save the list holds one row, as many as the VBR1 rows inserted above.
    EXPECT_EQ(window->List().Rows().RowCount(), 1);
    window->close();
}

// Instantiates the TEST_P cases above; GetParam gives the database backend checked in the SQLite
// branch.
QN_DB_TEST_SUITE(CardWindowsTest);

} // namespace
