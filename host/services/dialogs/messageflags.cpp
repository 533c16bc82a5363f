/*
 * Translates the package's numeric message-box flags into Qt buttons, icon, default and escape
 * button, and maps a pressed Qt button back to the package's modal result and its Chinese caption.
 * The three functions are pure and share only the QMessageBox enums.
 */
#include "host/services/dialogs/messageflags.h"

#include "host/api/messageflags.h"

#include "host/api/records.h"

namespace qnhost {

MessageBoxLayout MessageBoxLayoutFor(int flags) {
    using B = QMessageBox::StandardButton;
    MessageBoxLayout layout;
    // Each field is masked out of the sum separately, so 4 + 32 + 256 = 292 gives Yes/No, the
    // question icon and No as default.
    switch (flags & qn::mb::ButtonMask) {
    case qn::mb::OkCancel:
        layout.buttons = {B::Ok, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case qn::mb::AbortRetryIgnore:
        layout.buttons = {B::Abort, B::Retry, B::Ignore};
        break;
    case qn::mb::YesNoCancel:
        layout.buttons = {B::Yes, B::No, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case qn::mb::YesNo:
        layout.buttons = {B::Yes, B::No};
        break;
    case qn::mb::RetryCancel:
        layout.buttons = {B::Retry, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    // Any unknown button set falls back to a single OK, which Esc also presses.
    default:
        layout.buttons = {B::Ok};
        layout.escapeButton = B::Ok;
        break;
    }
    switch (flags & qn::mb::IconMask) {
    case qn::mb::IconError:
        layout.icon = QMessageBox::Critical;
        break;
    case qn::mb::IconQuestion:
        layout.icon = QMessageBox::Question;
        break;
    case qn::mb::IconWarning:
        layout.icon = QMessageBox::Warning;
        break;
    case qn::mb::IconInformation:
        layout.icon = QMessageBox::Information;
        break;
    default:
        layout.icon = QMessageBox::NoIcon;
    }
    // Dividing the masked default bits by the second-button value gives a 0-based index: with 256
    // for the second, 512 gives 2. An index past the set, such as third on OK/Cancel, falls back
    // to the first button.
    const int defaultIndex = (flags & qn::mb::DefaultMask) / qn::mb::DefaultSecond;
    layout.defaultButton = layout.buttons.value(defaultIndex, layout.buttons.first());
    return layout;
}

// Any button outside the seven standard ones maps to mrNone.
int ModalResultOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return qn::mrOk;
    case QMessageBox::Cancel:
        return qn::mrCancel;
    case QMessageBox::Abort:
        return qn::mrAbort;
    case QMessageBox::Retry:
        return qn::mrRetry;
    case QMessageBox::Ignore:
        return qn::mrIgnore;
    case QMessageBox::Yes:
        return qn::mrYes;
    case QMessageBox::No:
        return qn::mrNo;
    default:
        return qn::mrNone;
    }
}

// OK and Cancel captions carry no accelerator; any other button gets empty text.
QString ButtonText(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return QStringLiteral("确定");
    case QMessageBox::Cancel:
        return QStringLiteral("取消");
    case QMessageBox::Abort:
        return QStringLiteral("中止(&A)");
    case QMessageBox::Retry:
        return QStringLiteral("重试(&R)");
    case QMessageBox::Ignore:
        return QStringLiteral("忽略(&I)");
    case QMessageBox::Yes:
        return QStringLiteral("是(&Y)");
    case QMessageBox::No:
        return QStringLiteral("否(&N)");
    default:
        return QString();
    }
}

} // namespace qnhost
