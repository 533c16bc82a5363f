/*
 * Builds a toolbar button that drops down a menu of two checkable actions kept opposite each
 * other. When either action is triggered, the other is set to the reverse of its new state, and
 * then apply runs. The actions are handed back through the reference parameters. The menu is owned
 * by owner and the button by the bar.
 */
#include "package/ui/pairmenu.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

QToolButton* AddPairMenu(QWidget* owner, QToolBar* bar, const QString& caption, QAction*& first,
                         const QString& firstCaption, QAction*& second, const QString& secondCaption,
                         const std::function<void()>& apply) {
    auto* menu = new QMenu(caption, owner);
    first = menu->addAction(firstCaption);
    second = menu->addAction(secondCaption);
    first->setCheckable(true);
    second->setCheckable(true);
    first->setChecked(true);
    QAction* a = first;
    QAction* b = second;
    // Pressing the checked action unchecks it, which checks the other, so one action stays checked
    // after every press.
    QObject::connect(a, &QAction::triggered, owner, [b, apply](bool checked) {
        b->setChecked(!checked);
        apply();
    });
    QObject::connect(b, &QAction::triggered, owner, [a, apply](bool checked) {
        a->setChecked(!checked);
        apply();
    });
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}
