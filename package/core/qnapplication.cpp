/*
 * A single process-wide TQnApplication is created lazily by QnApplication or LoadPackageUnit and
 * deleted by UnloadPackageUnit. It holds the host interface, the host library with its optional
 * IQNLibrary3 view, and the life-cycle listeners. Calls that must have a host or library go
 * through RequireHost, RequireLibrary or Check, which raise EQnError with the host's or library's
 * last error text. Quieter getters just return empty or zero values when nothing is attached.
 * SetHost must come before AttachLibrary or AttachAndNotify, and the destructor tears down
 * listeners and library first, then the queue, then the host.
 */
#include "package/core/qnapplication.h"

#include "package/core/format.h"
#include "package/core/helpers.h"
#include "package/core/mqserviceadapter.h"
#include "package/core/packagemodule.h"
#include "package/core/qnerror.h"

namespace {
// Only LoadPackageUnit creates this object and only UnloadPackageUnit deletes it.
TQnApplication* g_gateway = nullptr;

QString HostErrorText(IQNInterface* source, const char* what) {
    QString text;
    // The interface's last error text is preferred; the name of the failed call only appears in
    // the fallback, used when source is null or has no text.
    if (source)
        source->GetLastError(text);
    if (text.isEmpty())
        text = QStringLiteral("调用主程序接口[%1]失败.").arg(QLatin1String(what));
    return text;
}
} // namespace

TQnApplication& QnApplication() {
    // The first access creates the gateway, so callers never get null; after UnloadPackageUnit the
    // next call builds a fresh one with no host and no library.
    if (!g_gateway)
        LoadPackageUnit();
    return *g_gateway;
}

void LoadPackageUnit() {
    if (g_gateway)
        return;
    g_gateway = new TQnApplication();
    // The file name and version come from the module itself, so they are known before any host is
    // set.
    g_gateway->SetFileName(PackageFileName());
    g_gateway->SetRawFileVersion(PackageRawFileVersion());
}

void UnloadPackageUnit() {
    delete g_gateway;
    g_gateway = nullptr;
}

TQnApplication::TQnApplication() = default;

TQnApplication::~TQnApplication() {
    // Listeners hear EventReleased while the library is still attached; the queue adapter is
    // released next, and the host reference is dropped last.
    DetachAll();
    mq_.reset();
    if (host_)
        SetHost(nullptr);
}

// ---- life cycle ---------------------------------------------------------------------------

void TQnApplication::SetHost(IQnApplication* app) {
    try {
        host_ = QnRef<IQnApplication>(app);
    } catch (...) {
        // The host is only remembered here; nothing to report when that fails.
    }
}

void TQnApplication::AttachLibrary() {
    // Does nothing without a host and never replaces a library that is already set; DetachAll must
    // clear it first.
    if (!HostSet() || LibrarySet())
        return;
    QnRef<IQNLibrary2> library;
    if (qn::Succeeded(host_->GetLibrary(library)) && library)
        SetLibrary(library);
}

void TQnApplication::SetLibrary(QnRef<IQNLibrary2> library) {
    library_ = std::move(library);
    // Reset first so the newer view never outlives a replaced library_; it stays empty when the
    // library does not offer IQNLibrary3.
    library3_.reset();
    if (library_)
        library3_ = library_.As<IQNLibrary3>();
}

void TQnApplication::AttachAndNotify() {
    AttachLibrary();
    // Listeners are called on a copy of the list, so a listener that registers another one during
    // the loop does not disturb it; the new one misses this event.
    for (TListener listener : QList<TListener>(listeners_))
        listener(qn::EventAttached);
}

void TQnApplication::PrepareTerminate() {
    // Only announces the shutdown; nothing is detached here.
    for (TListener listener : QList<TListener>(listeners_))
        listener(qn::EventTerminating);
}

void TQnApplication::DetachAll() {
    for (TListener listener : QList<TListener>(listeners_))
        listener(qn::EventReleased);
    // The library is dropped only after the listeners ran, so EventReleased handlers can still use
    // it. The list is then emptied, so a package that attaches again must register its listeners
    // again.
    SetLibrary({});
    listeners_.clear();
}

void TQnApplication::AddListener(TListener listener) {
    // Null and duplicate pointers are ignored, so each listener hears each event once.
    if (listener && !listeners_.contains(listener))
        listeners_.append(listener);
}

void TQnApplication::SetTerminated(bool value) {
    // Only a change is logged, and only when a library is attached, since WriteLog drops entries
    // otherwise.
    if (value == terminated_)
        return;
    terminated_ = value;
    WriteLog(2, QStringLiteral("QnApplication"), QStringLiteral("Terminated"),
             QStringLiteral("Terminated 终止应用程序接口"));
}

