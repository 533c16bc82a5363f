// Business windows: program information, icon and scripts from the host, and the log of their life.
#include "package/ui/cform.h"
#include "tests/windows/packagefixture.h"

#include <QApplication>

namespace {

// The title shows up as the log detail and as the caption of the notification. FunctionChanged is
// counted so a test can see whether setting the same identifier again fires it.
class TPlainForm : public TCForm {
    Q_OBJECT
public:
    TPlainForm() { setWindowTitle(QStringLiteral("病人信息")); }
    void FunctionChanged() override { ++changes; }
    int changes = 0;
};

class QnFormTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        CreatePackage();
    }
};

TEST_F(QnFormTest, FunctionIdReadsProgramAndIconOnceAndSetsTheIcon) {
    // The configured value is split at ";" into the program id, 12, and the icon number, 1100.
    // After the value is changed, setting the same identifier 300 again reads neither, and
    // FunctionChanged stays at one call.
    state.ConfigValues[".Programs Qn.Patient;300"] = "12;1100";
    TPlainForm form;
    form.SetFunctionId(300);
    EXPECT_EQ(form.ProgramId(), 12);
    EXPECT_EQ(form.IconNo(), 1100);
    EXPECT_FALSE(form.windowIcon().isNull());
    state.ConfigValues[".Programs Qn.Patient;300"] = "13;0";
    form.SetFunctionId(300); // the same identifier again reads nothing
    EXPECT_EQ(form.ProgramId(), 12);
    EXPECT_EQ(form.changes, 1);
}

TEST_F(QnFormTest, ScriptsComeFromTheHost) {
    state.Scripts[1135] = "Select 1";
    TPlainForm form;
    EXPECT_EQ(form.GetScript(1135), "Select 1");
}

TEST_F(QnFormTest, LifeIsLoggedUnderTheClassName) {
    // Created with new because closing deletes the form: the posted deferred deletes are run, and
    // the list of live forms then has to be empty.
    auto* form = new TPlainForm();
    form->AfterConstruction();
    form->show();
    form->hide();
    form->show();
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(TQnForm::LiveForms().isEmpty()); // a child window goes when closed
    // After AfterConstruction, two shows, a hide and a close, each of the three actions is logged
    // exactly once, under the class name, with the window title as detail.
    for (const char* action : {"创建窗体", "显示窗体", "关闭窗体"}) {
        SCOPED_TRACE(action);
        const auto entries = state.LogOf(QString::fromUtf8(action));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].Level, 0);
        EXPECT_EQ(entries[0].Category, "TPlainForm");
        EXPECT_EQ(entries[0].Detail, "病人信息");
    }
}

TEST_F(QnFormTest, HostFontIsTakenAtCreation) {
    // Only size and boldness are checked; the host font is copied when the form is built.
    state.Font = {QStringLiteral("Noto Sans CJK SC"), true, 15, 2};
    TPlainForm form;
    EXPECT_EQ(form.font().pointSize(), 15);
    EXPECT_TRUE(form.font().bold());
}

TEST_F(QnFormTest, ChildWindowStaysSeparateWithWindowModeTwoAndReportsItsWindowId) {
    // With WindowMode 2 the form stays a top-level window, and showing it sends one Shown
    // notification carrying its winId and title.
    state.Config.WindowMode = 2;
    TPlainForm form;
    form.show();
    EXPECT_TRUE(form.isWindow());
    ASSERT_EQ(state.Notifications.size(), 1);
    EXPECT_EQ(state.Notifications[0].Kind, IQNFormInfo::Shown);
    EXPECT_EQ(state.Notifications[0].Handle, form.winId());
    EXPECT_EQ(state.Notifications[0].Caption, "病人信息");
}

TEST_F(QnFormTest, FrameCommandFollowsTheHostsFrameSetting) {
    TPlainForm form;
    form.show();
    state.Config.WindowFrame = false;
    // The same command follows the host's WindowFrame setting each time it is sent. With frames
    // off the form loses its frame; with frames on the frame comes back and the form ends
    // maximized.
    form.SystemCommand(3024);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    state.Config.WindowFrame = true;
    form.SystemCommand(3024);
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowMaximized));
}

} // namespace

#include "qnform_test.moc"
