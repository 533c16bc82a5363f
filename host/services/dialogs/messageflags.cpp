#include "host/services/dialogs/messageflags.h"

#include "host/api/records.h"

namespace qnhost {

MessageBoxLayout MessageBoxLayoutFor(int flags) {
    using B = QMessageBox::StandardButton;
    MessageBoxLayout layout;
    switch (flags & 0x0F) {
    case 1:
        layout.buttons = {B::Ok, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case 2:
        layout.buttons = {B::Abort, B::Retry, B::Ignore};
        break;
    case 3:
        layout.buttons = {B::Yes, B::No, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    case 4:
        layout.buttons = {B::Yes, B::No};
        break;
    case 5:
        layout.buttons = {B::Retry, B::Cancel};
        layout.escapeButton = B::Cancel;
        break;
    default:
        layout.buttons = {B::Ok};
        layout.escapeButton = B::Ok;
        break;
    }
    switch (flags & 0xF0) {
    case 16:
        layout.icon = QMessageBox::Critical;
        break;
    case 32:
        layout.icon = QMessageBox::Question;
        break;
    case 48:
        layout.icon = QMessageBox::Warning;
        break;
    case 64:
        layout.icon = QMessageBox::Information;
        break;
    default:
        layout.icon = QMessageBox::NoIcon;
    }
    const int defaultIndex = (flags & 0xF00) >> 8;
    layout.defaultButton = layout.buttons.value(defaultIndex, layout.buttons.first());
    return layout;
}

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
