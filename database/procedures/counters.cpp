#include "database/procedures/counters.h"

#include "database/engine/schemainfo.h"
#include "database/engine/sqltext.h"

namespace qndb {

namespace {

qint64 Draw(Connection& db, const QString& counterTable, const QString& table, const QString& column,
            int count, bool startAfterMaximum) {
    if (table.trimmed().isEmpty() || column.trimmed().isEmpty())
        throw EDbError(QStringLiteral("表名和列名不能为空."));
    if (count < 1)
        throw EDbError(QStringLiteral("取号数量[%1]无效.").arg(count));
    qint64 value = 0;
    db.InTransaction([&] {
        const QVariantList key = {table, column};
        if (db.Run(QStringLiteral("SELECT 1 FROM %1 WHERE ObjectName = ? AND ColName = ?").arg(counterTable),
                   key)
                .IsEmpty()) {
            const qint64 start = startAfterMaximum ? ColumnMaximum(db, table, column) : 0;
            db.Run(QStringLiteral("INSERT INTO %1(ObjectName, ColName, Value) VALUES(?, ?, ?) "
                                  "ON CONFLICT (ObjectName, ColName) DO NOTHING")
                       .arg(counterTable),
                   {table, column, start});
        }
        const RowSet rows = db.Run(QStringLiteral("UPDATE %1 SET Value = Value + ? WHERE ObjectName = ? AND "
                                                  "ColName = ? RETURNING Value")
                                       .arg(counterTable),
                                   {count, table, column});
        value = rows.Value(0, 0).toLongLong() - count + 1;
    });
    return value;
}

} // namespace

qint64 ColumnMaximum(Connection& db, const QString& table, const QString& column) {
    if (!sqltext::IsPlainIdentifier(table) || !sqltext::IsPlainIdentifier(column) ||
        !HasColumn(db, table, column))
        return 0;
    const RowSet rows = db.Run(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table));
    return rows.IsEmpty() ? 0 : rows.Value(0, 0).toLongLong();
}

// Identifiers drawn inside a save on PostgreSQL are drawn on the connection's autonomous one: the
// counter's row is locked for the draw alone, not until the save commits, so that the cashiers
// collecting deposits do not wait for each other's saves. An identifier needs no more than to be
// new; a save that fails leaves its one unused. Running numbers are drawn inside the save, and a
// failed save gives its number back, unless the caller asks them drawn on their own.
namespace {
Connection& IdentifierConnection(Connection& db) {
    if (db.GetBackend() == Backend::PostgreSQL && db.TransactionDepth() > 0)
        if (Connection* own = db.Autonomous())
            return *own;
    return db;
}
} // namespace

qint64 DrawIdentifier(Connection& db, const QString& table, const QString& column) {
    return DrawIdentifiers(db, table, column, 1);
}

qint64 DrawIdentifiers(Connection& db, const QString& table, const QString& column, int count) {
    return Draw(IdentifierConnection(db), QStringLiteral("Core_IDs"), table, column, count, true);
}

qint64 DrawNumbers(Connection& db, const QString& table, const QString& column, int count, bool onTheirOwn) {
    return Draw(onTheirOwn ? IdentifierConnection(db) : db, QStringLiteral("Core_Numbers"), table, column,
                count, false);
}

} // namespace qndb
