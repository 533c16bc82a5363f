#pragma once
// What the application object needs from a user interface. The shell answers with its main window
// and workspace; headless runs (command-line modes, tests) answer with plain dialogs or scripted
// answers, so the same application object serves all of them.

#include "host/api/records.h"

#include <QIcon>
#include <QString>

namespace qnhost {

class HostUi {
public:
    virtual ~HostUi() = default;

    // The modal result of a message box built from the standard flags (see messageflags.h).
    virtual int ShowMessage(const IQNMsgInfo& info) = 0;
    virtual void ShowWait(const QString& text) = 0;
    virtual void HideWait() = 0;
    // secret: the text is typed into a password field.
    virtual bool InputText(const QString& caption, const QString& prompt, QString& text, bool secret) = 0;
    // A package window was shown, activated or closed.
    virtual void FormNotified(const IQNFormInfo& info) = 0;
    // Native ids of the main window and of the workspace child windows live in; 0 when none.
    virtual quintptr MainWindowHandle() = 0;
    virtual quintptr ClientWindowHandle() = 0;
    virtual QIcon AppIcon() = 0;
};

} // namespace qnhost
