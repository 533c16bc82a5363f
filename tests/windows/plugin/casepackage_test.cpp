// The function registry as the host sees it: function and window lists, opening windows,
// the command dispatcher, settings and the end of the package.

#include "package/core/packagemodule.h"
#include "package/ui/cform.h"
#include "package/ui/dform.h"
#include "tests/windows/packagefixture.h"

#include <QApplication>
#include <QDomDocument>
#include <QTimer>

namespace {

// Registered as function 900, it counts its SetParams calls so a test can tell that a second
// Execute on the same function reuses the open window. After two calls ParamCalls is 2 and only
// one window is listed.
class TTestChildForm : public TCForm {
    Q_OBJECT
public:
    // The title is what the window list (command -3) reports as the window's Caption.
    TTestChildForm() { setWindowTitle(QStringLiteral("测试子窗口")); }
    // The base call runs first so that Params() already holds the new text when the count rises;
    // the reuse test reads "VAA01=2" back from it.
    void SetParams(const QString& param) override {
        TCForm::SetParams(param);
        ++ParamCalls;
    }
    int ParamCalls = 0;
};

// Registered as 901 and run as a dialog. GetResult builds the text handed back to the host, so
// data "15" confirmed with mrOk comes back as "VAA01=15".
class TTestDialog : public TDForm {
    Q_OBJECT
public:
    TTestDialog() { setWindowTitle(QStringLiteral("测试对话框")); }
    QString GetResult() const override { return QStringLiteral("VAA01=") + Params(); }
};

// Registered as 902. Its SetParams always throws, so Execute(902, 0, "X") returns 3, LastError
// reads "参数[X]" and no window survives.
class TBrokenForm : public TCForm {
    Q_OBJECT
public:
    void SetParams(const QString& param) override { throw EQnError(QStringLiteral("参数[") + param + u']'); }
};

// A parse failure is reported with the offending text and yields a null element. The later checks
// on tag and attributes then fail instead of the helper ending the test.
QDomElement ParseRoot(const QString& xml) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc.documentElement();
}

// Only direct child elements are collected, in document order, so index i lines up with the order
// in which functions were registered.
QList<QDomElement> Items(const QDomElement& root) {
    QList<QDomElement> items;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        items.append(e);
    return items;
}

// The listener events are global, so SetUp clears them; otherwise one test's events would leak
// into the next test's comparison.
QList<int> g_events;
void RecordEvent(int event) {
    g_events.append(event);
}

// Ends the next modal run with a result once the dialog is up.
void AnswerNextDialog(int modalResult) {
    // A zero-delay timer fires only once the event loop runs, which is inside the modal run
    // Execute starts. If the active modal widget is not a TQnForm, nothing is answered.
    QTimer::singleShot(0, [modalResult] {
        if (auto* dialog = qobject_cast<TQnForm*>(QApplication::activeModalWidget()))
            dialog->SetModalResult(modalResult);
    });
}

// Each test gets a fresh package plus three test functions. These come after the package's 13
// entries, so a plain function list has 16 items.
class CasePackageTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        g_events.clear();
        CreatePackage();
        // Stops the test when creation failed and shows the package's own error text.
        ASSERT_TRUE(Initialized()) << LastError().toStdString();
        CasePackage()->RegisterForm(900, TFormClass::Of<TTestChildForm>(), QStringLiteral("测试"));
        CasePackage()->RegisterForm(901, TFormClass::Of<TTestDialog>(), QStringLiteral("测试对话框"));
        CasePackage()->RegisterForm(902, TFormClass::Of<TBrokenForm>(), QStringLiteral("坏窗口"));
    }
};

