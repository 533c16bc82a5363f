// Function 30502 opened through the package for a demo stay: the clerk raises the stay's credit
// limit, sets a guarantor, is refused amounts that are none, answers the coefficient's question,
// and the log names him; without the credit right the limit follows only the guarantee.

#include "package/features/credit/windows/creditlimitdialog.h"
#include "package/plugin/casepackage.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"
#include "tests/windows/editordriver.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using namespace creditfield;

// Fixture with a data picker registered; each test calls Grant before opening the dialog, choosing
// whether the credit right is held.
class CreditLimitDialogTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        picker = QnRef<fakehost::FakeDataPicker>(new fakehost::FakeDataPicker);
        state.Providers.insert(QStringLiteral("IQNDataPicker"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(picker)));
    }
    // Action_BjZ is always granted; Action_Xyed follows the argument, and that decides whether the
    // credit rows can be edited.
    void Grant(bool credit) {
        auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        rights->OtherModuleRights = 1;
        rights->ActionRights.insert(QStringLiteral("Action_BjZ"), true);
        rights->ActionRights.insert(QStringLiteral("Action_Xyed"), credit);
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    void WhenShown(std::function<void(Tfrm_QNPatient_ModiBjz&)> steps) {
        // singleShot(0) fires only once the modal dialog's event loop is running, so the window is
        // already shown when the steps run; a dialog left open is cancelled so OpenStay1 can
        // return.
        QTimer::singleShot(0, [this, steps] {
            auto* window = qobject_cast<Tfrm_QNPatient_ModiBjz*>(
                CasePackage()->FindWindowByClass(QStringLiteral("Tfrm_QNPatient_ModiBjz")));
            // A fatal assertion here returns from the lambda alone, and with no window there is
            // nothing to close.
            ASSERT_NE(window, nullptr);
            steps(*window);
            if (window->isVisible())
                window->SetModalResult(qn::mrCancel);
        });
    }
    void OpenStay1() {
        // Patient VAA01 1 and stay VAA07 1, passed as CRLF-separated key=value lines.
        QString data = QStringLiteral("VAA01=1\r\nVAA07=1");
        Execute(30502, 0, data);
    }
    qndb::RowSet Log() {
        // Log rows of stay 1, oldest first by VBW01, so index 0 is the first save.
        return dm->MainConnection().Run(
            QStringLiteral("SELECT BEP06A, BEP06B, BCE03, UserName, VBW10, VBW14, VAA54B "
                           "FROM VBW1 WHERE VAE01 = 1 ORDER BY VBW01"));
    }
    // F5 as the clerk presses it, on the active dialog.
    static void PressF5(Tfrm_QNPatient_ModiBjz& window) {
        // keyClick goes to the focused widget, so the dialog must be active first; the wait fails
        // the test if activation never happens.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Without a focus widget the key goes to the dialog itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_F5);
    }
    QnRef<fakehost::FakeDataPicker> picker;
};

TEST_P(CreditLimitDialogTest, Function30502RaisesTheCreditLimitAndTheLogNamesTheClerk) {
    Grant(true);
    // The stay's category expects coefficient × deposits (1 × 0): 1500 asks first.
    dm->MainConnection().Run(
        QStringLiteral("UPDATE BDP1 SET BDP07 = 1 WHERE BDP02 = (SELECT COALESCE(a.BDP02, "
                       "p.BDP02) FROM VAE1 a JOIN VAA1 p ON p.VAA01 = a.VAA01 WHERE "
                       "a.VAE01 = 1)"));
    WhenShown([&](Tfrm_QNPatient_ModiBjz& window) {
        TQnEditorGrid& grid = *window.Grid();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("调整报警值"));
        EXPECT_TRUE(grid.RowState(grid.RowOf(NewGuarantee)).ReadOnly); // no guarantor yet
        EXPECT_TRUE(grid.RowState(grid.RowOf(Credit)).ReadOnly);

        // Each invalid amount raises a box as soon as it is typed, so one OK is queued before
        // each: "12a" is no amount, "-5" is below zero.
        AnswerNextBox(qn::mrOk, texts);
        TypeInRow(grid, NewAlarm, QStringLiteral("12a"));
        AnswerNextBox(qn::mrOk, texts);
        TypeInRow(grid, NewLimit, QStringLiteral("-5"));
        TypeInRow(grid, NewCredit, QStringLiteral("1500"));
        EXPECT_EQ(window.Record().Text(Difference), QStringLiteral("1500"));

        // The pick fills NewGuarantor and unlocks the NewGuarantee row that was read-only before.
        picker->QueuePick({{"BCE01", 2}, {"BCE03", QStringLiteral("张敏")}});
        window.PickGuarantor();
        EXPECT_EQ(window.Record().Text(NewGuarantor), QStringLiteral("张敏"));
        EXPECT_FALSE(grid.RowState(grid.RowOf(NewGuarantee)).ReadOnly);
        // The memo is written through the row's Edit and Post rather than the grid, and is
        // expected back in VBW14.
        window.Record().Row().Edit();
        window.Record().Row().FieldByName(Memo).SetAsString(QStringLiteral("家属担保"));
        window.Record().Row().Post();

        // The coefficient question is answered No first, which keeps the dialog open, then Yes and
        // OK on the second try; that is why the question appears twice in texts.
        AnswerNextBox(qn::mrNo, texts);
        window.SetModalResult(qn::mrOk);
        EXPECT_TRUE(window.isVisible()); // "No" keeps the dialog open
        AnswerNextBox(qn::mrYes, texts);
        AnswerNextBox(qn::mrOk, texts);
        window.SetModalResult(qn::mrOk);
        EXPECT_FALSE(window.isVisible());
    });
    OpenStay1();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("报警值[12a]不是有效的金额."),
                                  QStringLiteral("限制费用总额不能小于0."),
                                  QStringLiteral("信用额度不等于保险系数*病人押金总额，是否保存?"),
                                  QStringLiteral("信用额度不等于保险系数*病人押金总额，是否保存?"),
                                  QStringLiteral("操作成功.")}));
    const qndb::RowSet log = Log();
    ASSERT_EQ(log.RowCount(), 1);
    EXPECT_EQ(log.Value(0, "BEP06B").value<qn::Money>(), qn::Money::FromInteger(1500));
    EXPECT_EQ(log.Value(0, "BCE03").toString(), QStringLiteral("张敏"));
    // A non-empty Actor keeps the UserName check from passing with two empty strings.
    EXPECT_FALSE(dm->MainConnection().Actor().isEmpty());
    EXPECT_EQ(log.Value(0, "UserName").toString(), dm->MainConnection().Actor());
    EXPECT_EQ(log.Value(0, "VBW10").toString(), QStringLiteral("张敏"));
    EXPECT_EQ(log.Value(0, "VBW14").toString(), QStringLiteral("家属担保"));
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT BEP06 FROM VAE1 WHERE VAE01 = 1"))
                  .Value(0, 0)
                  .value<qn::Money>(),
              qn::Money::FromInteger(1500));
}

