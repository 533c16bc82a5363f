#pragma once
// The package's one gateway to the host: records, services by name, scripts, parameters,
// configuration, logging, message boxes and prompts all go through TQnApplication.
// It also keeps the package's life-cycle listeners and knows the package file's version.

#include "common/money.h"
#include "host/api/iqnapplication.h"
#include "host/api/iqncheckuser.h"
#include "host/api/iqnidcard.h"
#include "package/core/format.h"
#include "package/core/qnerror.h"
#include "package/core/varrec.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class TMQServiceAdapter;

// Life-cycle events sent to the listeners.
namespace qn {
inline constexpr int EventAttached = 0;
inline constexpr int EventReleased = 1;
inline constexpr int EventTerminating = 2;
} // namespace qn

// Date and number formats fixed for the whole package; every text made of a date or an
// amount follows them.
struct TFormatSettings {
    QString CurrencyString = FormatCurrencyString.toString();
    QString ThousandSeparator = FormatThousandSeparator.toString();
    int CurrencyDecimals = FormatCurrencyDecimals;
    QChar DateSeparator = u'-';
    QChar TimeSeparator = u':';
    QChar DecimalSeparator = FormatDecimalSeparator;
    QString LongDateFormat = QStringLiteral("YYYY-MM-DD HH:NN:SS");
    QString ShortDateFormat = QStringLiteral("YYYY-MM-DD");
    QString LongTimeFormat = QStringLiteral("HH:NN:SS");
    QString ShortTimeFormat = QStringLiteral("HH:NN");
};

class TQnApplication {
public:
    using TListener = void (*)(int event);

    TQnApplication();
    ~TQnApplication();
    TQnApplication(const TQnApplication&) = delete;
    TQnApplication& operator=(const TQnApplication&) = delete;

    // Life cycle and listeners.
    void SetHost(IQnApplication* app);
    void AttachLibrary();
    void SetLibrary(QnRef<IQNLibrary2> library);
    void AttachAndNotify();
    void PrepareTerminate();
    void DetachAll();
    void AddListener(TListener listener);
    void SetTerminated(bool value);

    bool HostSet() const { return static_cast<bool>(host_); }
    bool LibrarySet() const { return static_cast<bool>(library_); }
    bool Terminated() const { return terminated_; }
    IQnApplication* Host() const { return host_.get(); }
    IQNLibrary2* Library() const { return library_.get(); }
    IQNLibrary3* Library3() const { return library3_.get(); }
    const QString& ModuleName() const { return moduleName_; }
    void SetModuleName(const QString& name) { moduleName_ = name; }
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    const TFormatSettings& FormatSettings() const { return formats_; }
    // The value the host handed in with command -9.
    int KeptParam() const { return keptParam_; }
    void SetKeptParam(int value) { keptParam_ = value; }

    // The package file's version as "0008.0000.0003.0048", optionally as a SQL literal.
    QString FileVersionText(bool quoted = false) const;
    void SetRawFileVersion(const QString& raw);

    // Services by name.
    QnRef<IQNUnknown> GetService(const QString& name, int param = 0);
    QnRef<IQNUnknown> GetServiceFrom(const QString& name, const QString& providerName, int param = 0);
    // The host's package of that name; none with the host's reason in error.
    QnRef<IQNExtention> LoadPackage(const QString& name, QString& error);
    template <class I> QnRef<I> GetTypedService(const QString& name) {
        QnRef<I> typed = GetService(name, 0).template As<I>();
        if (!typed)
            throw EQnError(QStringLiteral("服务[%1]不支持所需的接口.").arg(name));
        return typed;
    }
    QnRef<IQNCheckUser> GetCheckUser() {
        return GetTypedService<IQNCheckUser>(QStringLiteral("IQNCheckUser"));
    }
    QnRef<IQNIDCard> GetIDCard() { return GetTypedService<IQNIDCard>(QStringLiteral("IQNIDCard")); }
    // Asks the password service for its verdict; a business password is tagged "WorkPass@".
    bool CheckUser(const QString& text, bool asBusinessPassword, bool flag);

