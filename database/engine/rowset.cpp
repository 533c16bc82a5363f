/*
 * Reads cells of an in-memory row set by row number and by column position or name. Any lookup
 * outside the set raises EDbError.
 */
#include "database/engine/rowset.h"

#include "database/engine/dberror.h"

namespace qndb {

int RowSet::IndexOf(const QString& name) const {
    // When two columns share a name ignoring case, the first one wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList RowSet::Names() const {
    QStringList names;
    for (const Column& c : columns)
        names.append(c.name);
    return names;
}

QVariant RowSet::Value(int row, const QString& column) const {
    const int index = IndexOf(column);
    if (index < 0)
        throw EDbError(QStringLiteral("字段名称 %1 不存在.").arg(column));
    return Value(row, index);
}

QVariant RowSet::Value(int row, int column) const {
    // Both the row and the column are checked against the set's bounds, and the message gives both
    // numbers.
    if (row < 0 || row >= rows.size() || column < 0 || column >= columns.size())
        throw EDbError(QStringLiteral("记录[%1]或字段[%2]超出范围.").arg(row).arg(column));
    return rows[row][column];
}

} // namespace qndb
