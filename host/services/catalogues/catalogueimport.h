#pragma once
// Loads a hospital's licensed catalogue of one kind from its CSV file (cataloguefile.h): the input
// codes of every name computed with the host's pinyin and wubi services; entries already there
// (by code) take the new name and codes and keep their id and their stopped mark; none is deleted.
//
// All or nothing: a file with any bad line, or a code that another kind of catalogue already uses,
// loads nothing, and every such line is told by its number. The load is one transaction, with
// one audit row that says what it changed (the catalogue, the file, how many entries were added
// and updated): a row per entry would make a 30 000-entry load many times slower.

#include "host/services/catalogues/cataloguekinds.h"

#include <QStringList>

#include <functional>

namespace qndb {
class Connection;
}

namespace qnhost {

class InputCodes;

struct CatalogueImportResult {
    bool loaded = false;
    int added = 0;
    int updated = 0;
    int unchanged = 0;
    QStringList errors; // with their line numbers; nothing loaded when any
};

class CatalogueImport {
public:
    using Progress = std::function<void(qint64 done, qint64 total)>;

    CatalogueImport(qndb::Connection& db, InputCodes& codes);

    // progress is told as the entries are written; user names who loaded them in the audit.
    CatalogueImportResult Load(const CatalogueKind& kind, const QString& fileName, const QString& user,
                               const Progress& progress = {});
    CatalogueImportResult Load(const CatalogueKind& kind, const QByteArray& bytes, const QString& source,
                               const QString& user, const Progress& progress = {});

private:
    qndb::Connection& db_;
    InputCodes& codes_;
};

} // namespace qnhost
