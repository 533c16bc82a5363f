#include "host/shell/shellcontext.h"

namespace quinel {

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
    log_->Write(0, QStringLiteral("Quinel"), category, action, detail);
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
    if (name.isEmpty())
        name = QStringLiteral("Qn.Patient");
    return name + u' ' + QString::number(version);
}

bool ShellContext::MayClose(QString* reason) {
    QString data;
    const int answer = Execute(-7, 0, data);
    if (!package_.IsLoaded() || answer == qn::ResultDone)
        return true;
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
    if (package_.IsLoaded()) {
        QString data;
        Execute(-8, 0, data);
        Note(QStringLiteral("功能包"), QStringLiteral("释放"), packageFile_);
    }
    app_->ClearRegistry();
    package_.Unload();
}

} // namespace quinel
