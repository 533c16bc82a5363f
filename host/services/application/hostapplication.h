#pragma once
// The host application object handed to the package (IQnApplication). Everything that shows
// something goes to a HostUi, so the same object serves the shell, the command-line modes and tests.
//
// The user record is the database session's logged-in user; without a session it is empty.

#include "host/api/iqnapplication.h"
#include "host/api/qnobject.h"
#include "host/services/application/hostlibrary.h"
#include "host/services/application/hostui.h"
#include "host/services/config/hostconfig.h"
#include "host/services/log/hostlog.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <functional>
#include <memory>

namespace qnhost {

class HostApplication final : public QnObject<IQnApplication> {
public:
    // While set, InputText asks in a password field (SetOption(InputSecretOption, 1) before the
    // question, SetOption(InputSecretOption, 0) after it).
    static constexpr int InputSecretOption = 16;
    static constexpr double Version = 8.0;

    HostApplication(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log);

    static QnRef<HostApplication> Create(std::shared_ptr<HostConfig> config, std::shared_ptr<HostLog> log);

    // The UI is not owned; null means nothing is shown (messages answer 0, input is refused).
    void SetUi(HostUi* ui) { ui_ = ui; }
    HostUi* Ui() const { return ui_; }
    HostConfig& Config() const { return *config_; }
    HostLog& Log() const { return *log_; }
    QnRef<HostLibrary> Library() const { return library_; }
    // The database session behind the user record, the library's data services and the log table.
    void SetSession(std::shared_ptr<HostSession> session);
    HostSession* Session() const { return session_.get(); }

    // Services and packages the host can hand out by name.
    void RegisterProvider(const QString& serviceName, QnRef<IQNExtention> provider);
    void RegisterPackage(const QString& packageName, QnRef<IQNExtention> package);
    // Drops every registered provider and package (before their libraries are unloaded).
    void ClearRegistry();

    // The package windows reported shown and not yet closed, in the order they were shown.
    const QList<IQNFormInfo>& OpenForms() const { return openForms_; }
    int Option(int option) const { return options_.value(option, 0); }

    qn::HResult GetVersion(double& version) noexcept override;
    qn::HResult GetName(QString& name) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

    qn::HResult GetUserInfo(IQnUserInfo& info) noexcept override;
    qn::HResult GetSystemInfo(IQnSystemInfo& info) noexcept override;
    qn::HResult GetPathInfo(IQnPathInfo& info) noexcept override;
    qn::HResult GetConfigInfo(IQnConfigInfo& info) noexcept override;
    qn::HResult GetFontInfo(IQNFontInfo& info) noexcept override;
    qn::HResult ShowMessage(const IQNMsgInfo& info, int& modalResult) noexcept override;
    qn::HResult ShowWait(const QString& text) noexcept override;
    qn::HResult HideWait() noexcept override;
    qn::HResult InputText(const QString& caption, const QString& prompt, QString& text,
                          bool& confirmed) noexcept override;
    qn::HResult SetOption(int option, int value) noexcept override;
    qn::HResult NotifyForm(const IQNFormInfo& info) noexcept override;
    qn::HResult FindProvider(const QString& serviceName, QnRef<IQNExtention>& provider,
                             QString& error) noexcept override;
    qn::HResult LoadPackage(const QString& packageName, QnRef<IQNExtention>& package,
                            QString& error) noexcept override;
    qn::HResult GetLibrary(QnRef<IQNLibrary2>& library) noexcept override;
    qn::HResult ReportConnectionLost() noexcept override;

    static QString Title();

private:
    std::shared_ptr<HostConfig> config_;
    std::shared_ptr<HostLog> log_;
    QnRef<HostLibrary> library_;
    std::shared_ptr<HostSession> session_;
    HostUi* ui_ = nullptr;
    QHash<QString, QnRef<IQNExtention>> providers_;
    QHash<QString, QnRef<IQNExtention>> packages_;
    QList<IQNFormInfo> openForms_;
    QMap<int, int> options_;
    QString lastError_;
};

} // namespace qnhost