// Command -1 writes the function list as XML into data and returns 1.
TEST_F(CasePackageTest, FunctionListNamesTheThirteenFunctionsInOrder) {
    QString data;
    ASSERT_EQ(Execute(-1, 0, data), 1);
    const QDomElement root = ParseRoot(data);
    EXPECT_EQ(root.tagName(), "FormList");
    EXPECT_EQ(root.attribute("Ver"), "2.8");
    EXPECT_EQ(root.attribute("Cmd"), PackageFileName());

    struct Expected {
        int id;
        const char* formClass;
        const char* caption;
    };
    const Expected expected[] = {
        {300, "TFrmQNPatient_VAA1", "病人信息管理"},     {301, "TFrmQNPatient_VAA2", "病人入院管理"},
        {302, "TFrmQNPatient_BAQ1", "合约单位管理"},     {304, "TFrm_QNPatient_VBLYj", "病人预交款管理"},
        {305, "Tfrm_QNPatient_VAE1New", "病人入院登记"}, {30501, "Tfrm_QNPatient_VAE1Brow", "病人入院登记"},
        {306, "Tfrm_QNPatient_PatInfo", "病人信息"},     {307, "TfrmQNPatient_VAM1_Edit", "首页编辑"},
        {308, "Tfrm_QNpatient_Card", "就诊发卡管理"},    {309, "TfrmQNPatient_VAA1_New", "病人信息编辑"},
        {30502, "Tfrm_QNPatient_ModiBjz", "调整报警值"}, {30401, "Tfrm_QNpatient_VALYj_Edit", "预交款窗口"},
        {311, "Tfrm_Batch_InHos", "批量入院"},
    };
    const QList<QDomElement> items = Items(root);
    ASSERT_EQ(items.size(), 13 + 3); // the test's own three follow the package's
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(items[i].tagName(), "Item");
        EXPECT_EQ(items[i].attribute("ID").toInt(), expected[i].id);
        EXPECT_EQ(items[i].attribute("FormClass"), QString::fromUtf8(expected[i].formClass));
        EXPECT_EQ(items[i].attribute("Caption"), QString::fromUtf8(expected[i].caption));
        // Ordinary items carry no element text; only a separator entry has text, as the next test
        // shows.
        EXPECT_TRUE(items[i].text().isEmpty());
    }
}

// Entry 903 is registered hidden and does not appear in the list. Id 65535 is also registered
// hidden but is still listed as a "Separator" whose text is the last argument. That gives 16 + 1 =
// 17 items.
TEST_F(CasePackageTest, HiddenEntriesAreLeftOutExceptTheSeparatorId) {
    CasePackage()->RegisterForm(903, TFormClass::Of<TTestChildForm>(), QStringLiteral("隐藏"), false);
    CasePackage()->RegisterForm(65535, TFormClass{}, QStringLiteral("-"), false, QStringLiteral("分隔"));
    QString data;
    ASSERT_EQ(Execute(-1, 0, data), 1);
    const QList<QDomElement> items = Items(ParseRoot(data));
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items.last().attribute("ID"), "65535");
    EXPECT_EQ(items.last().attribute("FormClass"), "Separator");
    EXPECT_EQ(items.last().text(), "分隔");
    for (const QDomElement& item : items)
        EXPECT_NE(item.attribute("ID"), "903");
}

// Registering 900 again makes the newer entry win for every lookup by id. SetEntryTag returns the
// entry it changed, and nullptr for an id that was never registered (4242).
TEST_F(CasePackageTest, LookupByIdAnswersTheLastEntryRegistered) {
    CasePackage()->RegisterForm(900, TFormClass::Of<TTestDialog>(), QStringLiteral("后注册"));
    EXPECT_EQ(CasePackage()->FindEntry(900)->Caption, "后注册");
    EXPECT_EQ(CasePackage()->SetEntryTag(900, 7)->Tag, 7);
    EXPECT_EQ(CasePackage()->SetEntryTag(4242, 7), nullptr);
    EXPECT_EQ(CasePackage()->GetFormClass(900)->ClassName, "TTestDialog");
}

// An unknown id returns 3, and the error message names the id.
TEST_F(CasePackageTest, UnknownCommandFailsWithItsNumber) {
    EXPECT_EQ(Execute(999), 3);
    EXPECT_EQ(LastError(), "命令(999)不存在或没有注册窗口");
}

// A pending class still occupies the id, but running it fails with 3 and a message naming the
// class, and no window is opened.
TEST_F(CasePackageTest, FunctionWithoutItsWindowYetFailsClearly) {
    CasePackage()->RegisterForm(904, TFormClass::Pending("TfrmQNPatient_Later"), QStringLiteral("以后"));
    EXPECT_EQ(Execute(904), 3);
    EXPECT_TRUE(LastError().contains("TfrmQNPatient_Later")) << LastError().toStdString();
    EXPECT_TRUE(LastError().contains("尚未安装"));
    EXPECT_TRUE(CasePackage()->OpenWindows().isEmpty());
}