// Without Action_Xyed the credit limit and the difference stay closed, yet a guarantee amount
// still raises the limit; a second dialog opens with the values saved and nothing changed saves
// nothing.
TEST_P(CreditLimitDialogTest, WithoutTheCreditRightOnlyTheGuaranteeMovesTheLimit) {
    Grant(false);
    WhenShown([&](Tfrm_QNPatient_ModiBjz& window) {
        TQnEditorGrid& grid = *window.Grid();
        EXPECT_TRUE(grid.RowState(grid.RowOf(NewCredit)).ReadOnly);
        EXPECT_TRUE(grid.RowState(grid.RowOf(Difference)).ReadOnly);
        EXPECT_FALSE(grid.RowState(grid.RowOf(NewAlarm)).ReadOnly);
        // The guarantor is set on the record directly; Reload shows it in the grid, and FocusRow
        // plus MoveNext reaches NewGuarantee by the clerk's path.
        window.Record().SetGuarantor(QStringLiteral("杨静"));
        grid.Reload();
        grid.FocusRow(NewGuarantor);
        grid.MoveNext();
        TypeInRow(grid, NewGuarantee, QStringLiteral("800"));
        // Even with the credit row closed, a guarantee of 800 moves NewCredit to 800.
        EXPECT_EQ(window.Record().Text(NewCredit), QStringLiteral("800"));
        AnswerNextBox(qn::mrOk, texts);
        PressF5(window);
    });
    OpenStay1();
    // The second dialog reads back the saved 800 and guarantor; F5 with nothing changed still
    // shows the success box, yet the log keeps one row.
    WhenShown([&](Tfrm_QNPatient_ModiBjz& window) {
        EXPECT_EQ(window.Record().Text(Credit), QStringLiteral("800"));
        EXPECT_EQ(window.Record().Text(Guarantor), QStringLiteral("杨静"));
        AnswerNextBox(qn::mrOk, texts);
        PressF5(window);
    });
    OpenStay1();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("操作成功."), QStringLiteral("操作成功.")}));
    const qndb::RowSet log = Log();
    ASSERT_EQ(log.RowCount(), 1);
    EXPECT_EQ(log.Value(0, "VAA54B").value<qn::Money>(), qn::Money::FromInteger(800));
}

// Another desk changed the stay's credit after this dialog read it: the save is refused with the
// database's reason after "更新失败.", the dialog closes and the other desk's value stays.
TEST_P(CreditLimitDialogTest, AFailedSaveIsToldAndChangesNothing) {
    Grant(true);
    WhenShown([&](Tfrm_QNPatient_ModiBjz& window) {
        TypeInRow(*window.Grid(), NewAlarm, QStringLiteral("300"));
        // Changing BEP05 after the dialog has read the stay acts as another desk's edit, so the
        // save finds the row changed.
        dm->MainConnection().Run(QStringLiteral("UPDATE VAE1 SET BEP05 = ? WHERE VAE01 = 1"),
                                 {QVariant::fromValue(qn::Money::FromInteger(100))});
        AnswerNextBox(qn::mrOk, texts);
        // The failed save shows one box and still closes the dialog.
        window.SetModalResult(qn::mrOk);
        EXPECT_FALSE(window.isVisible());
    });
    OpenStay1();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("更新失败."))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("已被他人修改"))) << texts[0].toStdString();
    // No log row is written, and BEP05 keeps the other desk's 100 instead of the 300 typed here.
    EXPECT_EQ(Log().RowCount(), 0);
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT BEP05 FROM VAE1 WHERE VAE01 = 1"))
                  .Value(0, 0)
                  .value<qn::Money>(),
              qn::Money::FromInteger(100));
}

// Instantiates the TEST_P cases above for the parameter values this macro supplies.
QN_DB_TEST_SUITE(CreditLimitDialogTest);

} // namespace
