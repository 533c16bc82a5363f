/*
 * Creates named actions owned by the window. Each trigger is checked against the action's
 * visibility and runs its slot under a std::exception handler.
 */
#include "package/ui/commandset.h"

#include "host/api/messageflags.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QWidget>

TCommandSet::TCommandSet(QWidget* owner, const QString& errorCaption)
    : owner_(owner), errorCaption_(errorCaption) {}

QAction* TCommandSet::Add(const QString& name, const QString& caption, const std::function<void()>& slot) {
    auto* action = new QAction(caption, owner_);
    action->setObjectName(name);
    const QString errorCaption = errorCaption_;
    // The lambda captures copies of the action, slot and caption, and its connection lives as long
    // as the owner. Only std::exception is caught; other throws propagate.
    QObject::connect(action, &QAction::triggered, owner_, [action, slot, errorCaption] {
        // A command the rights hide does not run by its shortcut either.
        if (!action->isVisible())
            return;
        try {
            slot();
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            if (errorCaption.isEmpty())
                ShowMsgApp(text, qn::mb::IconError);
            else
                ShowMsg(text, errorCaption, qn::mb::IconError);
        }
    });
    actions_.append(action);
    return action;
}

// A linear search; with duplicate names the first action added wins.
QAction* TCommandSet::Find(const QString& name) const {
    for (QAction* action : actions_)
        if (action->objectName() == name)
            return action;
    return nullptr;
}
