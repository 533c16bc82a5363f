#pragma once
// The standard message-box flags the package sends with ShowMessage, in Qt's terms.
//
// Flags are the sum of a button set (0 OK, 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel), an icon (16 error, 32 question, 48 warning, 64 information) and the
// default button (0 first, 256 second, 512 third). Unknown button sets show OK.

#include <QList>
#include <QMessageBox>
#include <QString>

namespace qnhost {

struct MessageBoxLayout {
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    // The button Esc presses; NoButton when the set has no way out (Yes/No, Abort/Retry/Ignore).
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
};

MessageBoxLayout MessageBoxLayoutFor(int flags);
// The modal result the package expects for the pressed button (1 OK, 2 Cancel, 3 Abort, 4 Retry,
// 5 Ignore, 6 Yes, 7 No; 0 for anything else).
int ModalResultOf(QMessageBox::StandardButton button);
// The Chinese caption of a standard button.
QString ButtonText(QMessageBox::StandardButton button);

} // namespace qnhost
