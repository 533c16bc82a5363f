#pragma once
// The rows a statement answered, held in memory. Column names are looked up ignoring case.

#include "database/engine/fieldtype.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace qndb {

struct Column {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0; // characters of a text column when the backend says, else 0
};

class RowSet {
public:
    QList<Column> columns;
    QList<QVariantList> rows;

    bool IsEmpty() const { return rows.isEmpty(); }
    int RowCount() const { return int(rows.size()); }
    int ColumnCount() const { return int(columns.size()); }
    // -1 when there is no such column.
    int IndexOf(const QString& name) const;
    QStringList Names() const;
    // Raises EDbError "字段名称 X 不存在." for an unknown column or a row out of range.
    QVariant Value(int row, const QString& column) const;
    QVariant Value(int row, int column) const;
};

} // namespace qndb
