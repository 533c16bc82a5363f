#pragma once
// What the logged-in user may do, as the host's privileges say: a module or function, and single
// actions. Without the host's service nothing is granted.

#include "host/api/iqnprivileges.h"

#include <QList>

class QAction;

class TQNPrivileges {
public:
    // Asks the service on its first call; windows call it before the other two.
    int HasModuleRight(int kind, const QString& moduleName = QString());
    bool HasRight(const QString& actionName, bool onlyWhenDefined = false);
    // Every visible action stays visible only when granted (actions are named after their
    // object name); hidden actions stay hidden.
    void ApplyRights(const QList<QAction*>& actions);

private:
    // The host's privilege trace (configuration ".PrivilegeTrace" = 1): each action is logged
    // before it is changed.
    static bool Tracing();
    // Finds the host's privilege service once.
    void AskService();

    QnRef<IQNPrivileges> service_;
    bool asked_ = false;
};

TQNPrivileges& Privileges();
void PrivilegesListener(int event);