    QnRef<IQNXMLDocument> NewXmlDocument();
    int NewId(const QString& table, const QString& column, const QString& extra);
    int NextNumber(const QString& table, const QString& column, int count);
    // The host's text services: the input code of a name, an amount in words.
    QString InputCode(const QString& text, int kind, bool flag);
    QString AmountInWords(int kind, qn::Money amount);

    // Scripts and parameters.
    QString ReadScript(int no);
    QString FormatScript(int no, const TArgList& args);
    int ReadConfig(const QString& key, QString& value);
    QString ReadUserParameter(int productId, int programId, int paramNo, int kind);
    void WriteUserParameter(int productId, int programId, int paramNo, int kind, const QString& name,
                            const QString& value, const QString& description);
    bool GetProgramInfo(int functionId, int& programId, int& iconNo);
    QString HostMD5(const QString& text);
    QString UserValue(const QString& key);
    // This workstation's name, IP and MAC address as the host library knows them.
    void GetWorkstation(QString& name, QString& ip, QString& mac);

    // Records and plain values; a failing host call raises.
    IQnConfigInfo GetConfigInfo();
    IQNFontInfo GetFontInfo();
    IQnPathInfo GetPathInfo();
    IQnSystemInfo GetSystemInfo();
    IQnUserInfo GetUserInfo();
    QString GetHostName();
    QString GetConnectionString();
    int GetConnectMode();
    bool RunsInsideHost() const { return HostSet(); }

    // User interface through the host.
    void ShowWaitMessage(const QString& text);
    void HideWaitMessage();
    void ReportConnectionLost();
    bool InputText(const QString& caption, const QString& prompt, QString& text, bool flag);
    int ShowHostMessage(const QString& text, const QString& caption, int flags);
    int ShowHostMessageApp(const QString& text, int flags);
    // icon: a QIcon in a variant, or none.
    void NotifyForm(int kind, quintptr handle, const QString& caption = QString(),
                    const QVariant& icon = QVariant());
    void WriteLog(int level, const QString& category, const QString& action, const QString& detail);

    // Objects kept for the life of the library (the command clients, say), by name; they go
    // when the package unloads.
    std::shared_ptr<void>& UnitObject(const QString& name) { return unitObjects_[name]; }

    // The user value "RateMode" is read once and kept for the life of the library.
    std::optional<int>& RateModeCache() { return rateMode_; }

    // The handle of the window the user works in, owner of the host's message boxes; the
    // package's window layer sets it (nothing owns them without it).
    std::function<quintptr()> ActiveWindowHandle;

    // The message-queue service of the host's queue library, created on first use.
    TMQServiceAdapter* GetMQService(const QString& name);

private:
    void Check(qn::HResult hr, const char* what);
    IQnApplication& RequireHost(const char* what);
    // The host library; raises "加载核心接口失败。" when there is none.
    IQNLibrary2& RequireLibrary();

    QList<TListener> listeners_;
    QnRef<IQnApplication> host_;
    QnRef<IQNLibrary2> library_;
    QnRef<IQNLibrary3> library3_;
    QString moduleName_ = QStringLiteral("Quinel");
    QString fileName_;
    QString fileVersion_ = QStringLiteral("0000.0000.0000.0000");
    bool terminated_ = false;
    int keptParam_ = 0;
    TFormatSettings formats_;
    std::optional<int> rateMode_;
    std::unique_ptr<TMQServiceAdapter> mq_;
    QHash<QString, std::shared_ptr<void>> unitObjects_;
};

// The gateway of the loaded package. It exists from library load to library unload.
TQnApplication& QnApplication();
// Library load and unload: create and destroy the gateway (tests use them to start afresh).
void LoadPackageUnit();
void UnloadPackageUnit();
