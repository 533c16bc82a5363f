// Filters as the windows write them, on a table: which rows stay visible, and how a bad filter is
// reported and refused.
#include "package/core/qnerror.h"
#include "tests/domain/data/sampletable.h"

#include <gtest/gtest.h>

namespace {

// Tests the filter language of TMemTable through SetFilter, on a table of thirteen columns and
// four rows. SetUp switches filtering on, so each SetFilter is parsed and applied at once. Cases
// cover comparisons that read text as numbers or moments, LIKE with wildcards, null tests, IN
// lists, NOT, bracketed names and operator precedence. Results are checked through the IDs of the
// shown rows and through RecordCount. A bad filter throws EQnError naming the filter and the
// character position, and the previous filter and its rows stay in force.
class FilterTest : public testing::Test {
protected:
    void SetUp() override {
        table.LoadFrom(
            {{"ID", ftInteger},
             {"VAA04", ftString},
             {"VAA05", ftString},
             {"ABBRP", ftString},
             {"ABBRW", ftString},
             {"VAE44", ftSmallint},
             {"BCK01C", ftInteger},
             {"BEC01", ftInteger},
             {"AMOUNT", ftCurrency},
             {"ADATE", ftDateTime},
             {"NOTE", ftString},
             {"RATE", ftFloat},
             {"NO", ftString}},
            {{1, "T001", QStringLiteral("张三"), "ZS", "XD", 1, 12, 5, "12.50", "2024-01-02 08:00:00",
              QVariant(), 0.1, "012"},
             {2, "A002", QStringLiteral("李四"), "LS", "ST", 3, 12, 6, "100", "2024-03-05 12:00:00", "it's",
              2.5, "12a"},
             {3, "B003", QStringLiteral("王t五"), "WTW", "GTG", 5, 7, 5, "0.0001", QVariant(), "x", 0, "7"},
             {4, "C004", QStringLiteral("赵六"), "ZL", "FU", 4, 13, QVariant(), "-3", "2024-01-02 00:00:00",
              "", 1, QVariant()}});
        // Filtering is on from here, so every later SetFilter takes effect immediately; a filter
        // set while filtering is off is stored unread.
        table.SetFiltered(true);
    }

    // A marker text is returned when the filter is accepted, so an acceptance shows up as a
    // mismatched message.
    QString FilterError(const QString& filter) {
        try {
            table.SetFilter(filter);
        } catch (const EQnError& e) {
            return e.Message();
        }
        return QStringLiteral("(accepted)");
    }

