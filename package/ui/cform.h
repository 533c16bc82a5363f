#pragma once
// A child window of the package: a top-level window of its own that the host embeds in its
// workspace. It tells the host when it is shown (with its native window id), activated and
// closed; with the host's window mode 2 it stays a separate window.

#include "package/ui/qnform.h"

class TCForm : public TQnForm {
    Q_OBJECT
public:
    explicit TCForm(QWidget* parent = nullptr);

    // 3023 shows the window and brings it to the front; 3024 applies the host's frame setting.
    void SystemCommand(int command) override;

protected:
    void FirstShow() override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ApplyWindowFrame();
};
