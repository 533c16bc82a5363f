// The application object: records, the registry of providers and packages, window notifications,
// and what it hands to the user interface.
#include "host/api/qnpackage.h"
#include "host/services/application/hostapplication.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A user interface that records what it was asked and answers from the test's values.
class RecordingUi : public qnhost::HostUi {
public:
    // Records each message and returns messageAnswer, so a test decides which button the user
    // pressed.
    int ShowMessage(const IQNMsgInfo& info) override {
        messages.append(info);
        return messageAnswer;
    }
    void ShowWait(const QString& text) override { waits.append(text); }
    void HideWait() override { waits.append(QStringLiteral("<hide>")); }
    // Always confirms and hands back inputAnswer, and records the secret flag so tests can see how
    // the application asked.
    bool InputText(const QString& caption, const QString& prompt, QString& text, bool secret) override {
        prompts.append(prompt);
        secrets.append(secret);
        text = inputAnswer;
        return true;
    }
    void FormNotified(const IQNFormInfo& info) override { forms.append(info); }
    // The fixed handles 11 and 22 let tests tell which handle the application copies into each
    // record.
    quintptr MainWindowHandle() override { return 11; }
    quintptr ClientWindowHandle() override { return 22; }
    QIcon AppIcon() override { return {}; }

    int messageAnswer = qn::mrYes;
    QString inputAnswer = QStringLiteral("typed");
    QList<IQNMsgInfo> messages;
    QStringList waits;
    QStringList prompts;
    QList<bool> secrets;
    QList<IQNFormInfo> forms;
};

// A provider that only tells its name.
class NamedExtension final : public QnPackage {
public:
    explicit NamedExtension(QString name) : QnPackage(std::move(name)) {}
    int Execute(int, int, QString&) noexcept override { return qn::ResultNothing; }
};

// Each test gets a fresh INI path and log folder inside its own temporary directory. The members
// are declared in this order because config_ and log_ take dir_'s path and app_ is created from
// both.
class HostApplicationTest : public ::testing::Test {
protected:
    // The recording interface is attached before each test, and tests that detach it check how the
    // application behaves without one.
    void SetUp() override { app_->SetUi(&ui_); }

    QTemporaryDir dir_;
    std::shared_ptr<qnhost::HostConfig> config_ =
        std::make_shared<qnhost::HostConfig>(dir_.filePath(QStringLiteral("quinel.ini")));
    std::shared_ptr<qnhost::HostLog> log_ = std::make_shared<qnhost::HostLog>(dir_.path());
    QnRef<qnhost::HostApplication> app_ = qnhost::HostApplication::Create(config_, log_);
    RecordingUi ui_;
};

TEST_F(HostApplicationTest, PresentsItselfNotConnectedAndWithoutUser) {
    double version = 0;
    QString name;
    app_->GetVersion(version);
    app_->GetName(name);
    EXPECT_GE(version, 1.59);
    EXPECT_EQ(name, QStringLiteral("Quinel"));

    // The fields are preset to stale values to show that GetUserInfo overwrites them even when
    // nobody is logged in.
    IQnUserInfo user;
    user.UserId = 5;
    user.UserName = QStringLiteral("stale");
    app_->GetUserInfo(user);
    EXPECT_EQ(user.UserId, 0);
    EXPECT_TRUE(user.UserName.isEmpty());
    EXPECT_FALSE(user.LoginTime.isValid());

    IQnSystemInfo system;
    app_->GetSystemInfo(system);
    EXPECT_EQ(system.Title, QStringLiteral("Quinel 医院信息系统")); // no state that may be false
    EXPECT_EQ(system.MainWindow, 11u);
    // AppHandle reports the same handle as the main window.
    EXPECT_EQ(system.AppHandle, 11u);
    EXPECT_EQ(system.ClientWindow, 22u);

    // Without an interface attached, both window handles fall back to 0.
    app_->SetUi(nullptr);
    app_->GetSystemInfo(system);
    EXPECT_EQ(system.MainWindow, 0u);
    EXPECT_EQ(system.ClientWindow, 0u);
}