void TQnApplication::SetRawFileVersion(const QString& raw) {
    // Stored already padded, so "10.2" is kept as "0010.0002.0000.0000"; until this runs the value
    // is all zeros.
    fileVersion_ = qn::FileVersionText(raw);
}

QString TQnApplication::FileVersionText(bool quoted) const {
    return quoted ? qn::QuotedStr(fileVersion_) : fileVersion_;
}

// ---- services -----------------------------------------------------------------------------

IQnApplication& TQnApplication::RequireHost(const char* what) {
    if (!host_)
        throw EQnError(QStringLiteral("设置主应用程序接口失败."));
    return *host_;
}

void TQnApplication::Check(qn::HResult hr, const char* what) {
    // The text is taken from the host even when the call that failed was made for another
    // interface.
    if (!qn::Succeeded(hr))
        throw EQnError(HostErrorText(host_.get(), what));
}

QnRef<IQNUnknown> TQnApplication::GetService(const QString& name, int param) {
    QnRef<IQNExtention> provider;
    QString error;
    // A failed lookup and a null provider both raise; the provider lookup's own error text is
    // preferred over the generic unregistered-service message.
    if (!qn::Succeeded(RequireHost("FindProvider").FindProvider(name, provider, error)) || !provider)
        throw EQnError(error.isEmpty() ? QStringLiteral("服务[%1]没有注册").arg(name) : error);
    QnRef<IQNUnknown> service;
    // The service is returned as the provider filled it and may come back empty; GetTypedService
    // then raises that the interface is not supported.
    provider->QueryService(service, param, name);
    return service;
}

QnRef<IQNUnknown> TQnApplication::GetServiceFrom(const QString& name, const QString& providerName,
                                                 int param) {
    IQnApplication& host = RequireHost("FindProvider");
    QnRef<IQNExtention> provider;
    QString error;
    if (!qn::Succeeded(host.FindProvider(name, provider, error)) || !provider) {
        // Without a providerName the host's error is raised as it came back; with one, the named
        // package is loaded and asked for the service instead.
        if (providerName.isEmpty())
            throw EQnError(error);
        provider = LoadPackage(providerName, error);
        if (!provider)
            throw EQnError(error);
    }
    QnRef<IQNUnknown> service;
    provider->QueryService(service, param, name);
    return service;
}

QnRef<IQNExtention> TQnApplication::LoadPackage(const QString& name, QString& error) {
    QnRef<IQNExtention> package;
    // Without a host this returns empty and leaves error untouched.
    if (!HostSet() || !qn::Succeeded(host_->LoadPackage(name, package, error)))
        return {};
    return package;
}

bool TQnApplication::CheckUser(const QString& text, bool asBusinessPassword, bool flag) {
    QnRef<IQNCheckUser> checker = GetCheckUser();
    // Worked number: the business password "1234" is sent as "WorkPass@1234".
    const QString sent = asBusinessPassword ? QStringLiteral("WorkPass@") + text : text;
    bool valid = false;
    // A failed call counts as an invalid password instead of raising; GetCheckUser still raises
    // when the service is missing.
    if (!qn::Succeeded(checker->CheckUser(sent, flag, valid)))
        return false;
    return valid;
}

QnRef<IQNXMLDocument> TQnApplication::NewXmlDocument() {
    if (!LibrarySet())
        throw EQnError(QStringLiteral("创建XML文档管理接口失败."));
    QnRef<IQNXMLDocument> doc;
    if (!qn::Succeeded(library_->NewXmlDocument(doc)) || !doc)
        throw EQnError(QStringLiteral("创建XML文档管理接口失败."));
    return doc;
}

IQNLibrary2& TQnApplication::RequireLibrary() {
    if (!LibrarySet())
        throw EQnError(QStringLiteral("加载核心接口失败。"));
    return *library_;
}

int TQnApplication::NewId(const QString& table, const QString& column, const QString& extra) {
    int id = 0;
    if (!qn::Succeeded(RequireLibrary().NewId(table, column, extra, id)))
        throw EQnError(HostErrorText(library_.get(), "NewId"));
    return id;
}

int TQnApplication::NextNumber(const QString& table, const QString& column, int count) {
    int value = 0;
    if (!qn::Succeeded(RequireLibrary().NextNumber(table, column, count, value)))
        throw EQnError(HostErrorText(library_.get(), "NextNumber"));
    return value;
}

