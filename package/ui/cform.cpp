#include "package/ui/cform.h"

#include "package/frame/qnapplication.h"

#include <QCloseEvent>

TCForm::TCForm(QWidget* parent) : TQnForm(parent) {
    setWindowFlags(Qt::Window);
    setSizeGripEnabled(false);
}

void TCForm::FirstShow() {
    // The host places the window in its workspace when it hears of it, unless it keeps
    // windows separate (window mode 2).
    if (!isModal() && NotifyHost())
        QnApplication().NotifyForm(IQNFormInfo::Shown, winId(), windowTitle(), windowIcon());
}

void TCForm::changeEvent(QEvent* event) {
    TQnForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isModal() && internalWinId())
        QnApplication().NotifyForm(IQNFormInfo::Activated, internalWinId());
}

void TCForm::closeEvent(QCloseEvent* event) {
    TQnForm::closeEvent(event);
    if (event->isAccepted() && !isModal())
        QnApplication().NotifyForm(IQNFormInfo::Closed, internalWinId());
}
