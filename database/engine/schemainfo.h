#pragma once
// What the database holds: tables and columns, asked of the backend's own catalogue.

#include "database/engine/connection.h"

namespace qndb {

bool HasTable(Connection& db, const QString& table);
bool HasColumn(Connection& db, const QString& table, const QString& column);

} // namespace qndb