QString TQnApplication::InputCode(const QString& text, int kind, bool flag) {
    double version = 0;
    // The version result is not tested; if the call leaves 0, any kind above 2 falls back to 1, as
    // it does for a library at 2.6, while kind 2 is passed unchanged on any version.
    RequireLibrary().GetVersion(version);
    // Libraries before 2.7 know the first two kinds only.
    const int asked = kind > 2 && version < 2.7 ? 1 : kind;
    QString code;
    if (!qn::Succeeded(library_->InputCode(text, asked, flag, code)))
        throw EQnError(HostErrorText(library_.get(), "InputCode"));
    return code;
}

QString TQnApplication::AmountInWords(int kind, qn::Money amount) {
    QString text;
    if (!qn::Succeeded(RequireLibrary().AmountInWords(kind, amount, text)))
        throw EQnError(HostErrorText(library_.get(), "AmountInWords"));
    return text;
}

// ---- scripts and parameters ---------------------------------------------------------------

QString TQnApplication::ReadScript(int no) {
    QString text;
    // A script the host does not have raises the host's text ("脚本[n]不存在"), not a statement.
    if (LibrarySet() && !qn::Succeeded(library_->ReadScript(no, text)))
        throw EQnError(text.isEmpty() ? QStringLiteral("脚本[%1]不存在").arg(no) : text);
    // With no library attached the script is empty and nothing is raised.
    return text;
}

QString TQnApplication::FormatScript(int no, const TArgList& args) {
    const QString script = ReadScript(no);
    try {
        return Format(script, args);
    } catch (const std::exception&) {
        // The raw script is logged at level 5, and then the Format error is rethrown unchanged to
        // the caller.
        WriteLog(5, GetHostName(), QStringLiteral("提取脚本"), script);
        throw;
    }
}

int TQnApplication::ReadConfig(const QString& key, QString& value) {
    int found = 0;
    if (LibrarySet() && !qn::Succeeded(library_->ReadConfig(key, value, found)))
        found = 0;
    return found;
}

QString TQnApplication::ReadUserParameter(int productId, int programId, int paramNo, int kind) {
    QString value;
    if (LibrarySet())
        library_->ReadUserParameter(productId, programId, paramNo, kind, value);
    return value;
}

void TQnApplication::WriteUserParameter(int productId, int programId, int paramNo, int kind,
                                        const QString& name, const QString& value,
                                        const QString& description) {
    if (!LibrarySet())
        throw EQnError(QStringLiteral("配置信息操作失败."));
    bool ok = false;
    const qn::HResult hr =
        library_->WriteUserParameter(productId, programId, paramNo, kind, name, value, description, ok);
    if (!qn::Succeeded(hr) || !ok) {
        QString reason;
        library_->GetLastError(reason);
        throw EQnError(QStringLiteral("保存配置信息失败.") + reason);
    }
}

bool TQnApplication::GetProgramInfo(int functionId, int& programId, int& iconNo) {
    QString value;
    // With the default module name and function 12 the key reads ".Programs Quinel;12".
    const QString key =
        QStringLiteral(".Programs ") + Format(QStringLiteral("%s;%d"), {moduleName_, functionId});
    // Only an answer of exactly 1 counts as found.
    if (ReadConfig(key, value) != 1)
        return false;
    const int sep = value.indexOf(u';');
    // "305;7" gives programId 305 and iconNo 7. Without a ';' both outputs keep their old values,
    // yet the call still returns true; a part that does not parse becomes 0.
    if (sep >= 0) {
        programId = value.left(sep).trimmed().toInt();
        iconNo = value.mid(sep + 1).trimmed().toInt();
    }
    return true;
}

QString TQnApplication::HostMD5(const QString& text) {
    QString hash;
    // The hash arrives through the configuration channel under the key ".MD5 " followed by the
    // text; any answer other than 1 raises.
    if (ReadConfig(QStringLiteral(".MD5 ") + text, hash) != 1)
        throw EQnError(QStringLiteral("无效的函数。QNLibrary.dll 8.0.0.61 及以上版本支持。"));
    return hash;
}

QString TQnApplication::UserValue(const QString& key) {
    QString value;
    if (LibrarySet())
        library_->UserValue(key, value);
    return value;
}

void TQnApplication::GetWorkstation(QString& name, QString& ip, QString& mac) {
    // Cleared first so callers get empty strings when no library is attached.
    name.clear();
    ip.clear();
    mac.clear();
    if (LibrarySet())
        library_->GetWorkstation(name, ip, mac);
}

// ---- records ------------------------------------------------------------------------------