TEST_F(HostApplicationTest, RecordsComeFromTheConfiguration) {
    // Values set on the shared config object show through the application at once, with no save or
    // reload.
    config_->SetWindowMode(2);
    config_->SetFontInfo({QStringLiteral("宋体"), true, 12, 2});
    config_->SetWorkFolder(dir_.filePath(QStringLiteral("w")));
    IQnConfigInfo info;
    app_->GetConfigInfo(info);
    EXPECT_EQ(info.WindowMode, 2);
    IQNFontInfo font;
    app_->GetFontInfo(font);
    EXPECT_EQ(font.FontName, QStringLiteral("宋体"));
    EXPECT_EQ(font.StyleCode, 2);
    IQnPathInfo paths;
    app_->GetPathInfo(paths);
    EXPECT_EQ(paths.WorkFolder, dir_.filePath(QStringLiteral("w")));
    // When no program folder is set, it defaults to the executable's directory.
    EXPECT_EQ(paths.ProgramFolder, QCoreApplication::applicationDirPath());
}

// Lookups of unregistered names fail with an error naming the service or package, and the same
// text becomes the application's last error.
TEST_F(HostApplicationTest, UnknownProvidersAndPackagesAreNamedInTheError) {
    QnRef<IQNExtention> found;
    QString error;
    EXPECT_EQ(app_->FindProvider(QStringLiteral("IDCard"), found, error), qn::QN_FAIL);
    EXPECT_EQ(error, QStringLiteral("服务[IDCard]没有注册"));
    EXPECT_FALSE(found);
    EXPECT_EQ(app_->LoadPackage(QStringLiteral("Qn.Other"), found, error), qn::QN_FAIL);
    EXPECT_EQ(error, QStringLiteral("功能包[Qn.Other]不存在"));
    QString last;
    app_->GetLastError(last);
    EXPECT_EQ(last, error);
}

// Registered objects are handed back by name, and a successful lookup clears the stale error text.
TEST_F(HostApplicationTest, RegisteredProvidersAndPackagesAreHandedOut) {
    app_->RegisterProvider(QStringLiteral("IDCard"),
                           QnRef<IQNExtention>(new NamedExtension(QStringLiteral("card"))));
    app_->RegisterPackage(QStringLiteral("Qn.Other"),
                          QnRef<IQNExtention>(new NamedExtension(QStringLiteral("pkg"))));
    QnRef<IQNExtention> found;
    QString error = QStringLiteral("stale"), name;
    ASSERT_EQ(app_->FindProvider(QStringLiteral("IDCard"), found, error), qn::QN_OK);
    found->GetName(name);
    EXPECT_EQ(name, QStringLiteral("card"));
    EXPECT_TRUE(error.isEmpty());
    ASSERT_EQ(app_->LoadPackage(QStringLiteral("Qn.Other"), found, error), qn::QN_OK);
    found->GetName(name);
    EXPECT_EQ(name, QStringLiteral("pkg"));
    // Providers and packages are registered apart, so a package name is not found as a provider.
    EXPECT_EQ(app_->FindProvider(QStringLiteral("Qn.Other"), found, error), qn::QN_FAIL)
        << "packages and services are apart";
    // After ClearRegistry, the provider registered above is no longer found.
    app_->ClearRegistry();
    EXPECT_EQ(app_->FindProvider(QStringLiteral("IDCard"), found, error), qn::QN_FAIL);
}

