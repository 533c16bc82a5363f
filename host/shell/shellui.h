#pragma once
// The host UI of the windowed shell: dialogs belong to the main window, and package windows are
// handed to it as they are shown, activated and closed.

#include "host/services/dialogs/dialoghostui.h"

namespace quinel {

class MainWindow;

class ShellUi : public qnhost::DialogHostUi {
public:
    explicit ShellUi(MainWindow& window);

    void FormNotified(const IQNFormInfo& info) override;
    quintptr MainWindowHandle() override;
    quintptr ClientWindowHandle() override;

protected:
    QWidget* DialogParent(quintptr owner) override;

private:
    MainWindow& window_;
};

} // namespace quinel
