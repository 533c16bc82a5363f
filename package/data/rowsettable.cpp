/*
 * Maps the column types a database row set reports to in-memory table field types. It also builds
 * field definitions from a row set: each column is mapped, integer columns are widened when their
 * data needs it, and unnamed columns are named by position.
 */
#include "package/data/rowsettable.h"

TFieldType TableTypeOf(qndb::FieldType type) {
    switch (type) {
    case qndb::FieldType::Integer:
        return ftInteger;
    case qndb::FieldType::Money:
        return ftCurrency;
    case qndb::FieldType::Float:
        return ftFloat;
    case qndb::FieldType::Text:
        return ftString;
    case qndb::FieldType::DateTime:
        return ftDateTime;
    case qndb::FieldType::Blob:
        return ftBlob;
    case qndb::FieldType::Boolean:
        return ftBoolean;
    case qndb::FieldType::Unknown:
        break;
    }
    // A column the backend could not type (an empty expression result) holds text.
    return ftString;
}

TFieldDefs FieldDefsOf(const qndb::RowSet& rows) {
    TFieldDefs defs;
    for (int i = 0; i < rows.ColumnCount(); ++i) {
        const qndb::Column& c = rows.columns[i];
        // An Integer column holding 3000000000 in any row becomes ftLargeint. The scan over the
        // rows stops at the first value beyond the int range.
        TFieldType type = TableTypeOf(c.type);
        // Whole numbers beyond 32 bits keep their width.
        if (type == ftInteger)
            for (const QVariantList& row : rows.rows)
                if (qAbs(row[i].toLongLong()) > std::numeric_limits<int>::max()) {
                    type = ftLargeint;
                    break;
                }
        // Columns are numbered from one, so an unnamed third column (i = 2) is named Column3. The
        // size is the one the backend reported.
        defs.append({c.name.isEmpty() ? QStringLiteral("Column%1").arg(i + 1) : c.name, type, c.size});
    }
    return defs;
}
