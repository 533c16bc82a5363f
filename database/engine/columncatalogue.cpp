/*
 * Keeps one process-wide table of column names and types, keyed by the lower-cased name, so that
 * lookups ignore case and give back the spelling that was added.
 */
#include "database/engine/columncatalogue.h"

namespace qndb {

ColumnCatalogue& ColumnCatalogue::Instance() {
    static ColumnCatalogue catalogue;
    return catalogue;
}

void ColumnCatalogue::Add(const QString& column, FieldType type) {
    // A later Add of the same name, in any case, replaces both the stored spelling and the type.
    columns_.insert(column.toLower(), {column, type});
}

FieldType ColumnCatalogue::TypeOf(const QString& column) const {
    const auto it = columns_.constFind(column.toLower());
    return it == columns_.constEnd() ? FieldType::Unknown : it->type;
}

QString ColumnCatalogue::CanonicalName(const QString& column) const {
    const auto it = columns_.constFind(column.toLower());
    return it == columns_.constEnd() ? QString() : it->name;
}

} // namespace qndb