// Mode 0 opens a non-modal child. The host's first notification is Shown, carrying the window's
// native handle.
TEST_F(CasePackageTest, ChildWindowOpensOnceAndIsShownAgainWithNewParameters) {
    QString first = QStringLiteral("VAA01=1");
    ASSERT_EQ(Execute(900, 0, first), 1);
    ASSERT_EQ(CasePackage()->OpenWindows().size(), 1);
    auto* window = qobject_cast<TTestChildForm*>(CasePackage()->OpenWindows().first());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FunctionId(), 900);
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(state.Notifications.isEmpty());
    EXPECT_EQ(state.Notifications.first().Kind, IQNFormInfo::Shown);
    EXPECT_EQ(state.Notifications.first().Handle, window->internalWinId());

    // Hiding the window and running 900 again must not create a second window. It re-sends the
    // parameters and posts a show command, which the processEvents below delivers.
    window->hide();
    QString second = QStringLiteral("VAA01=2");
    ASSERT_EQ(Execute(900, 0, second), 1);
    EXPECT_EQ(CasePackage()->OpenWindows().size(), 1);
    EXPECT_EQ(window->Params(), "VAA01=2");
    EXPECT_EQ(window->ParamCalls, 2);
    QCoreApplication::processEvents(); // the show-again command is posted
    EXPECT_TRUE(window->isVisible());

    // The window list reports "0" as the ID, not the function id 900, and reports Visible as the
    // text "True".
    QString list;
    ASSERT_EQ(Execute(-3, 0, list), 1);
    const QList<QDomElement> items = Items(ParseRoot(list));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].attribute("ID"), "0");
    EXPECT_EQ(items[0].attribute("FormClass"), "TTestChildForm");
    EXPECT_EQ(items[0].attribute("Caption"), "测试子窗口");
    EXPECT_EQ(items[0].attribute("Visible"), "True");
    EXPECT_EQ(items[0].attribute("Handle").toULongLong(), window->internalWinId());

    // The window leaves OpenWindows only once its deferred delete is processed, so the posted
    // deletes are sent before checking. The last notification is then Closed.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(CasePackage()->OpenWindows().isEmpty());
    EXPECT_EQ(state.Notifications.last().Kind, IQNFormInfo::Closed);
}

// With no window open, command -3 returns 0 and empties data rather than leaving the old text.
TEST_F(CasePackageTest, WindowListIsEmptyWithNoWindowOpen) {
    QString data = QStringLiteral("leftover");
    EXPECT_EQ(Execute(-3, 0, data), 0);
    EXPECT_TRUE(data.isEmpty());
}

// Confirmed, the dialog returns 1 and overwrites data with GetResult. Cancelled, it returns 2 and
// leaves "15" as it was. In both cases no form stays alive afterwards.
TEST_F(CasePackageTest, DialogHandsBackItsResultOnlyWhenConfirmed) {
    struct Case {
        int modalResult;
        int expected;
        QString data;
    };
    for (const Case& c : {Case{qn::mrOk, 1, "VAA01=15"}, Case{qn::mrCancel, 2, "15"}}) {
        SCOPED_TRACE(c.modalResult);
        QString data = QStringLiteral("15");
        AnswerNextDialog(c.modalResult);
        EXPECT_EQ(Execute(901, 0, data), c.expected);
        EXPECT_EQ(data, c.data);
        EXPECT_TRUE(CasePackage()->OpenWindows().isEmpty());
        EXPECT_TRUE(TQnForm::LiveForms().isEmpty());
    }
}

// Mode 1 runs a child form modally, so a cancel returns 2 just as a cancelled dialog does.
TEST_F(CasePackageTest, ModeOneShowsAChildWindowModally) {
    QString data;
    AnswerNextDialog(qn::mrCancel);
    EXPECT_EQ(Execute(900, 1, data), 2);
    EXPECT_TRUE(TQnForm::LiveForms().isEmpty());
}

TEST_F(CasePackageTest, WindowThatFailsToPrepareIsDestroyed) {
    QString data = QStringLiteral("X");
    EXPECT_EQ(Execute(902, 0, data), 3);
    EXPECT_EQ(LastError(), "参数[X]");
    EXPECT_TRUE(CasePackage()->OpenWindows().isEmpty());
    EXPECT_TRUE(TQnForm::LiveForms().isEmpty());
}

// Opening a window logs one creation entry, under the form class and the module name, and one show
// entry.
TEST_F(CasePackageTest, WindowLifeIsLogged) {
    QString data;
    ASSERT_EQ(Execute(900, 0, data), 1);
    ASSERT_EQ(state.LogOf("创建窗体").size(), 1);
    EXPECT_EQ(state.LogOf("创建窗体").first().Category, "TTestChildForm");
    EXPECT_EQ(state.LogOf("创建窗体").first().Module, "Qn.Patient");
    EXPECT_EQ(state.LogOf("显示窗体").size(), 1);
}

