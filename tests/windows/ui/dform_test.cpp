// Dialogs: Enter as Tab between editors, CheckInput on OK, and the end of modal runs when the
// package terminates.
#include "package/ui/dform.h"
#include "tests/windows/packagefixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The members create their widgets in the order name, cancel, age, remark, ok, and the layout adds
// them in that same order; this is the focus chain the Enter tests walk.
class TEntryDialog : public TDForm {
    Q_OBJECT
public:
    explicit TEntryDialog(QWidget* parent = nullptr) : TDForm(parent) {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{name, cancel, age, remark, ok})
            layout->addWidget(w);
        ok->setDefault(true);
        // OK sets mrOk through SetModalResult, which consults CheckInput; Cancel sets mrCancel.
        connect(ok, &QPushButton::clicked, this, [this] { SetModalResult(qn::mrOk); });
        connect(cancel, &QPushButton::clicked, this, [this] { SetModalResult(qn::mrCancel); });
        SetEnterAsTab(true);
    }
    // Counts each call, throws when raise is set, and otherwise returns accept.
    bool CheckInput() override {
        ++checks;
        if (!raise.isEmpty())
            throw EQnError(raise);
        return accept;
    }

    QLineEdit* name = new QLineEdit(this);
    QPushButton* cancel = new QPushButton(QStringLiteral("取消"), this);
    QSpinBox* age = new QSpinBox(this);
    QLineEdit* remark = new QLineEdit(this);
    QPushButton* ok = new QPushButton(QStringLiteral("确定"), this);
    int checks = 0;
    bool accept = true;
    QString raise;
};

class DFormTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        CreatePackage();
        dialog = std::make_unique<TEntryDialog>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        // The dialog must be the active window so that key clicks reach its focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    void TearDown() override {
        // The dialog is destroyed before the package is torn down.
        dialog.reset();
        PackageFixture::TearDown();
    }
    void Enter(QWidget* at) {
        at->setFocus();
        // The key goes to whatever widget has focus after setFocus; for the spin box, that is its
        // inner line edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    std::unique_ptr<TEntryDialog> dialog;
};

TEST_F(DFormTest, EnterMovesToTheNextEditorPastButtons) {
    Enter(dialog->name);
    EXPECT_EQ(QApplication::focusWidget(), dialog->age); // the Cancel button between is skipped
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DFormTest, EnterInsideACompoundEditorCountsAsTheEditor) {
    Enter(dialog->age);
    EXPECT_EQ(QApplication::focusWidget(), dialog->remark);
    // Enter only moved focus and did not confirm, so CheckInput was not called.
    EXPECT_EQ(dialog->checks, 0);
}

TEST_F(DFormTest, EnterOnTheLastEditorConfirmsThroughCheckInput) {
    Enter(dialog->remark);
    // Enter on the last editor sets mrOk; CheckInput accepts, and the dialog closes.
    EXPECT_EQ(dialog->checks, 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), qn::mrOk);
}

TEST_F(DFormTest, EnterOnAButtonPressesIt) {
    Enter(dialog->cancel);
    EXPECT_EQ(dialog->checks, 0);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), qn::mrCancel);
}

TEST_F(DFormTest, AControlTaggedMinusOneKeepsEnter) {
    // A Tag of -1 opts a control out of Enter-as-Tab.
    dialog->name->setProperty("Tag", -1);
    Enter(dialog->name);
    EXPECT_NE(dialog->focusWidget(), dialog->age);
    EXPECT_EQ(dialog->checks, 1); // a plain Enter: the default button took it
}

TEST_F(DFormTest, CheckInputRefusingKeepsTheDialogOpen) {
    dialog->accept = false;
    // Setting mrOk calls CheckInput, and its refusal keeps the dialog visible.
    dialog->SetModalResult(qn::mrOk);
    EXPECT_EQ(dialog->checks, 1);
    EXPECT_TRUE(dialog->isVisible());
    dialog->SetModalResult(qn::mrCancel); // Cancel is never checked
    EXPECT_EQ(dialog->checks, 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DFormTest, CheckInputErrorIsShownByTheHostAndKeepsTheDialogOpen) {
    // The system title becomes the caption of the host's message.
    state.System.Title = QStringLiteral("医院信息系统");
    dialog->raise = QStringLiteral("病人姓名不能为空！");
    // The EQnError thrown from CheckInput is caught and passed to the host's messages instead of
    // escaping click().
    dialog->ok->click();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(state.Messages.size(), 1);
    EXPECT_EQ(state.Messages[0].Text, "病人姓名不能为空！");
    EXPECT_EQ(state.Messages[0].Flags, 16);
    EXPECT_EQ(state.Messages[0].Caption, "医院信息系统");
}

TEST_F(DFormTest, TerminationEndsAModalRunWithCancel) {
    dialog->hide();
    QTimer::singleShot(0, [] { QnApplication().SetTerminated(true); });
    // Termination ends exec() with mrCancel without consulting CheckInput.
    EXPECT_EQ(dialog->exec(), qn::mrCancel);
    EXPECT_EQ(dialog->checks, 0);
}

TEST_F(DFormTest, TerminationEndsTheOwnModalRunWithCancel) {
    dialog->hide();
    QTimer::singleShot(0, [] { QnApplication().SetTerminated(true); });
    // The dialog's own modal run also ends with mrCancel on termination and hides the dialog.
    EXPECT_EQ(dialog->ShowModalEx(), qn::mrCancel);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DFormTest, OwnModalRunAnswersTheResultAndEnablesTheWindowBefore) {
    dialog->hide();
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    bool ownerDisabled = false;
    QTimer::singleShot(0, [&] {
        // Sampled during the modal run, when the active window must be disabled.
        ownerDisabled = !owner.isEnabled();
        dialog->ok->click();
    });
    EXPECT_EQ(dialog->ShowModalEx(), qn::mrOk);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.isEnabled());
    // Ending with OK through the dialog's own modal run does not mark the dialog as closed.
    EXPECT_FALSE(dialog->Closed());
}

// A window opened from the active one is its child: disabling the active window must not take
// the new window's controls with it, while a control the window disabled itself stays so.
TEST_F(DFormTest, AWindowOpenedFromTheActiveOneStaysUsable) {
    dialog->hide();
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    TEntryDialog child(&owner);
    // The child disables this control itself, so it must still be disabled after the owner is
    // disabled.
    child.remark->setEnabled(false);
    bool ownerDisabled = false;
    bool usable = false;
    bool keptDisabled = false;
    QTimer::singleShot(0, [&] {
        ownerDisabled = !owner.isEnabled();
        usable = child.isEnabled() && child.ok->isEnabled() && child.name->isEnabled();
        keptDisabled = !child.remark->isEnabled();
        // If the child is not usable, it is cancelled so the modal run ends and the test fails
        // instead of hanging.
        if (usable)
            child.ok->click();
        else
            child.SetModalResult(qn::mrCancel);
    });
    EXPECT_EQ(child.ShowModalEx(), qn::mrOk);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(usable);
    EXPECT_TRUE(keptDisabled);
    EXPECT_TRUE(owner.isEnabled());
}

} // namespace

#include "dform_test.moc"
