// Footer totals: exact sums and averages, extremes, counts, and their formats.
#include "package/ui/grids/footersummary.h"

#include "package/data/memtable.h"

#include <gtest/gtest.h>

namespace {

// Wraps an amount given as text in a QVariant of Money; the text must parse, as the result is
// dereferenced directly.
QVariant Yuan(const char* text) {
    return QVariant::fromValue(*qn::Money::Parse(QString::fromUtf8(text)));
}

class FooterSummaryTest : public testing::Test {
protected:
    void SetUp() override {
        // Each column has one null: N averages 7 / 3, M sums to 0.3001 and averages 0.3001 / 3, F
        // sums to 1.75; Count still gives 4, so it counts rows rather than non-null values.
        table.LoadFrom(
            {{"N", ftInteger}, {"M", ftCurrency}, {"F", ftFloat}, {"D", ftDate}, {"T", ftString, 8}},
            {{1, Yuan("0.1"), 0.5, QDate(2024, 3, 1), QStringLiteral("b")},
             {2, Yuan("0.2"), 0.25, QVariant(), QStringLiteral("a")},
             {QVariant(), Yuan("0.0001"), QVariant(), QDate(2023, 1, 9), QVariant()},
             {4, QVariant(), 1.0, QDate(2024, 12, 31), QStringLiteral("c")}});
    }
    // Computes the total of one field, by its index, over the table's rows, then applies the
    // format.
    QString Total(const char* field, TFooterKind kind, const QString& format) {
        return FormatFooter(format, ComputeFooter(table, table.FieldIndex(field), kind));
    }
    TMemTable table;
};

struct TotalCase {
    const char* field;
    TFooterKind kind;
    const char* format;
    const char* expected;
};

TEST_F(FooterSummaryTest, TotalsAreExactAndFormatted) {
    // 0.###### keeps at most six decimals and drops trailing zeros; 0.00 fixes two, so 0.3001
    // shows 0.30; text around the pattern is kept, a 0 in a count's format becomes the count, a
    // format with no 0 shows as is, and dates ignore the number format.
    const QList<TotalCase> cases = {
        {"N", TFooterKind::Sum, "0.######", "7"},
        {"N", TFooterKind::Average, "0.######", "2.333333"},
        {"N", TFooterKind::Average, "平均值(0.######)", "平均值(2.333333)"},
        {"N", TFooterKind::Max, "最大值(0.######)", "最大值(4)"},
        {"N", TFooterKind::Min, "0.######", "1"},
        {"M", TFooterKind::Sum, "合计(0.######)", "合计(0.3001)"},
        {"M", TFooterKind::Sum, "0.00", "0.30"},
        {"M", TFooterKind::Average, "0.######", "0.100033"},
        {"M", TFooterKind::Max, "0.######", "0.2"},
        {"F", TFooterKind::Sum, "0.######", "1.75"},
        {"D", TFooterKind::Max, "0.######", "2024-12-31"},
        {"D", TFooterKind::Min, "0.######", "2023-01-09"},
        {"T", TFooterKind::Count, "共(0)条", "共(4)条"},
        {"N", TFooterKind::Count, "0位", "4位"},
        {"N", TFooterKind::Count, "共有病人:", "共有病人:"},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.format);
        EXPECT_EQ(Total(c.field, c.kind, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}

TEST_F(FooterSummaryTest, AmountsAddUpWithoutBinaryRounding) {
    TMemTable many;
    QList<QVariantList> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({Yuan("0.1")});
    many.LoadFrom({{"M", ftCurrency}}, rows);
    // The sum stays a ratio, 1000 × 1000 ten-thousandths over 10000, which formats as exactly 100.
    const auto sum = ComputeFooter(many, 0, TFooterKind::Sum).value<TFooterRatio>();
    EXPECT_EQ(sum.Numerator, 1000000);
    EXPECT_EQ(sum.Denominator, 10000);
    EXPECT_EQ(FormatFooter(QStringLiteral("0.######"), ComputeFooter(many, 0, TFooterKind::Sum)),
              QStringLiteral("100"));
}

TEST_F(FooterSummaryTest, NothingToAverageGivesNoText) {
    // The filter leaves no rows: the average has nothing to divide by and gives empty text, while
    // the sum is 0 and the count 0.
    table.SetFilter(QStringLiteral("N > 100"));
    table.SetFiltered(true);
    EXPECT_EQ(Total("N", TFooterKind::Average, QStringLiteral("0.######")), QString());
    EXPECT_EQ(Total("N", TFooterKind::Sum, QStringLiteral("0.######")), QStringLiteral("0"));
    EXPECT_EQ(Total("N", TFooterKind::Count, QStringLiteral("共(0)条")), QStringLiteral("共(0)条"));
}

TEST(FooterRules, KindsNeedTheirColumnTypes) {
    struct Case {
        TFieldType type;
        TFooterKind kind;
        bool allowed;
    };
    // Sum refuses string, date-time and boolean columns and takes a word column; Max takes
    // date-times but not strings; Count takes a string column.
    const QList<Case> cases = {
        {ftString, TFooterKind::Sum, false},   {ftString, TFooterKind::Count, true},
        {ftString, TFooterKind::Max, false},   {ftCurrency, TFooterKind::Average, true},
        {ftWord, TFooterKind::Sum, true},      {ftDateTime, TFooterKind::Max, true},
        {ftDateTime, TFooterKind::Sum, false}, {ftBoolean, TFooterKind::Sum, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FooterAllowed(c.type, c.kind), c.allowed) << int(c.type) << " " << int(c.kind);
}

TEST(FooterRules, QuotientsRoundHalfAwayFromZero) {
    // 1/128 = 0.0078125 rounds to 0.007813 and the negative mirrors it; 5/2 = 2.5 rounds to 3.
    EXPECT_EQ(DecimalQuotient(1, 128, 6), QStringLiteral("0.007813"));
    EXPECT_EQ(DecimalQuotient(-1, 128, 6), QStringLiteral("-0.007813"));
    EXPECT_EQ(DecimalQuotient(5, 2, 0), QStringLiteral("3"));
    // The fourth argument keeps at least that many decimals: 1/2 at four decimals trims to 0.50,
    // and 0.25 stays.
    EXPECT_EQ(DecimalQuotient(1, 4, 2, 2), QStringLiteral("0.25"));
    EXPECT_EQ(DecimalQuotient(1, 2, 4, 2), QStringLiteral("0.50"));
    // -0.00000001 rounds to zero at six decimals and shows as 0 without a sign.
    EXPECT_EQ(DecimalQuotient(-1, 100000000, 6), QStringLiteral("0"));
}

} // namespace
