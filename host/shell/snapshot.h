#pragma once
// Pictures of the package's windows from the command line: the function's window is opened off
// screen, left to load, drawn into a PNG file, and closed without saving.

#include <QString>

class QTextStream;

namespace quinel {

class ShellContext;

// Opens function `id` with the parameter text and writes the picture of its window to `file`.
// With a trigger, the window's command of that object name is run once the window has loaded, and
// the window that command opens is pictured instead. Answers the exit status: 0 when the window
// opened and its picture was written; otherwise 1, with the reason (the package's text for a
// function not yet there, a command the window lacks) on err.
int SnapshotFunction(ShellContext& context, int id, const QString& params, const QString& file,
                     QTextStream& err, const QString& trigger = QString());

} // namespace quinel
