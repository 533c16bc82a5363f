/*
 * Implements the package's modal dialog. The constructor sets dialog window flags, a gradient band
 * and an attention marker, and installs the dialog as an application-wide event filter. done
 * intercepts OK to run CheckInput. When Enter-as-Tab is on, eventFilter turns a plain Enter into a
 * move to the next editor (found through editorchain) or into confirming the dialog. Confirm
 * clicks the visible, enabled default button so that its handler runs; otherwise it calls done
 * with OK, which passes through CheckInput again.
 */
#include "package/ui/dform.h"

#include "package/core/qnapplication.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/editorchain.h"
#include "package/ui/showmsg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

TDForm::TDForm(QWidget* parent) : TQnForm(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBandHeight(42);
    SetGradientBand(true);
    // Parented to the dialog, which deletes it.
    marker_ = new TAnimateControl(this);
    // Keys reach the dialog before its controls, as long as it lives.
    qApp->installEventFilter(this);
}

bool TDForm::KeepEnter(QWidget* control) const {
    // A control without a "Tag" property reads 0 here, so it does not keep Enter.
    return control->property("Tag").toInt() == -1;
}

void TDForm::done(int result) {
    // Cancel and any other result close without checking.
    if (result == qn::mrOk) {
        try {
            // A false result returns without closing and shows nothing here.
            if (!CheckInput())
                return;
        } catch (const std::exception& e) {
            // Only std::exception is caught. Its text goes to the host's message box when a host
            // is set, and to the package's own box otherwise.
            TQnApplication& gateway = QnApplication();
            const QString text = QString::fromUtf8(e.what());
            if (gateway.HostSet())
                gateway.ShowHostMessageApp(text, 16);
            else
                ShowMsgApp(text, 16);
            return;
        }
    }
    TQnForm::done(result);
}

bool TDForm::eventFilter(QObject* watched, QEvent* event) {
    // Non-key events, and every key while Enter-as-Tab is off, take the normal path.
    if (event->type() != QEvent::KeyPress || !enterAsTab_)
        return TQnForm::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    QWidget* focused = QApplication::focusWidget();
    // Only a plain Enter counts: the keypad modifier is masked out so keypad Enter acts like
    // Return, while Shift+Enter or Ctrl+Enter pass through. watched == focused makes this
    // application-wide filter act once, on the event sent to the focused widget of this dialog's
    // window.
    if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && watched == focused &&
        focused && focused->window() == this && HandleEnter(focused))
        return true;
    return TQnForm::eventFilter(watched, event);
}

bool TDForm::HandleEnter(QWidget* focused) {
    // The focused inner part of a spin box, combo box or item view maps to that editor, so Enter
    // leaves the whole editor.
    QWidget* editor = qn::EditorOwner(focused);
    // Returning false lets the control handle Enter itself.
    if (KeepEnter(editor) || qobject_cast<QAbstractButton*>(editor))
        return false;
    if (QWidget* next = qn::NextEditor(editor)) {
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    // On the last editor, Enter confirms the dialog; the key is consumed in both cases.
    Confirm();
    return true;
}

// Confirming presses the dialog's default button, whose handler may do more than close; a
// dialog without one closes with OK.
void TDForm::Confirm() {
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible() && button->isEnabled() && button->window() == this) {
            button->click();
            return;
        }
    done(qn::mrOk);
}

QDialogButtonBox* TDForm::OkCancelButtons() {
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // accept calls done with QDialog::Accepted, so OK passes through the CheckInput check above.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}