    TMemTable table;
};

struct FilterCase {
    QString filter;
    QList<int> shown;
};

TEST_F(FilterTest, ShowsTheRowsTheConditionHolds) {
    // LIKE ignores case: '%t%' keeps row 1 through T001 and row 2 through ST, and 't%' is refused
    // only by T001. Equality and ordering of text respect case, so 't001' matches nothing. The
    // empty NOTE of row 4 counts as null, and = null behaves like IS NULL. NO matches 12 through
    // the text 012, and 12a is no number. AND binds tighter than OR, so ID = 1 or (ID = 2 and
    // BCK01C = 7) leaves row 1. A null BEC01 fails NOT IN.
    const FilterCase cases[] = {
        {"BCK01C=12", {1, 2}},
        {" BEC01 <> 5", {2}},
        {"(VAA04 like '%t%' or VAA05 like '%t%' or ABBRP like '%t%' or ABBRW like '%t%') and VAE44 >= 1 "
         "and VAE44 <= 4",
         {1, 2}},
        {"AMOUNT = 12.5", {1}},
        {"AMOUNT >= '100.00'", {2}},
        {"AMOUNT < 0", {4}},
        {"AMOUNT = 0.0001", {3}},
        {"VAE44 > 3.5", {3, 4}},
        {"VAE44 = 4.0", {4}},
        {"RATE = 0.1", {1}},
        {"ADATE >= '2024-01-02' and ADATE < '2024-01-03'", {1, 4}},
        {"NOTE is null", {1, 4}},
        {"NOTE IS NOT NULL", {2, 3}},
        {"NOTE = null", {1, 4}},
        {"NOTE = 'it''s'", {2}},
        {QStringLiteral("vaa05 LIKE '王_五'"), {3}},
        {"VAA04 not like 't%'", {2, 3, 4}},
        {"not (BCK01C = 12)", {3, 4}},
        {"BEC01 in (5, 7)", {1, 3}},
        {"BEC01 not in (5)", {2}},
        {"VAA04 = 't001'", {}},
        {"[VAA04] like 'b%'", {3}},
        {"VAA04 > 'B'", {1, 3, 4}},
        {"ID = -1 or ID = +2", {2}},
        {"NO = 12", {1}},
        {"NO = 7", {3}},
        {"ID = 1 or ID = 2 and BCK01C = 7", {1}},
        {"", {1, 2, 3, 4}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        table.SetFilter(c.filter);
        // RecordCount must agree with the shown rows, so hidden rows are not counted.
        EXPECT_EQ(ShownKeys(table), c.shown);
        EXPECT_EQ(table.RecordCount(), c.shown.size());
    }
}

TEST_F(FilterTest, ABadFilterIsNamedInTheErrorAndLeavesTheOldOne) {
    table.SetFilter("BCK01C = 12");
    // Every refused filter below must leave this filter and its two rows in force.
    const FilterCase kept{"BCK01C = 12", {1, 2}};
    // Positions count characters from one, and a position one past the end marks a missing token:
    // the 10-character VAA05 like gives 11. The filter is echoed trimmed, so BCK01C = appears
    // without its trailing blank. Types are checked at set time: a text that is no number against
    // an integer field, and a number against a date-time field, are both refused.
    const std::pair<QString, QString> cases[] = {
        {"VAA05 like", QStringLiteral("过滤条件 [VAA05 like] 有误: 第 11 个字符处 LIKE 后应为字符串.")},
        {"XYZ = 1", QStringLiteral("过滤条件 [XYZ = 1] 有误: 字段名称 XYZ 不存在.")},
        {"BCK01C = 'abc'", QStringLiteral("过滤条件 [BCK01C = 'abc'] 有误: 'abc' 不能与字段 BCK01C 比较.")},
        {"ADATE = 5", QStringLiteral("过滤条件 [ADATE = 5] 有误: '5' 不能与字段 ADATE 比较.")},
        {"(BCK01C = 1", QStringLiteral("过滤条件 [(BCK01C = 1] 有误: 第 12 个字符处应为右括号.")},
        {"VAA05 = 'abc", QStringLiteral("过滤条件 [VAA05 = 'abc] 有误: 第 9 个字符开始的 ' 没有结束.")},
        {"BCK01C = 1 BEC01",
         QStringLiteral("过滤条件 [BCK01C = 1 BEC01] 有误: 第 12 个字符处有多余的内容 'BEC01'.")},
        {"BCK01C # 1", QStringLiteral("过滤条件 [BCK01C # 1] 有误: 第 8 个字符 '#' 无法识别.")},
        {"BCK01C", QStringLiteral("过滤条件 [BCK01C] 有误: 第 7 个字符处应为比较运算符.")},
        {"BCK01C = ", QStringLiteral("过滤条件 [BCK01C =] 有误: 第 10 个字符处应为字段名或常量.")},
    };
    for (const auto& [filter, message] : cases) {
        SCOPED_TRACE(filter.toStdString());
        EXPECT_EQ(FilterError(filter), message);
        EXPECT_EQ(table.Filter(), kept.filter);
        EXPECT_EQ(ShownKeys(table), kept.shown);
    }
}

TEST_F(FilterTest, SwitchingOnABadFilterRaisesAndStaysUnfiltered) {
    table.SetFiltered(false);
    table.SetFilter("NOPE = 1"); // not read while the filter is off
    // The stored text is first parsed when filtering is switched on; the throw leaves Filtered
    // false and all four rows shown.
    EXPECT_THROW(table.SetFiltered(true), EQnError);
    EXPECT_FALSE(table.Filtered());
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(FilterTest, TheCurrentRowStaysWhenTheFilterStillShowsIt) {
    table.SetRecNo(2);
    int scrolls = 0;
    table.AfterScroll = [&](TMemTable&) { ++scrolls; };
    table.SetFilter("BCK01C = 12");
    EXPECT_EQ(table.FieldByName("ID").AsInteger(), 2);
    // Row 2 is still shown and still second, so the cursor stays on it and no scroll handler runs.
    EXPECT_EQ(table.RecNo(), 2);
    EXPECT_EQ(scrolls, 0);
    table.SetFilter("ID <> 2");
    // Hiding the current row moves the cursor to the first shown row, ID 1, and AfterScroll runs
    // once.
    EXPECT_EQ(table.FieldByName("ID").AsInteger(), 1);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(FilterTest, APostedRowFollowsTheFilter) {
    table.SetFilter("VAE44 < 5");
    table.First();
    table.Edit();
    table.FieldByName("VAE44").SetAsInteger(9);
    table.Post();
    // Row 1 now fails the filter, so posting it hides it and the cursor lands on the next shown
    // row, ID 2.
    EXPECT_EQ(ShownKeys(table), QList<int>({2, 4}));
    EXPECT_EQ(table.FieldByName("ID").AsInteger(), 2);

    table.Append(); // shown while it is being typed, whatever the filter says
    table.FieldByName("ID").SetAsInteger(5);
    table.FieldByName("VAE44").SetAsInteger(7);
    EXPECT_EQ(ShownKeys(table), QList<int>({2, 4, 5}));
    table.Post();
    // Once posted, the new row is filtered like any other row; switching the filter off shows it
    // at the end.
    EXPECT_EQ(ShownKeys(table), QList<int>({2, 4}));
    table.SetFiltered(false);
    EXPECT_EQ(ShownKeys(table), QList<int>({1, 2, 3, 4, 5}));
}

TEST_F(FilterTest, AFilterSetWhileClosedAppliesWhenOpened) {
    table.Close();
    table.SetFilter("ID > 2");
    table.Open();
    table.AppendRows({{1}, {2}, {3}, {4}});
    // The filter set while the table was closed applies to rows added after Open, and the cursor
    // stands on the first shown row.
    EXPECT_EQ(ShownKeys(table), QList<int>({3, 4}));
    EXPECT_EQ(table.FieldByName("ID").AsInteger(), 3);
}

} // namespace
