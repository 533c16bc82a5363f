/*
 * Implements the extension object the host holds. The getters copy stored state out and always
 * answer QN_OK. Execute and QueryService wrap the virtual Do hooks so that no exception reaches
 * the host; a failure becomes ResultFailed, and its message is kept as the last error. Start runs
 * the creation handshake (host set, host name, host version), then attaches, reads the window mode
 * and calls Initialize, and only then marks the adapter initialized. BeforeDestruction undoes that
 * end only when Start got that far.
 */
#include "package/plugin/extentionadapter.h"

#include "package/core/packagemodule.h"
#include "package/core/qnapplication.h"

#include <QApplication>
#include <QIcon>

qn::HResult TQNExtentionAdapter::GetVersion(double& version) noexcept {
    version = version_;
    return qn::QN_OK;
}

qn::HResult TQNExtentionAdapter::GetName(QString& name) noexcept {
    name = name_;
    return qn::QN_OK;
}

qn::HResult TQNExtentionAdapter::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

qn::HResult TQNExtentionAdapter::GetInstance(quintptr& module) noexcept {
    module = PackageModuleHandle();
    return qn::QN_OK;
}

qn::HResult TQNExtentionAdapter::GetInitialized(bool& initialized) noexcept {
    initialized = initialized_;
    return qn::QN_OK;
}

// Result starts at ResultNotHandled, so a hook that never sets it reports the command as not
// handled. A std::exception keeps its own message; any other throw is recorded with the command
// number.
int TQNExtentionAdapter::Execute(int cmd, int param, QString& data) noexcept {
    int result = qn::ResultNotHandled;
    try {
        DoExecute(result, cmd, data, param);
    } catch (const std::exception& e) {
        result = SetLastError(qn::ResultFailed, QString::fromUtf8(e.what()));
    } catch (...) {
        result = SetLastError(qn::ResultFailed, QStringLiteral("命令(%1)执行失败").arg(cmd));
    }
    return result;
}

// Result starts at 0 here. For a throw that is not a std::exception, the last error is just the
// requested service name.
int TQNExtentionAdapter::QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept {
    int result = 0;
    try {
        DoQueryService(result, service, param, name);
    } catch (const std::exception& e) {
        result = SetLastError(qn::ResultFailed, QString::fromUtf8(e.what()));
    } catch (...) {
        result = SetLastError(qn::ResultFailed, name);
    }
    return result;
}

// Returns the code unchanged so callers can record the text and set their result in one statement.
int TQNExtentionAdapter::SetLastError(int code, const QString& text) {
    lastError_ = text;
    return code;
}

// State is reset before any check, so a failed Start leaves initialized_ false and the defaults in
// place. name_ and tag_ are set before the checks, so GetName and the Tag command still answer
// when creation fails.
void TQNExtentionAdapter::Start(const QString& name, const QString& hostName, int tag) {
    initialized_ = false;
    hostValue_ = 0;
    canCloseNow_ = false;
    terminating_ = false;
    version_ = 1.0;
    name_ = name;
    tag_ = tag;
    try {
        TQnApplication& gateway = QnApplication();
        if (!gateway.HostSet())
            throw EQnError(QStringLiteral("设置主应用程序接口失败."));
        const QString host = gateway.GetHostName();
        // An empty hostName accepts any host. The match ignores case, so "HOST" and "host" pass
        // alike.
        if (!hostName.isEmpty() && hostName.compare(host, Qt::CaseInsensitive) != 0)
            throw EQnError(QStringLiteral("该文件不是当前应用程序的子系统."));
        // The check is skipped for a package named Qn.Library (in any case) and for subclasses
        // whose NeedHostVersionCheck returns false. hostVersion starts at 0, so if GetVersion
        // leaves it unset the check fails; a host reporting 1.58 fails against
        // QnMinimumHostVersion 1.59, and 1.59 passes.
        if (NeedHostVersionCheck() && name.compare(QStringLiteral("Qn.Library"), Qt::CaseInsensitive) != 0) {
            double hostVersion = 0;
            gateway.Host()->GetVersion(hostVersion);
            if (hostVersion < QnMinimumHostVersion)
                throw EQnError(
                    QStringLiteral("验证 ") + host +
                    QStringLiteral(" 应用程序版本过低，请升级 Quinel.exe 到 8.0.1.33 及以上版本。"));
        }
        // Attaching happens only after every check passes. windowMode_ is read before Initialize
        // so the hooks can use it. initialized_ is set last, so a throw from Initialize leaves it
        // false and BeforeDestruction then skips Finalize.
        gateway.AttachAndNotify();
        windowMode_ = gateway.GetConfigInfo().WindowMode;
        Initialize();
        initialized_ = true;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    } catch (...) {
        lastError_ = QStringLiteral("创建扩展接口失败.");
    }
}

