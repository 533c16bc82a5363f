/*
 * Holds one run's shared configuration and log, the application object built from them, the
 * optional database session and the loaded package. OpenDatabase must succeed before LogIn, which
 * refuses without a session. LoadPackage must precede Execute, MayClose and PackageVersionText,
 * which all treat an unloaded package as having nothing to say. The destructor calls Shutdown,
 * which asks the package to terminate, clears the application's registry and unloads the package.
 */
#include "host/shell/shellcontext.h"

#include "host/services/accounts/accounts.h"
#include "host/services/dialogs/gridconfig.h"
#include "host/services/session/firststart.h"
#include "host/services/session/hosterror.h"
#include "host/services/session/workstation.h"
#include "host/shell/shellservices.h"

namespace quinel {

// Members initialise in declaration order, and config_ and log_ are declared before app_ and
// packageFile_, which both use config_.
ShellContext::ShellContext(const QString& configPath, const QString& packageFile)
    : config_(std::make_shared<qnhost::HostConfig>(configPath.isEmpty() ? qnhost::HostConfig::DefaultPath()
                                                                        : configPath)),
      log_(std::make_shared<qnhost::HostLog>()), app_(qnhost::HostApplication::Create(config_, log_)),
      packageFile_(packageFile.isEmpty() ? qnhost::PackageLoader::PatientPackageFile(config_->ProgramFolder())
                                         : packageFile) {}

ShellContext::~ShellContext() {
    Shutdown();
}

void ShellContext::Note(const QString& category, const QString& action, const QString& detail) {
    // Every shell entry is written at level 0 under the source Quinel.
    log_->Write(0, QStringLiteral("Quinel"), category, action, detail);
}

bool ShellContext::OpenDatabase(const std::function<std::optional<QString>()>& askPassword, QString* error,
                                bool owner) {
    try {
        // Parse and every later step may throw. The catches below turn those throws into the error
        // text.
        const qndb::ConnectionSettings settings =
            qndb::ConnectionSettings::Parse(config_->ConnectionString());
        auto session = std::make_shared<qnhost::HostSession>(settings, config_->ScriptFolder());
        // A workstation of a hospital's server takes the schema as the owner left it (quinel
        // --init); the embedded database is the workstation's own to create and upgrade.
        const qnhost::FirstStartResult result = qnhost::FirstStart::Run(
            *session, askPassword, owner || settings.backend == qndb::Backend::SQLite);
        app_->SetSession(session);
        // Grid layouts are kept in this database, per logged-in user.
        app_->RegisterProvider(QStringLiteral("IQNGridConfig"),
                               QnRef<IQNExtention>(new qnhost::GridConfigProvider(session)));
        // administrator_ is read through the lambda on each use, so a later LogIn changes what the
        // services see.
        RegisterHostServices(*app_, session, [this] { return administrator_; });
        // session_ is assigned only after every step above has succeeded, so a throw leaves
        // Session() unchanged.
        session_ = std::move(session);
        Note(QStringLiteral("数据库"), QStringLiteral("连接"), settings.ToString());
        if (result.seededOrganisation)
            Note(QStringLiteral("数据库"), QStringLiteral("首次启动"),
                 QStringLiteral("已建立演示科室和职员"));
        if (result.createdAdministrator)
            Note(QStringLiteral("数据库"), QStringLiteral("首次启动"),
                 QStringLiteral("已建立系统管理员 admin"));
        return true;
    } catch (const qndb::EDbError& e) {
        *error = e.Message();
    } catch (const qnhost::EHostError& e) {
        *error = e.Message();
    }
    // Reached only from the two catches, with *error already set. error must therefore be
    // non-null.
    Note(QStringLiteral("数据库"), QStringLiteral("连接失败"), *error);
    return false;
}

QString ShellContext::LogIn(const QString& code, const QString& password) {
    if (!session_)
        return QStringLiteral("数据库未连接");
    try {
        const qnhost::LoginResult result =
            qnhost::Accounts(session_->Db()).Login(code, password, qnhost::ThisWorkstation().name);
        session_->SetUser(result.user, result.values);
        administrator_ = result.administrator;
        Note(QStringLiteral("登录"), QStringLiteral("成功"), result.user.UserCode);
        return QString();
    } catch (const qnhost::EHostError& e) {
        // On a failed login, the log gets only the name the database confirms for the code, never
        // the typed text.
        QString who = QStringLiteral("(未知用户, 输入不记录)");
        try {
            who = qnhost::Accounts(session_->Db()).LoggedName(code);
        } catch (const qndb::EDbError&) {
            // The database cannot tell: the typed text stays out of the log all the same.
        }
        Note(QStringLiteral("登录"), QStringLiteral("失败"), who);
        return e.Message();
    } catch (const qndb::EDbError& e) {
        // Database errors are returned without a log entry.
        return e.Message();
    }
}

bool ShellContext::LoadPackage() {
    if (package_.Load(packageFile_, app_.get())) {
        Note(QStringLiteral("功能包"), QStringLiteral("加载"), packageFile_);
        return true;
    }
    Note(QStringLiteral("功能包"), QStringLiteral("加载失败"), package_.Error());
    return false;
}

int ShellContext::Execute(int cmd, int param, QString& data) {
    // Returns ResultNothing rather than calling through a missing extension.
    if (!package_.IsLoaded())
        return qn::ResultNothing;
    return package_.Extension()->Execute(cmd, param, data);
}

QString ShellContext::PackageVersionText() const {
    if (!package_.IsLoaded())
        return QString();
    double version = 0;
    QString name;
    package_.Extension()->GetVersion(version);
    package_.Extension()->GetName(name);
    // A package that gives no name is shown as Qn.Patient.
    if (name.isEmpty())
        name = QStringLiteral("Qn.Patient");
    // For example, name Qn.Patient and version 2.8 give "Qn.Patient 2.8".
    return name + u' ' + QString::number(version);
}

bool ShellContext::MayClose(QString* reason) {
    QString data;
    const int answer = Execute(qn::cmd::MayClose, 0, data);
    // With no package loaded, closing is always allowed.
    if (!package_.IsLoaded() || answer == qn::ResultDone)
        return true;
    // ResultFailed with an empty package error gets a generic message. Any other answer, for
    // example 3, yields "答复3".
    if (answer == qn::ResultFailed) {
        *reason = package_.PackageError();
        if (reason->isEmpty())
            *reason = QStringLiteral("还有窗口在处理中，请先关闭它。");
    } else {
        *reason = QStringLiteral("功能包没有同意退出(答复%1)。").arg(answer);
    }
    return false;
}

void ShellContext::Shutdown() {
    // Terminate is sent only to a loaded package. Clearing the registry and unloading happen in
    // every case.
    if (package_.IsLoaded()) {
        QString data;
        Execute(qn::cmd::Terminate, 0, data);
        Note(QStringLiteral("功能包"), QStringLiteral("释放"), packageFile_);
    }
    app_->ClearRegistry();
    package_.Unload();
}

} // namespace quinel
