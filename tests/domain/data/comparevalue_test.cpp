// How filters and Locate compare values: numbers exactly whatever their kind, texts read as numbers
// or moments when set against one, and nulls never.
#include "package/data/comparevalue.h"

#include "common/money.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Checks TCompareValue, which wraps a QVariant with Of and orders two wrapped values with Compare.
// Compare returns the sign of the order, or nullopt where the two values have no order. Numbers of
// any kind compare exactly, a text set against a number or a moment is read as one, and a null
// compares with nothing. Each case in OrdersValuesExactly is also asked the other way round, so
// every expected order must flip sign when reversed. NumberFromText is tested on its own as the
// plain-decimal reader.
struct CompareCase {
    const char* what;
    QVariant a;
    QVariant b;
    std::optional<int> order;
};

TEST(CompareValue, OrdersValuesExactly) {
    // FromUnits counts ten-thousandths, so 1250 units is 0.125, which the cases against 0.1250 and
    // 0.12500000000000001 depend on.
    const QVariant money = QVariant::fromValue(qn::Money::FromUnits(1250)); // 0.125
    const CompareCase cases[] = {
        {"64-bit integers beyond double precision", qint64(9007199254740993), qint64(9007199254740992), 1},
        {"money against decimal text", money, "0.1250", 0},
        {"money against a longer decimal", money, "0.12500000000000001", -1},
        {"integer against decimal text", 4, "3.5", 1},
        {"double against decimal text", 0.1, "0.1", 0},
        {"boolean as 0 and 1", true, 1, 0},
        {"number against a text that is no number", 5, "abc", -1},
        {"texts with case", "a", "B", 1},
        {"date-time against date text", QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "2024-01-02", 0},
        {"date against date-time", QDate(2024, 1, 2), QDateTime(QDate(2024, 1, 2), QTime(0, 0, 1)), -1},
        {"date-time against a number", QDateTime(QDate(2024, 1, 2), QTime(0, 0)), 5, std::nullopt},
        {"null", QVariant(), QVariant(), std::nullopt},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<int> order =
            TCompareValue::Compare(TCompareValue::Of(c.a), TCompareValue::Of(c.b));
        EXPECT_EQ(order, c.order);
        // Cases with no order skip the reverse check, since a nullopt has nothing to negate.
        if (order) // the same question asked the other way round
            EXPECT_EQ(TCompareValue::Compare(TCompareValue::Of(c.b), TCompareValue::Of(c.a)), -*order);
    }
}

TEST(CompareValue, ReadsPlainDecimalsOnly) {
    for (const char* text : {"12", "-4.50", "+.5", "007", "1234567890.123456789012"})
        EXPECT_TRUE(TCompareValue::NumberFromText(QString::fromUtf8(text))) << text;
    // Exponents, a second point, a lone sign or point, an empty text and full-width digits are all
    // expected to be refused.
    for (const char* text : {"", "-", ".", "1e5", "1.2.3", "12a", "１２"})
        EXPECT_FALSE(TCompareValue::NumberFromText(QString::fromUtf8(text))) << text;
    // AsText drops leading and trailing zeros, so -004.500 comes back as -4.5.
    EXPECT_EQ(TCompareValue::NumberFromText(u"-004.500")->AsText(), "-4.5");
}

} // namespace
