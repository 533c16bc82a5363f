#pragma once
// A catalogue file as a hospital exports its licensed edition: UTF-8 CSV, a header naming at
// least the columns code (编码) and name (名称) in any order, one entry a line; other columns are
// left alone. A field may be quoted ("a,b", "" for a quote) but stays on its line, so that every
// fault can be told by its line number.
//
// Every bad line is told, not only the first: wrong encoding, a missing column, an empty code or
// name, one too long for the catalogue, a code given twice.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qnhost {

struct CatalogueRow {
    int line = 0;
    QString code;
    QString name;
};

struct CatalogueFile {
    QList<CatalogueRow> rows;
    QStringList errors; // "第N行: ..." in line order
};

CatalogueFile ReadCatalogueFile(const QByteArray& bytes);

// The fields of one CSV line; false for a quote left open.
bool SplitCsvLine(const QString& line, QStringList& fields);

} // namespace qnhost
