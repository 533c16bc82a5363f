#pragma once
// The shell's command line.
//
//   quinel                     the windowed shell
//   quinel --functions         prints the package's function list (FormList XML) and exits
//   quinel --version           prints the host's and the package's versions and exits
//   quinel --init              prepares the database unattended (the first start: schema, demo
//                              organisation, the administrator with the password taken from
//                              QUINEL_ADMIN_PASSWORD) and exits 0
//   --config FILE              another quinel.ini (default: the user's configuration folder)
//   --package FILE             another package library (default: libQNPatient.so in the program folder)
//
// The two printing modes need no display: they run on the offscreen platform unless one is named.

#include <QStringList>

class QTextStream;

namespace quinel {

class ShellContext;

struct CommandLine {
    bool functions = false;
    bool version = false;
    bool init = false;
    QString configPath;
    QString packageFile;
};

// True when argv asks for one of the printing modes or for help (looked at before the application exists).
bool WantsConsoleMode(int argc, char** argv);
// Parses the application's arguments; exits with usage text on an unknown option.
CommandLine ParseCommandLine(const QStringList& arguments);

// 0 with the list on out, 1 with the reason on err.
int PrintFunctions(ShellContext& context, QTextStream& out, QTextStream& err);
int PrintVersion(ShellContext& context, QTextStream& out, QTextStream& err);
// 0 when the database is ready, 1 with the reason on err.
int InitialiseDatabase(ShellContext& context, QTextStream& out, QTextStream& err);

} // namespace quinel
