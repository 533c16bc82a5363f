/*
 * Implements the IQnApplication the package calls. Answers about the version, user, system, paths,
 * config and fonts come from the config, session and UI it holds. Messages, waits and input go to
 * a HostUi when one is set and get defaults otherwise. Providers and packages are looked up by
 * name in registries filled by RegisterProvider and RegisterPackage. Each failure overwrites
 * lastError_, which GetLastError returns, and SetSession passes every new session on to the
 * library as well.
 */
#include "host/services/application/hostapplication.h"

#include <algorithm>

namespace qnhost {

HostApplication::HostApplication(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log)
    : config_(std::move(config)), log_(std::move(log)), library_(HostLibrary::Create(config_, log_)) {}

QnRef<HostApplication> HostApplication::Create(std::shared_ptr<HostConfig> config,
                                               std::shared_ptr<HostLog> log) {
    return QnRef<HostApplication>(new HostApplication(std::move(config), std::move(log)));
}

QString HostApplication::Title() {
    return QStringLiteral("Quinel 医院信息系统");
}

void HostApplication::RegisterProvider(const QString& serviceName, QnRef<IQNExtention> provider) {
    // insert replaces an earlier entry of the same name, so the last registration wins.
    providers_.insert(serviceName, std::move(provider));
}

void HostApplication::RegisterPackage(const QString& packageName, QnRef<IQNExtention> package) {
    packages_.insert(packageName, std::move(package));
}

void HostApplication::ClearRegistry() {
    providers_.clear();
    packages_.clear();
}

qn::HResult HostApplication::GetVersion(double& version) noexcept {
    version = Version;
    return qn::QN_OK;
}

qn::HResult HostApplication::GetName(QString& name) noexcept {
    name = QStringLiteral("Quinel");
    return qn::QN_OK;
}

qn::HResult HostApplication::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult HostApplication::GetUserInfo(IQnUserInfo& info) noexcept {
    info = session_ ? session_->User() : IQnUserInfo();
    return qn::QN_OK;
}

void HostApplication::SetSession(std::shared_ptr<HostSession> session) {
    // The old session's log connection is cut first, so entries written after the switch are
    // queued only to the new session.
    if (session_)
        QObject::disconnect(log_.get(), nullptr, session_.get(), nullptr);
    session_ = std::move(session);
    // The library gets the same session, so its data services and the user record use one
    // connection.
    library_->SetSession(session_);
    if (session_) {
        session_->SetStatementsInLogTable(config_->StatementsInLogTable());
        QObject::connect(log_.get(), &HostLog::EntryWritten, session_.get(), &HostSession::QueueLog);
    }
}

qn::HResult HostApplication::GetSystemInfo(IQnSystemInfo& info) noexcept {
    info = IQnSystemInfo();
    info.Title = Title();
    if (ui_) {
        info.MainWindow = ui_->MainWindowHandle();
        // AppHandle repeats the main window's handle.
        info.AppHandle = info.MainWindow;
        info.ClientWindow = ui_->ClientWindowHandle();
        info.AppIcon = QVariant::fromValue(ui_->AppIcon());
    }
    return qn::QN_OK;
}

qn::HResult HostApplication::GetPathInfo(IQnPathInfo& info) noexcept {
    info = IQnPathInfo();
    info.ProgramFolder = config_->ProgramFolder();
    info.WorkFolder = config_->WorkFolder();
    return qn::QN_OK;
}

qn::HResult HostApplication::GetConfigInfo(IQnConfigInfo& info) noexcept {
    info = config_->ConfigInfo();
    return qn::QN_OK;
}

qn::HResult HostApplication::GetFontInfo(IQNFontInfo& info) noexcept {
    info = config_->FontInfo();
    return qn::QN_OK;
}

qn::HResult HostApplication::ShowMessage(const IQNMsgInfo& info, int& modalResult) noexcept {
    modalResult = ui_ ? ui_->ShowMessage(info) : qn::mrNone;
    return qn::QN_OK;
}

qn::HResult HostApplication::ShowWait(const QString& text) noexcept {
    if (ui_)
        ui_->ShowWait(text);
    return qn::QN_OK;
}

qn::HResult HostApplication::HideWait() noexcept {
    if (ui_)
        ui_->HideWait();
    return qn::QN_OK;
}

qn::HResult HostApplication::InputText(const QString& caption, const QString& prompt, QString& text,
                                       bool& confirmed) noexcept {
    // Without a UI, confirmed is false and text is left as given. A nonzero InputSecretOption asks
    // for a password field.
    confirmed = ui_ && ui_->InputText(caption, prompt, text, Option(InputSecretOption) != 0);
    return qn::QN_OK;
}

qn::HResult HostApplication::SetOption(int option, int value) noexcept {
    // insert overwrites, so Option reads the latest value; an option never set reads 0.
    options_.insert(option, value);
    return qn::QN_OK;
}

qn::HResult HostApplication::NotifyForm(const IQNFormInfo& info) noexcept {
    // Windows are matched by handle alone.
    const auto sameHandle = [&](const IQNFormInfo& f) { return f.Handle == info.Handle; };
    switch (info.Kind) {
    case IQNFormInfo::Shown: {
        // A repeated Shown for a known handle replaces its record in place, so the record keeps
        // its first position.
        const auto known = std::find_if(openForms_.begin(), openForms_.end(), sameHandle);
        if (known == openForms_.end())
            openForms_.append(info);
        else
            *known = info;
        break;
    }
    case IQNFormInfo::Activated:
        // An Activated for an unknown handle changes nothing, and an empty caption keeps the
        // stored one. The UI is still notified.
        for (IQNFormInfo& f : openForms_)
            if (sameHandle(f) && !info.Caption.isEmpty())
                f.Caption = info.Caption;
        break;
    case IQNFormInfo::Closed:
        // Removes every record with that handle.
        openForms_.removeIf(sameHandle);
        break;
    default:
        // An unknown kind fails before the UI hears of it and leaves openForms_ unchanged.
        lastError_ = QStringLiteral("未知的窗口通知类型[%1]").arg(info.Kind);
        return qn::QN_FAIL;
    }
    // The UI is told after the list changes, so OpenForms already shows the new state.
    if (ui_)
        ui_->FormNotified(info);
    return qn::QN_OK;
}

qn::HResult HostApplication::FindProvider(const QString& serviceName, QnRef<IQNExtention>& provider,
                                          QString& error) noexcept {
    // value answers a null reference for an unknown name, which the test below catches.
    provider = providers_.value(serviceName);
    if (provider) {
        error.clear();
        return qn::QN_OK;
    }
    error = QStringLiteral("服务[%1]没有注册").arg(serviceName);
    // The same text goes both to the caller and to lastError_.
    lastError_ = error;
    return qn::QN_FAIL;
}

qn::HResult HostApplication::LoadPackage(const QString& packageName, QnRef<IQNExtention>& package,
                                         QString& error) noexcept {
    package = packages_.value(packageName);
    if (package) {
        error.clear();
        return qn::QN_OK;
    }
    error = QStringLiteral("功能包[%1]不存在").arg(packageName);
    lastError_ = error;
    return qn::QN_FAIL;
}

qn::HResult HostApplication::GetLibrary(QnRef<IQNLibrary2>& library) noexcept {
    library = library_;
    return qn::QN_OK;
}

qn::HResult HostApplication::ReportConnectionLost() noexcept {
    const QString text = QStringLiteral("与数据库的连接已断开，请检查网络后重新登录。");
    // The loss is logged at level 1 whether or not a UI exists. The message box appears only with
    // a UI, and its modal result is discarded.
    log_->Write(1, QStringLiteral("Quinel"), QStringLiteral("数据库"), QStringLiteral("连接断开"), text);
    if (ui_) {
        IQNMsgInfo message;
        message.Flags = 16;
        message.Caption = QStringLiteral("连接断开");
        message.Text = text;
        ui_->ShowMessage(message);
    }
    return qn::QN_OK;
}

} // namespace qnhost
