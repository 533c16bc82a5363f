#pragma once
// The save of a contract unit or class row: its procedure takes the record's identifier in and
// out (-1 for a new record, which the procedure numbers) and the values bound by the record; the
// row takes the identifier answered. Raises with the database's reason, the row unchanged then.

#include "database/engine/dbparam.h"
#include "package/data/memtable.h"

#include <functional>

void SaveUnitRow(TMemTable& row, const QString& key, const QString& sql, bool appending,
                 const std::function<void(qndb::Params&)>& bind);
