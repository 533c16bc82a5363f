#pragma once
// quinel --import-catalogue KIND FILE: loads a hospital's licensed catalogue into the configured
// database (catalogueimport.h), with a progress bar on the console; every bad line is printed
// with its number and nothing is loaded then.

class QString;
class QTextStream;

namespace quinel {

class ShellContext;

// 0 when loaded, 1 with the reasons on err.
int ImportCatalogue(ShellContext& context, const QString& kind, const QString& file, QTextStream& out,
                    QTextStream& err);

} // namespace quinel
