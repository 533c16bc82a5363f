#pragma once
// The host UI of plain dialogs: message boxes, the please-wait window and text input, with no main
// window; package windows stay top-level windows of their own. The shell builds on it.

#include "host/services/application/hostui.h"

#include <QPointer>

class QLabel;

namespace qnhost {

class DialogHostUi : public HostUi {
public:
    DialogHostUi();
    ~DialogHostUi() override;

    int ShowMessage(const IQNMsgInfo& info) override;
    void ShowWait(const QString& text) override;
    void HideWait() override;
    bool InputText(const QString& caption, const QString& prompt, QString& text, bool secret) override;
    void FormNotified(const IQNFormInfo& info) override;
    quintptr MainWindowHandle() override { return 0; }
    quintptr ClientWindowHandle() override { return 0; }
    QIcon AppIcon() override;

    // The label of the please-wait window while it is shown; null otherwise.
    QLabel* WaitWindow() const;

protected:
    // The window dialogs belong to: the owner the package named, else the active window.
    virtual QWidget* DialogParent(quintptr owner);

private:
    QPointer<QLabel> wait_;
    bool busyCursor_ = false;
};

} // namespace qnhost