// Without a host this returns quietly. The icon is replaced only when the host supplies a non-null
// one. The closing SettingsChanged call with kind 0 lets a subclass apply its settings once at
// start; its result is discarded.
void TQNExtentionAdapter::Initialize() {
    TQnApplication& gateway = QnApplication();
    if (!gateway.HostSet())
        return;
    gateway.SetModuleName(name_);
    const IQnSystemInfo system = gateway.GetSystemInfo();
    qApp->setApplicationDisplayName(system.Title);
    const QIcon icon = qvariant_cast<QIcon>(system.AppIcon);
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
    int result = 0;
    SettingsChanged(result, 0);
}

// Order matters: with no host every command fails; Default is tested before the sign test; any
// positive cmd is a function id for ExecuteFunction; only zero and negative codes reach the
// switch. Unknown codes, KeepParam and HostValue leave result at ResultNotHandled.
void TQNExtentionAdapter::DoExecute(int& result, int cmd, QString& data, int param) {
    result = qn::ResultNotHandled;
    TQnApplication& gateway = QnApplication();
    if (!gateway.HostSet()) {
        result = SetLastError(qn::ResultFailed, QStringLiteral("加载核心接口失败。"));
        return;
    }
    if (cmd == qn::cmd::Default) {
        ExecuteDefault(result, param, data);
        return;
    }
    if (cmd > 0) {
        ExecuteFunction(result, cmd, data, param);
        return;
    }
    switch (cmd) {
    case qn::cmd::FunctionList:
        GetFunctionList(result, data);
        break;
    case qn::cmd::SettingsChanged:
        SettingsChanged(result, param);
        break;
    case qn::cmd::WindowList:
        GetWindowList(result, data);
        break;
    case qn::cmd::QueryCommand:
        QueryCommand5(result);
        break;
    case qn::cmd::MayClose:
        CanClose(result);
        // Termination is prepared only when CanClose agreed to close.
        if (result == qn::ResultDone)
            gateway.PrepareTerminate();
        break;
    case qn::cmd::Terminate:
        // Result is preset to ResultDone and terminating_ is set before the hook runs, so
        // BeforeTerminate sees Terminating() true and may still change the answer.
        result = qn::ResultDone;
        terminating_ = true;
        BeforeTerminate(result);
        break;
    case qn::cmd::KeepParam:
        gateway.SetKeptParam(param);
        break;
    case qn::cmd::Tag:
        result = qn::ResultDone;
        data = QString::number(tag_);
        break;
    case qn::cmd::HostVersionCheck:
        result = NeedHostVersionCheck() ? qn::ResultDone : qn::ResultNothing;
        break;
    case qn::cmd::HostValue:
        hostValue_ = param;
        break;
    default:
        break;
    }
}

// Refuses while any modal widget is active. canCloseNow_ mirrors the answer and is cleared if the
// check throws.
void TQNExtentionAdapter::CanClose(int& result) {
    try {
        result = QApplication::activeModalWidget() ? qn::ResultFailed : qn::ResultDone;
    } catch (...) {
        canCloseNow_ = false;
        throw;
    }
    canCloseNow_ = result == qn::ResultDone;
}

// Skipped entirely when Start never completed. Every step sits inside a catch-all because this is
// noexcept and runs while the host releases the object.
void TQNExtentionAdapter::BeforeDestruction() noexcept {
    if (!initialized_)
        return;
    try {
        TQnApplication& gateway = QnApplication();
        gateway.WriteLog(2, QStringLiteral("Dll 接口"), QStringLiteral("Terminated"),
                         QStringLiteral("准备终止DLL接口"));
        try {
            Finalize();
        } catch (...) {
            // Finalize swallows its own failures; the end goes on regardless.
        }
        gateway.SetTerminated(true);
        gateway.DetachAll();
    } catch (...) {
        // The host is letting go: nothing may escape to it.
    }
}
