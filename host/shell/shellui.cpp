/*
 * Forwards the package's form notifications to the main window and reports the main window and its
 * workspace as native handles; dialogs without another parent belong to the main window.
 */
#include "host/shell/shellui.h"

#include "host/shell/mainwindow.h"
#include "host/shell/workspace.h"

#include <QApplication>

namespace quinel {

ShellUi::ShellUi(MainWindow& window) : window_(window) {}

void ShellUi::FormNotified(const IQNFormInfo& info) {
    window_.FormNotified(info);
}

quintptr ShellUi::MainWindowHandle() {
    return quintptr(window_.winId());
}

quintptr ShellUi::ClientWindowHandle() {
    return quintptr(window_.Space()->winId());
}

QWidget* ShellUi::DialogParent(quintptr owner) {
    if (QWidget* w = DialogHostUi::DialogParent(owner))
        return w;
    return &window_;
}

} // namespace quinel
