#pragma once
// What one run of the shell is made of: the configuration, the log, the application object the
// package talks to, and the loaded package. The windowed shell and the command-line modes share it.

#include "host/services/application/hostapplication.h"
#include "host/services/application/packageloader.h"
#include "host/services/session/hostsession.h"

#include <functional>
#include <optional>

#include <memory>

namespace quinel {

class ShellContext {
public:
    // configPath empty: the user's quinel.ini; packageFile empty: libQNPatient.so in the program folder.
    ShellContext(const QString& configPath, const QString& packageFile);
    ~ShellContext();

    qnhost::HostConfig& Config() { return *config_; }
    qnhost::HostLog& Log() { return *log_; }
    qnhost::HostApplication& App() { return *app_; }
    qnhost::PackageLoader& Package() { return package_; }
    const QString& PackageFile() const { return packageFile_; }

    // Loads and creates the package; false with the reason in Package().Error().
    bool LoadPackage();
    // The package's answer to cmd; 0 when no package is loaded.
    int Execute(int cmd, int param, QString& data);
    // "Qn.Patient 2.8" from the package itself.
    QString PackageVersionText() const;
    // Asks the package whether it may close (-7); false with the reason when it may not.
    bool MayClose(QString* reason);
    // Ends the package (-8) and releases it.
    void Shutdown();

    // Opens the database of the configuration and prepares it (the first start); askPassword is
    // asked only when the first administrator has to be created. False with the reason.
    // owner: the schema is created and upgraded whatever the database (--init, run by its owner);
    // otherwise only the embedded database is (a server's is the owner's to upgrade).
    bool OpenDatabase(const std::function<std::optional<QString>()>& askPassword, QString* error,
                      bool owner = false);
    // Logs the user in; empty when done, else the reason.
    QString LogIn(const QString& code, const QString& password);
    qnhost::HostSession* Session() const { return session_.get(); }
    bool IsAdministrator() const { return administrator_; }

    // Writes an entry of the shell's own.
    void Note(const QString& category, const QString& action, const QString& detail = QString());

private:
    std::shared_ptr<qnhost::HostConfig> config_;
    std::shared_ptr<qnhost::HostLog> log_;
    QnRef<qnhost::HostApplication> app_;
    std::shared_ptr<qnhost::HostSession> session_;
    bool administrator_ = false;
    qnhost::PackageLoader package_;
    QString packageFile_;
};

} // namespace quinel
