#include "package/ui/cform.h"

#include "package/core/qnapplication.h"

#include <QCloseEvent>
#include <QTimer>

TCForm::TCForm(QWidget* parent) : TQnForm(parent) {
    setWindowFlags(Qt::Window);
    SetSizeGrip(false);
}

void TCForm::FirstShow() {
    // The host places the window in its workspace when it hears of it, unless it keeps
    // windows separate (window mode 2).
    if (!InModalRun() && NotifyHost())
        QnApplication().NotifyForm(IQNFormInfo::Shown, winId(), windowTitle(),
                                   QVariant::fromValue(windowIcon()));
}

void TCForm::SystemCommand(int command) {
    if (command == 3024)
        ApplyWindowFrame();
    else
        TQnForm::SystemCommand(command);
}

void TCForm::ApplyWindowFrame() {
    const bool frame = !QnApplication().HostSet() || QnApplication().GetConfigInfo().WindowFrame;
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !frame);
    if (frame)
        setWindowState(windowState() | Qt::WindowMaximized);
    if (visible)
        show();
}

void TCForm::changeEvent(QEvent* event) {
    TQnForm::changeEvent(event);
    if (InModalRun())
        return;
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && internalWinId())
        QnApplication().NotifyForm(IQNFormInfo::Activated, internalWinId());
    // Minimizing a child window puts it away; the host shows it again with command 3023.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            hide();
        });
}

void TCForm::closeEvent(QCloseEvent* event) {
    const bool modal = InModalRun();
    TQnForm::closeEvent(event);
    if (event->isAccepted() && !modal)
        QnApplication().NotifyForm(IQNFormInfo::Closed, internalWinId());
}
