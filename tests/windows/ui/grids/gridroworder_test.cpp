// The order of a data grid's lines: sorting, grouping with header lines, and row colour rules.
#include "package/ui/grids/gridroworder.h"

#include "package/data/memtable.h"
#include "package/ui/grids/rowcolorrules.h"

#include <gtest/gtest.h>

namespace {

class GridRowOrderTest : public testing::Test {
protected:
    // Row 4 has no WARD and row 5 has no AGE, so null handling shows up both in sorting and in
    // grouping.
    void SetUp() override {
        table.LoadFrom({{"ID", ftInteger}, {"WARD", ftString, 8}, {"AGE", ftInteger}},
                       {{1, QStringLiteral("内科"), 30},
                        {2, QStringLiteral("外科"), 20},
                        {3, QStringLiteral("内科"), 50},
                        {4, QVariant(), 40},
                        {5, QStringLiteral("外科"), QVariant()}});
    }
    // Lines as "g:text/count" for group headers and the ID for rows.
    QStringList Lines(int group, int sort, Qt::SortOrder order) {
        // An index of -1 means no grouping or no sorting. Build returns entries that are either
        // group headers, with text and count, or an index into the table.
        TGridRowOrder o{group, sort, order};
        QStringList lines;
        for (const TGridEntry& e : o.Build(table))
            lines.append(e.IsGroup() ? QStringLiteral("g:%1/%2").arg(e.GroupText).arg(e.GroupCount)
                                     : table.RowValue(e.TableRow, 0).toString());
        return lines;
    }
    TMemTable table;
};

TEST_F(GridRowOrderTest, SortsAndGroups) {
    struct Case {
        const char* name;
        int group, sort;
        Qt::SortOrder order;
        QStringList expected;
    };
    // A null age comes first in ascending order and last in descending order. Grouping by WARD
    // puts the null ward first as an empty header with count 1. Groups stay in the same order when
    // the sort is descending; only the rows inside each group follow it, so the rows with IDs 3
    // (age 50) and 1 (age 30) swap, and ID 5 (no age) stays last.
    const QList<Case> cases = {
        {"TableOrder", -1, -1, Qt::AscendingOrder, {"1", "2", "3", "4", "5"}},
        {"AgeAscendingNullFirst", -1, 2, Qt::AscendingOrder, {"5", "2", "1", "4", "3"}},
        {"AgeDescending", -1, 2, Qt::DescendingOrder, {"3", "4", "1", "2", "5"}},
        {"ByWard", 1, -1, Qt::AscendingOrder, {"g:/1", "4", "g:内科/2", "1", "3", "g:外科/2", "2", "5"}},
        {"ByWardAgeDescending",
         1,
         2,
         Qt::DescendingOrder,
         {"g:/1", "4", "g:内科/2", "3", "1", "g:外科/2", "2", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.group, c.sort, c.order), c.expected);
    }
}

TEST(RowColorRules, TheFirstRuleThatHoldsColoursTheRow) {
    TMemTable table;
    table.LoadFrom({{"VAE44", ftSmallint}, {"VAA61", ftInteger}}, {{1, 0}, {3, 1}, {5, 1}, {QVariant(), 0}});
    // Row 1 matches both rules but takes only the first rule's yellow background. Row 2 matches
    // only the second rule and gets red text. Row 3 has a null VAE44 and row 0 has 0 in VAA61, so
    // neither matches, and StyleOf gives an empty optional for both.
    TRowColorRules rules;
    rules.AddFieldEquals(QStringLiteral("VAE44"), 3, {QColor(Qt::yellow), QColor()});
    rules.Add({[](const TMemTable& t, int row) { return t.RowValue(row, 1).toInt() == 1; },
               {QColor(), QColor(Qt::red)}});
    EXPECT_FALSE(rules.StyleOf(table, 0).has_value());
    EXPECT_EQ(rules.StyleOf(table, 1)->Background, QColor(Qt::yellow));
    EXPECT_EQ(rules.StyleOf(table, 2)->Text, QColor(Qt::red));
    EXPECT_FALSE(rules.StyleOf(table, 3).has_value());
}

} // namespace