IQnConfigInfo TQnApplication::GetConfigInfo() {
    IQnConfigInfo info;
    Check(RequireHost("GetConfigInfo").GetConfigInfo(info), "GetConfigInfo");
    return info;
}

IQNFontInfo TQnApplication::GetFontInfo() {
    IQNFontInfo info;
    Check(RequireHost("GetFontInfo").GetFontInfo(info), "GetFontInfo");
    return info;
}

IQnPathInfo TQnApplication::GetPathInfo() {
    IQnPathInfo info;
    Check(RequireHost("GetPathInfo").GetPathInfo(info), "GetPathInfo");
    return info;
}

IQnSystemInfo TQnApplication::GetSystemInfo() {
    IQnSystemInfo info;
    Check(RequireHost("GetSystemInfo").GetSystemInfo(info), "GetSystemInfo");
    return info;
}

IQnUserInfo TQnApplication::GetUserInfo() {
    IQnUserInfo info;
    Check(RequireHost("GetUserInfo").GetUserInfo(info), "GetUserInfo");
    return info;
}

QString TQnApplication::GetHostName() {
    QString name;
    if (host_)
        host_->GetName(name);
    return name;
}

QString TQnApplication::GetConnectionString() {
    QString text;
    if (LibrarySet())
        library_->GetConnectionString(text);
    return text;
}

int TQnApplication::GetConnectMode() {
    int mode = 0;
    if (LibrarySet())
        library_->GetConnectMode(mode);
    return mode;
}

// ---- user interface through the host -------------------------------------------------------

void TQnApplication::ShowWaitMessage(const QString& text) {
    if (host_)
        host_->ShowWait(text);
}

void TQnApplication::HideWaitMessage() {
    if (host_)
        host_->HideWait();
}

void TQnApplication::ReportConnectionLost() {
    if (host_)
        host_->ReportConnectionLost();
}

bool TQnApplication::InputText(const QString& caption, const QString& prompt, QString& text, bool flag) {
    IQnApplication& host = RequireHost("InputText");
    // Option 16 is turned on only for this prompt and reset to 0 before Check can raise, so a
    // failed prompt does not leave it on.
    host.SetOption(16, flag ? 1 : 0);
    bool confirmed = false;
    const qn::HResult hr = host.InputText(caption, prompt, text, confirmed);
    host.SetOption(16, 0);
    Check(hr, "InputText");
    return confirmed;
}

int TQnApplication::ShowHostMessage(const QString& text, const QString& caption, int flags) {
    IQNMsgInfo info;
    info.Flags = flags;
    info.Caption = caption;
    info.Text = text;
    // The owner comes from the window layer's callback only when the record has none and the
    // callback is set.
    if (info.Owner == 0 && ActiveWindowHandle)
        info.Owner = ActiveWindowHandle();
    int result = qn::mrNone;
    Check(RequireHost("ShowMessage").ShowMessage(info, result), "ShowMessage");
    return result;
}

int TQnApplication::ShowHostMessageApp(const QString& text, int flags) {
    // The caption comes from GetSystemInfo, which raises on a failed host call, so this can raise
    // before any box appears.
    return ShowHostMessage(text, GetSystemInfo().Title, flags);
}

void TQnApplication::NotifyForm(int kind, quintptr handle, const QString& caption, const QVariant& icon) {
    if (!host_)
        return;
    IQNFormInfo info;
    info.Kind = kind;
    info.Handle = handle;
    info.Caption = caption;
    info.Icon = icon;
    host_->NotifyForm(info);
}

void TQnApplication::WriteLog(int level, const QString& category, const QString& action,
                              const QString& detail) {
    // Without a library, log entries are dropped, the queue adapter's included.
    if (LibrarySet())
        library_->WriteLog(level, moduleName_, category, action, detail);
}

TMQServiceAdapter* TQnApplication::GetMQService(const QString& name) {
    // Created once; a failed Create leaves mq_ empty, so every later call tries to load the
    // library again.
    if (!mq_) {
        TMQHost host;
        // The callbacks are used only while Create and the adapter's constructor run, so capturing
        // this does not outlive the call; without a host the folder is empty instead of
        // GetPathInfo raising.
        host.ProgramFolder = [this] { return HostSet() ? GetPathInfo().ProgramFolder : QString(); };
        host.ConnectionString = [this] { return GetConnectionString(); };
        host.Log = [this](const QString& category, const QString& action, const QString& detail) {
            // Queue steps are logged at level 0.
            WriteLog(0, category, action, detail);
        };
        mq_ = TMQServiceAdapter::Create(host, name);
    }
    return mq_.get();
}