// NotifyForm keeps a list of open forms keyed by window handle and passes each known notification
// on to the interface.
TEST_F(HostApplicationTest, OpenFormsFollowTheNotifications) {
    const auto notify = [&](int kind, quintptr handle, const char* caption) {
        IQNFormInfo info;
        info.Kind = kind;
        info.Handle = handle;
        info.Caption = QString::fromUtf8(caption);
        return app_->NotifyForm(info);
    };
    notify(IQNFormInfo::Shown, 1, "入院");
    notify(IQNFormInfo::Shown, 2, "预交款");
    // Showing handle 1 again updates its caption instead of adding a second entry.
    notify(IQNFormInfo::Shown, 1, "入院登记");
    // Activated on a known handle leaves the list as it is, so two forms remain in the order first
    // shown.
    notify(IQNFormInfo::Activated, 2, "");
    ASSERT_EQ(app_->OpenForms().size(), 2);
    EXPECT_EQ(app_->OpenForms()[0].Caption, QStringLiteral("入院登记"));
    EXPECT_EQ(app_->OpenForms()[1].Caption, QStringLiteral("预交款"));
    // Closed removes the form with that handle and leaves the other.
    notify(IQNFormInfo::Closed, 1, "");
    ASSERT_EQ(app_->OpenForms().size(), 1);
    EXPECT_EQ(app_->OpenForms()[0].Handle, 2u);
    // Kind 7 is not a known notification, so it fails and is not passed on, which leaves five
    // notifications heard by the interface.
    EXPECT_EQ(notify(7, 2, ""), qn::QN_FAIL);
    EXPECT_EQ(ui_.forms.size(), 5) << "the interface hears every known notification";
    EXPECT_EQ(ui_.forms.last().Kind, int(IQNFormInfo::Closed));
}

// The secret flag handed to the interface follows option 16 at each call: off, then set to 1, then
// back to 0 gives false, true, false.
TEST_F(HostApplicationTest, InputIsSecretWhileOptionSixteenIsSet) {
    QString text;
    bool confirmed = false;
    app_->InputText(QStringLiteral("c"), QStringLiteral("姓名"), text, confirmed);
    app_->SetOption(16, 1);
    app_->InputText(QStringLiteral("c"), QStringLiteral("密码"), text, confirmed);
    app_->SetOption(16, 0);
    app_->InputText(QStringLiteral("c"), QStringLiteral("备注"), text, confirmed);
    EXPECT_EQ(ui_.secrets, (QList<bool>{false, true, false}));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(text, QStringLiteral("typed"));

    // Without an interface, InputText reports that nothing was confirmed.
    app_->SetUi(nullptr);
    app_->InputText(QStringLiteral("c"), QStringLiteral("p"), text, confirmed);
    EXPECT_FALSE(confirmed) << "without an interface nobody can answer";
}

TEST_F(HostApplicationTest, MessagesAndWaitGoToTheInterface) {
    IQNMsgInfo message;
    // The flags 4 + 32 reach the interface unchanged as 36, and the interface's answer comes back
    // in result.
    message.Flags = 4 + 32;
    message.Text = QStringLiteral("保存吗?");
    int result = 0;
    app_->ShowMessage(message, result);
    EXPECT_EQ(result, qn::mrYes);
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_EQ(ui_.messages[0].Flags, 36);
    app_->ShowWait(QStringLiteral("正在保存"));
    app_->HideWait();
    EXPECT_EQ(ui_.waits, (QStringList{QStringLiteral("正在保存"), QStringLiteral("<hide>")}));
}

// Reporting a lost connection writes exactly one log entry and shows one message whose flag bits
// under 0xF0 equal 16.
TEST_F(HostApplicationTest, LostConnectionIsLoggedAndShown) {
    QSignalSpy spy(log_.get(), &qnhost::HostLog::EntryWritten);
    EXPECT_EQ(app_->ReportConnectionLost(), qn::QN_OK);
    EXPECT_EQ(spy.count(), 1);
    ASSERT_EQ(ui_.messages.size(), 1);
    EXPECT_EQ(ui_.messages[0].Flags & 0xF0, 16);
}

// The library handed out also answers the newer library interface and reads the same
// configuration, so .TimeOut is found.
TEST_F(HostApplicationTest, LibraryIsTheHostsOwn) {
    QnRef<IQNLibrary2> library;
    ASSERT_EQ(app_->GetLibrary(library), qn::QN_OK);
    ASSERT_TRUE(library);
    EXPECT_TRUE(library.As<IQNLibrary3>());
    int found = 0;
    QString value;
    library->ReadConfig(QStringLiteral(".TimeOut"), value, found);
    EXPECT_EQ(found, 1);
}

} // namespace
