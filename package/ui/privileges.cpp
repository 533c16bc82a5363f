/*
 * Keeps one process-wide TQNPrivileges object and answers rights by asking the host's
 * IQNPrivileges service. The object is created on first use or afresh when the package is
 * attached, and dropped on release. Each object looks up the service once. A failed lookup or a
 * failed query counts as no right. ApplyRights hides visible actions whose right is refused,
 * logging each action when tracing is on.
 */
#include "package/ui/privileges.h"

#include "package/core/format.h"
#include "package/core/qnapplication.h"

#include <QAction>
#include <memory>

namespace {
std::unique_ptr<TQNPrivileges> g_privileges;

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

TQNPrivileges& Privileges() {
    if (!g_privileges)
        g_privileges = std::make_unique<TQNPrivileges>();
    return *g_privileges;
}

void PrivilegesListener(int event) {
    // Attaching replaces the object, so the service is looked up again. After a release, the next
    // Privileges() call creates a fresh object.
    if (event == qn::EventAttached)
        g_privileges = std::make_unique<TQNPrivileges>();
    else if (event == qn::EventReleased)
        g_privileges.reset();
}

void TQNPrivileges::AskService() {
    if (asked_)
        return;
    // The flag is set before the lookup, so a failed lookup is not retried.
    asked_ = true;
    try {
        service_ = QnApplication().GetService(QStringLiteral("IQNPrivileges"), 0).As<IQNPrivileges>();
    } catch (const std::exception&) {
        // No service: no rights, which the windows show by refusing to open.
    }
}

int TQNPrivileges::HasModuleRight(int kind, const QString& moduleName) {
    AskService();
    if (!service_)
        return 0;
    // An empty name stands for the running module.
    const QString name = moduleName.isEmpty() ? QnApplication().ModuleName() : moduleName;
    int right = 0;
    // A failed call answers 0 whatever was written into right.
    if (!qn::Succeeded(service_->ModuleRight(kind, name, -1, right)))
        return 0;
    return right;
}

bool TQNPrivileges::HasRight(const QString& actionName, bool onlyWhenDefined) {
    // A window may ask for an action's right before, or without, its function's.
    AskService();
    if (!service_)
        return false;
    // With onlyWhenDefined, an action the service does not know is refused rather than asked
    // about.
    if (onlyWhenDefined) {
        bool defined = false;
        if (!qn::Succeeded(service_->IsActionDefined(actionName, defined)) || !defined)
            return false;
    }
    bool allowed = false;
    return qn::Succeeded(service_->ActionRight(actionName, allowed)) && allowed;
}

bool TQNPrivileges::Tracing() {
    QString value;
    // Both the read must answer 1 and the trimmed value must be "1"; " 1 " counts.
    return QnApplication().ReadConfig(QStringLiteral(".PrivilegeTrace"), value) == 1 &&
           value.trimmed() == u"1";
}

void TQNPrivileges::ApplyRights(const QList<QAction*>& actions) {
    const bool trace = Tracing();
    for (QAction* action : actions) {
        // Every action is asked, hidden or not, so the trace lists all of them.
        const bool granted = HasRight(action->objectName(), false);
        if (trace)
            QnApplication().WriteLog(
                0, QStringLiteral("权限"), QStringLiteral("设置权限节点"),
                Format(QStringLiteral("%s:%s -> %s"),
                       {action->objectName(), TrueFalse(action->isVisible()), TrueFalse(granted)}));
        // A hidden action is never shown, whatever its right.
        if (action->isVisible())
            action->setVisible(granted);
    }
}
