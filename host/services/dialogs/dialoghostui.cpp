/*
 * Shows message boxes, a please-wait label and text prompts without a main window. ShowWait and
 * HideWait share the label wait_ and the flag busyCursor_. Only the first ShowWait pushes a busy
 * override cursor, and HideWait pops it once, so repeated ShowWait calls stay balanced.
 * ShowMessage pushes an arrow cursor over the busy one while its box is open.
 */
#include "host/services/dialogs/dialoghostui.h"

#include "host/services/dialogs/messageflags.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace qnhost {

DialogHostUi::DialogHostUi() = default;

DialogHostUi::~DialogHostUi() {
    HideWait();
    // The label is created without a parent, so it is deleted here. The QPointer is null if the
    // label is already gone, and deleting null does nothing.
    delete wait_;
}

QWidget* DialogHostUi::DialogParent(quintptr owner) {
    // A handle that QWidget::find does not know, or an owner of 0, falls back to the active
    // window.
    if (owner)
        if (QWidget* w = QWidget::find(WId(owner)))
            return w->window();
    return QApplication::activeWindow();
}

int DialogHostUi::ShowMessage(const IQNMsgInfo& info) {
    const MessageBoxLayout layout = MessageBoxLayoutFor(info.Flags);
    QMessageBox box(DialogParent(info.Owner));
    box.setIcon(layout.icon);
    box.setWindowTitle(info.Caption.isEmpty() ? QStringLiteral("Quinel") : info.Caption);
    box.setText(info.Text);
    for (const QMessageBox::StandardButton b : layout.buttons)
        box.addButton(b)->setText(ButtonText(b));
    box.setDefaultButton(layout.defaultButton);
    if (layout.escapeButton != QMessageBox::NoButton)
        box.setEscapeButton(layout.escapeButton);
    // The busy cursor would otherwise stay over a box that waits for a click.
    const bool waiting = busyCursor_;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();
    return ModalResultOf(box.standardButton(box.clickedButton()));
}

void DialogHostUi::ShowWait(const QString& text) {
    if (!wait_) {
        wait_ = new QLabel;
        wait_->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        wait_->setFrameStyle(QFrame::Box | QFrame::Plain);
        wait_->setAlignment(Qt::AlignCenter);
        wait_->setMargin(16);
        wait_->setMinimumWidth(220);
    }
    wait_->setText(text.isEmpty() ? QStringLiteral("请稍候...") : text);
    wait_->adjustSize();
    QWidget* over = QApplication::activeWindow();
    // The label is centred over the active window, else the primary screen, else a fixed 800×600
    // area. Example: a 220×60 label over QRect(0,0,800,600) has centres (399,299) and (109,29), so
    // it moves to (290,270).
    const QRect area = over ? over->frameGeometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                                : QRect(0, 0, 800, 600));
    wait_->move(area.center() - wait_->rect().center());
    wait_->show();
    wait_->raise();
    // Override cursors stack, so pushing one on every ShowWait would need a matching restore for
    // each call; the flag keeps it to a single push.
    if (!busyCursor_) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    // The caller goes on with synchronous work on this thread: paint the window now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void DialogHostUi::HideWait() {
    if (wait_)
        wait_->hide();
    if (busyCursor_) {
        QGuiApplication::restoreOverrideCursor();
        busyCursor_ = false;
    }
}

QLabel* DialogHostUi::WaitWindow() const {
    return wait_ && wait_->isVisible() ? wait_.data() : nullptr;
}

bool DialogHostUi::InputText(const QString& caption, const QString& prompt, QString& text, bool secret) {
    QInputDialog dialog(DialogParent(0));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // A cancelled dialog leaves text as it was passed in and returns false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

void DialogHostUi::FormNotified(const IQNFormInfo&) {}

QIcon DialogHostUi::AppIcon() {
    return QApplication::windowIcon();
}

} // namespace qnhost
