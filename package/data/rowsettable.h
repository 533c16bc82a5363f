#pragma once
// Query results as in-memory tables: a column's kind from what the database answered.

#include "database/engine/rowset.h"
#include "package/data/fielddef.h"

TFieldType TableTypeOf(qndb::FieldType type);
TFieldDefs FieldDefsOf(const qndb::RowSet& rows);