// Command -2 with kind 0 applies the host font to open windows. The font set here gives 14 points,
// bold and italic.
TEST_F(CasePackageTest, SettingsChangedAppliesTheHostFont) {
    QString data;
    ASSERT_EQ(Execute(900, 0, data), 1);
    state.Font = {QStringLiteral("Noto Sans CJK SC"), true, 14, 3};
    EXPECT_EQ(Execute(-2, 0), 1);
    const QFont font = CasePackage()->OpenWindows().first()->font();
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());

    state.Font = {QStringLiteral("Noto Sans CJK SC"), true, 20, 0};
    // Kind 4 is accepted and returns 1, but the window keeps 14 points instead of taking 20.
    EXPECT_EQ(Execute(-2, 4), 1); // a kind with nothing to do changes nothing
    EXPECT_EQ(CasePackage()->OpenWindows().first()->font().pointSize(), 14);
}

// Each row is a command, its parameter and the expected return. Command -9 keeps its parameter (5)
// in the application, and -12 stores its parameter (6) as the host value.
TEST_F(CasePackageTest, DispatcherAnswersEveryHostCommand) {
    struct Case {
        int cmd;
        int param;
        int expected;
    };
    const Case cases[] = {{0, 0, 0},  {-4, 0, 2},  {-5, 0, 0},  {-6, 0, 2},
                          {-9, 5, 2}, {-11, 0, 1}, {-12, 6, 2}, {-13, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(Execute(c.cmd, c.param), c.expected);
    }
    EXPECT_EQ(QnApplication().KeptParam(), 5);
    EXPECT_EQ(CasePackage()->HostValue(), 6);

    QString tag;
    EXPECT_EQ(Execute(-10, 0, tag), 1);
    EXPECT_EQ(tag, "0");

    // Command -8 only marks the package as terminating; the check below reads that flag.
    EXPECT_EQ(Execute(-8), 1);
    EXPECT_TRUE(CasePackage()->Terminating());
}

// The timer is queued before Execute(901), so it fires inside the dialog's modal run. At that
// point -7 returns 3, and no event reaches the listener.
TEST_F(CasePackageTest, MayCloseUnlessAModalWindowIsOpen) {
    QnApplication().AddListener(RecordEvent);
    int answerWhileModal = 0;
    QTimer::singleShot(0, [&] {
        answerWhileModal = Execute(-7);
        if (auto* dialog = qobject_cast<TQnForm*>(QApplication::activeModalWidget()))
            dialog->SetModalResult(qn::mrCancel);
    });
    QString data;
    Execute(901, 0, data);
    EXPECT_EQ(answerWhileModal, 3);
    EXPECT_FALSE(CasePackage()->CanCloseNow());
    EXPECT_TRUE(g_events.isEmpty());

    // With no modal window open, -7 returns 1 and sends EventTerminating exactly once.
    EXPECT_EQ(Execute(-7), 1);
    EXPECT_TRUE(CasePackage()->CanCloseNow());
    EXPECT_EQ(g_events, QList<int>{qn::EventTerminating});
}

// Resetting the extension releases the package. The one open window is closed with a single Closed
// notification carrying its handle, so the leftover report names no window. After that come two
// Terminated log entries, EventReleased, and a cleared library.
TEST_F(CasePackageTest, ReleaseClosesWindowsAndReportsLeftovers) {
    QnApplication().AddListener(RecordEvent);
    QString data;
    ASSERT_EQ(Execute(900, 0, data), 1);
    const quintptr handle = CasePackage()->OpenWindows().first()->internalWinId();
    state.Notifications.clear();

    extension.reset();

    EXPECT_EQ(CasePackage(), nullptr);
    EXPECT_TRUE(TQnForm::LiveForms().isEmpty());
    ASSERT_EQ(state.Notifications.size(), 1);
    EXPECT_EQ(state.Notifications[0].Kind, IQNFormInfo::Closed);
    EXPECT_EQ(state.Notifications[0].Handle, handle);
    const auto report = state.LogOf("释放接口");
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report[0].Category, "DizoDavu核心接口");
    EXPECT_EQ(report[0].Detail, "未释放的窗口：");
    const auto terminated = state.LogOf("Terminated");
    ASSERT_EQ(terminated.size(), 2);
    EXPECT_EQ(terminated[0].Level, 2);
    EXPECT_EQ(terminated[0].Category, "Dll 接口");
    EXPECT_EQ(terminated[0].Detail, "准备终止DLL接口");
    EXPECT_EQ(terminated[1].Category, "QnApplication");
    EXPECT_TRUE(QnApplication().Terminated());
    EXPECT_EQ(g_events, QList<int>{qn::EventReleased});
    EXPECT_FALSE(QnApplication().LibrarySet());
}

