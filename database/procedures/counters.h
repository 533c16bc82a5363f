#pragma once
// Counters kept in the database, one per table and column: record identifiers (Core_IDs, shared
// by the Core_NewID procedure and the host's NewId) and running numbers such as bill numbers
// (Core_Numbers, the host's NextNumber). Each draw is one atomic update, so workstations never
// get the same value; a new identifier counter starts after the highest value already in the
// column. On PostgreSQL an identifier drawn inside a transaction commits at once, on a connection
// of its own: the counter is not held until the save commits (a failed save leaves a gap).

#include "database/engine/connection.h"

namespace qndb {

// The next identifier for the table and column.
qint64 DrawIdentifier(Connection& db, const QString& table, const QString& column);
// Reserves count identifiers at once (bulk loads); answers the first of them.
qint64 DrawIdentifiers(Connection& db, const QString& table, const QString& column, int count);
// Reserves count running numbers for the table and column; answers the first of them. Inside a
// transaction the numbers are the transaction's and come back when it rolls back, unless
// onTheirOwn asks them drawn like identifiers (committed at once on PostgreSQL).
qint64 DrawNumbers(Connection& db, const QString& table, const QString& column, int count,
                   bool onTheirOwn = false);
// The highest value in a column, 0 when it has none or the table or column does not exist.
qint64 ColumnMaximum(Connection& db, const QString& table, const QString& column);

} // namespace qndb
