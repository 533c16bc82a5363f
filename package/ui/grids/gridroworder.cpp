/*
 * Orders a table's rows for a grid. Build stable-sorts row indexes by group value and then by sort
 * value. It then walks them once, opening a header entry whenever the group value changes and
 * counting the rows under it.
 */
#include "package/ui/grids/gridroworder.h"

#include "package/data/comparevalue.h"
#include "package/data/fieldvalue.h"
#include "package/data/memtable.h"

#include <algorithm>
#include <numeric>

int CompareGridValues(const QVariant& a, const QVariant& b) {
    const TCompareValue ka = TCompareValue::Of(a);
    const TCompareValue kb = TCompareValue::Of(b);
    if (ka.IsNull() || kb.IsNull())
        return ka.IsNull() == kb.IsNull() ? 0 : (ka.IsNull() ? -1 : 1);
    if (const std::optional<int> order = TCompareValue::Compare(ka, kb))
        return *order;
    // Values the typed comparison cannot order fall back to comparing their texts; callers use
    // only the sign.
    return qn::ValueText(a).compare(qn::ValueText(b));
}

QVector<TGridEntry> TGridRowOrder::Build(const TMemTable& table) const {
    QVector<int> rows(table.RowCount());
    std::iota(rows.begin(), rows.end(), 0);
    auto compare = [&](int a, int b) {
        if (GroupField >= 0) {
            const int group = CompareGridValues(table.RowValue(a, GroupField), table.RowValue(b, GroupField));
            if (group != 0)
                return group < 0;
        }
        // Without a sort field, rows in the same group compare as ties, and the stable sort keeps
        // them in table order.
        if (SortField < 0)
            return false;
        const int order = CompareGridValues(table.RowValue(a, SortField), table.RowValue(b, SortField));
        return SortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
    };
    std::stable_sort(rows.begin(), rows.end(), compare);
    QVector<TGridEntry> entries;
    entries.reserve(rows.size());
    int header = -1;
    QVariant current;
    for (int row : rows) {
        const QVariant value = GroupField >= 0 ? table.RowValue(row, GroupField) : QVariant();
        // For group values A, B, A in rows 0 to 2, the sorted rows are 0, 2, 1 and the entries are
        // header A (count 2), 0, 2, header B (count 1), 1.
        if (GroupField >= 0 && (header < 0 || CompareGridValues(value, current) != 0)) {
            current = value;
            TGridEntry group;
            group.GroupText = table.Field(GroupField).TextOf(value);
            entries.append(group);
            header = int(entries.size()) - 1;
        }
        if (header >= 0)
            ++entries[header].GroupCount;
        TGridEntry entry;
        entry.TableRow = row;
        entries.append(entry);
    }
    return entries;
}