// A form made outside the registry is still alive at release. It is named in the report, followed
// by CRLF.
TEST_F(CasePackageTest, ReleaseNamesWindowsStillAlive) {
    TTestChildForm stray; // made outside the registry and never closed
    extension.reset();
    const auto report = state.LogOf("释放接口");
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report[0].Detail, "未释放的窗口：TTestChildForm\r\n");
}

// ---- creation ---------------------------------------------------------------------------------

class CasePackageCreationTest : public PackageFixture {};

// Host version 1.5 fails creation with the upgrade text. Since nothing was registered, -1 returns
// 0 and 300 fails as an unknown command.
TEST_F(CasePackageCreationTest, OldHostMakesCreationFailWithTheVersionText) {
    state.Version = 1.5;
    CreatePackage();
    EXPECT_FALSE(Initialized());
    EXPECT_EQ(LastError(), "验证 Quinel 应用程序版本过低，请升级 Quinel.exe 到 8.0.1.33 及以上版本。");
    EXPECT_EQ(Execute(-1), 0); // nothing was registered
    EXPECT_EQ(Execute(300), 3);
    EXPECT_EQ(LastError(), "命令(300)不存在或没有注册窗口");
}

// The name "qn.library" is created even under version 1.5 and reports version 2.8.
TEST_F(CasePackageCreationTest, LibraryExtensionSkipsTheVersionCheck) {
    state.Version = 1.5;
    QnApplication().SetHost(host.App());
    QnRef<TCasePackage> library = TCasePackage::Create(QStringLiteral("qn.library"));
    EXPECT_TRUE(library->Initialized());
    EXPECT_DOUBLE_EQ(library->Version(), 2.8);
}

// A host name other than the expected one makes creation fail, with a message saying the file is
// not a subsystem of this application.
TEST_F(CasePackageCreationTest, ForeignHostIsRefused) {
    QnApplication().SetHost(host.App());
    QnRef<TCasePackage> package =
        TCasePackage::Create(QStringLiteral("Qn.Patient"), QStringLiteral("OtherHost"));
    EXPECT_FALSE(package->Initialized());
    QString error;
    package->GetLastError(error);
    EXPECT_EQ(error, "该文件不是当前应用程序的子系统.");
}

// The creation call itself returns QN_OK with a null host, but the package is not initialized.
// Every later command then returns 3 with the core-interface load error.
TEST_F(CasePackageCreationTest, WithoutHostEveryCommandFails) {
    ASSERT_EQ(PackageCreateInstance(&extension, nullptr), qn::QN_OK);
    EXPECT_FALSE(Initialized());
    EXPECT_EQ(LastError(), "设置主应用程序接口失败.");
    EXPECT_EQ(Execute(-1), 3);
    EXPECT_EQ(LastError(), "加载核心接口失败。");
}

// Creation copies the host's window mode, module name and system title, which becomes the
// application display name. It also exposes a nonzero module handle.
TEST_F(CasePackageCreationTest, CreationTakesTheHostsIdentityAndLibrary) {
    state.Config.WindowMode = 2;
    state.System.Title = QStringLiteral("医院信息系统");
    CreatePackage();
    ASSERT_TRUE(Initialized());
    double version = 0;
    extension->GetVersion(version);
    EXPECT_DOUBLE_EQ(version, 2.8);
    QString name;
    extension->GetName(name);
    EXPECT_EQ(name, "Qn.Patient");
    EXPECT_EQ(CasePackage()->WindowMode(), 2);
    EXPECT_EQ(QnApplication().ModuleName(), "Qn.Patient");
    EXPECT_NE(QnApplication().Library3(), nullptr);
    EXPECT_EQ(QApplication::applicationDisplayName(), "医院信息系统");
    quintptr module = 0;
    extension->GetInstance(module);
    EXPECT_EQ(module, PackageModuleHandle());
    EXPECT_NE(module, 0u);
}

} // namespace

#include "casepackage_test.moc"
