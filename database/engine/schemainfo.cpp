/*
 * Asks the backend's catalogue whether a table or column exists. PostgreSQL is asked through
 * information_schema in the current schema, and other backends through sqlite_master. Names are
 * compared lower-cased on both sides and travel as bound values rather than inside the text.
 */
#include "database/engine/schemainfo.h"

namespace qndb {

bool HasTable(Connection& db, const QString& table) {
    const QString sql =
        db.GetBackend() == Backend::PostgreSQL
            ? QStringLiteral("SELECT 1 FROM information_schema.tables "
                             "WHERE table_schema = current_schema() AND lower(table_name) = lower(?)")
            : QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                             "AND lower(name) = lower(?)");
    // Views count as tables on the SQLite side; only whether any row comes back matters.
    return !db.Run(sql, {table}).IsEmpty();
}

bool HasColumn(Connection& db, const QString& table, const QString& column) {
    const QString sql =
        db.GetBackend() == Backend::PostgreSQL
            ? QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)")
            : QStringLiteral("SELECT 1 FROM sqlite_master m, pragma_table_info(m.name) c "
                             "WHERE m.type IN ('table', 'view') AND lower(m.name) = lower(?) "
                             "AND lower(c.name) = lower(?)");
    return !db.Run(sql, {table, column}).IsEmpty();
}

} // namespace qndb
