#pragma once
// The message boxes every window uses for prompts and errors. Each answers the modal result of
// the button pressed: 1 OK, 2 Cancel (also Escape), 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No.
// Flags as for TMsgBoxEx: 16 error, 32 question, 48 warning, 64 information; 4 asks Yes/No.

#include <QIcon>
#include <QString>

int ShowMsg(const QString& text, const QString& caption, int flags = 0);
// Captioned with the application title.
int ShowMsgApp(const QString& text, int flags = 0);
int ShowMsgDetails(const QString& text, const QString& details, const QString& caption, int flags = 0);
// With a picture of its own in place of the flags' icon (when iconSource is not null).
int ShowMsgEx(const QString& text, const QString& details, const QString& caption, int flags,
              const QIcon& iconSource = QIcon());
