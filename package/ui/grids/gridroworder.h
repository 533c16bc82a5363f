#pragma once
// The order in which a data grid shows a table's rows, without widgets: sorted by one field when
// the user sorted, and grouped by one field when the grid is grouped. A grouped grid shows a header
// line before each group (groups in ascending order of their value, nulls first), then the group's
// rows; within a group, and in an ungrouped grid, rows follow the sort field, ties and unsorted
// rows keeping the table's order.

#include <QString>
#include <QVector>
#include <Qt>

class TMemTable;

struct TGridEntry {
    int TableRow = -1; // the table's visible row; -1 for a group header
    // Group headers: the group value as the grid shows it, and the rows in the group.
    QString GroupText;
    int GroupCount = 0;
    bool IsGroup() const { return TableRow < 0; }
};

struct TGridRowOrder {
    int GroupField = -1; // table field index, -1 ungrouped
    int SortField = -1;  // table field index, -1 in the table's order
    Qt::SortOrder SortOrder = Qt::AscendingOrder;

    QVector<TGridEntry> Build(const TMemTable& table) const;
};

// Orders two values: nulls first, numbers and moments by value, texts as texts.
int CompareGridValues(const QVariant& a, const QVariant& b);
