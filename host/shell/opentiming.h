#pragma once
// How long a function's window takes to open: from the call into the package until the window is
// shown, has loaded what it loads on showing, and the event loop has gone round twice after it
// (its first drawing). The window is opened off screen and closed without saving.

#include <QString>

class QTextStream;

namespace quinel {

class ShellContext;

// Opens function `id` with the parameter text and writes "功能<id>打开用时 <ms> ms" to out.
// Answers 0 when the window opened; otherwise 1 with the reason on err.
int TimeFunctionOpen(ShellContext& context, int id, const QString& params, QTextStream& out,
                     QTextStream& err);

} // namespace quinel
