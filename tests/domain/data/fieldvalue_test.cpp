// Field values: what each field type keeps, how text and numbers convert into it, and the texts
// read back for AsString and for grids.
#include "package/data/fieldvalue.h"

#include "package/core/qnerror.h"

#include <gtest/gtest.h>

namespace {

// Tests the qn functions that turn input into a stored field value and back into text.
// ToFieldValue converts a QVariant into the kind a TFieldType keeps, and throws EConvertError
// naming the field when it cannot. ValueText gives the AsString reading of a stored value, and
// DisplayText gives the grid reading for a field type. The tables fix rounding, the accepted date
// forms, range limits and what becomes null. Each converted value must match in its meta type as
// well as its value. The Money helper here wraps ten-thousandth units in a QVariant.
QVariant Money(qint64 units) {
    return QVariant::fromValue(qn::Money::FromUnits(units));
}

struct ConvertCase {
    TFieldType type;
    QVariant input;
    QVariant expected;
};

TEST(FieldValue, ConvertsInputToTheKindTheTypeKeeps) {
    const QDateTime moment(QDate(2018, 11, 7), QTime(10, 30));
    // Rounding goes half away from zero: 2.5 becomes 3, -2.5 becomes -3, and 0.00005 becomes one
    // unit. The double 2.675 lands on exactly 26750 units. Dates accept unpadded parts and
    // slashes, and a millisecond part after a point or a colon. Empty text, blank text for a
    // number, an invalid QVariant and an invalid date-time all become null. Blank text for a
    // string field is kept as given.
    const ConvertCase cases[] = {
        {ftCurrency, "12.5", Money(125000)},
        {ftCurrency, " 0.0001 ", Money(1)},
        {ftCurrency, 2.675, Money(26750)},
        {ftCurrency, 0.00005, Money(1)},
        {ftCurrency, 12, Money(120000)},
        {ftBCD, Money(7), Money(7)},
        {ftInteger, " 42 ", 42},
        {ftInteger, 2.5, 3},
        {ftInteger, -2.5, -3},
        {ftSmallint, Money(125000), 13},
        {ftWord, true, 1},
        {ftLargeint, "9000000000", qint64(9000000000)},
        {ftFloat, "1.25", 1.25},
        {ftFloat, Money(5000), 0.5},
        {ftBoolean, QStringLiteral("是"), true},
        {ftBoolean, "F", false},
        {ftBoolean, 2, true},
        {ftDate, "2018-3-7", QDate(2018, 3, 7)},
        {ftDate, moment, moment.date()},
        {ftDateTime, "2018-11-07 10:30:00", moment},
        {ftDateTime, "2018/11/07 10:30", moment},
        {ftDateTime, "2018-11-07T10:30:00.25", moment.addMSecs(250)},
        {ftDateTime, "2018-11-07 10:30:00:250", moment.addMSecs(250)},
        {ftDateTime, QDate(2018, 11, 7), QDateTime(QDate(2018, 11, 7), QTime(0, 0))},
        {ftTime, "08:05", QTime(8, 5)},
        {ftString, 12, "12"},
        {ftString, Money(125000), "12.5"},
        {ftString, "  ", "  "},
        {ftBlob, "ab", QByteArray("ab")},
        {ftString, "", QVariant()},
        {ftInteger, "  ", QVariant()},
        {ftCurrency, QVariant(), QVariant()},
        {ftDateTime, QDateTime(), QVariant()},
    };
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " input " << c.input.toString().toStdString());
        // The field name passed here appears only in error messages, and none of these cases
        // raises one.
        const QVariant value = qn::ToFieldValue(c.type, c.input, "F");
        // The meta type is compared separately because QVariant equality converts between numeric
        // kinds, so an int would otherwise pass where a double is expected.
        EXPECT_EQ(value.metaType(), c.expected.metaType());
        EXPECT_EQ(value, c.expected);
    }
}

struct RefusedCase {
    TFieldType type;
    QVariant input;
    QString message;
};

TEST(FieldValue, RefusesWhatDoesNotConvertNamingTheField) {
    // Parse failures quote the input and range failures do not. Out-of-range doubles print in
    // their shortest form, 3e10 as 30000000000 and 1e300 as 1e+300. A plain number given for a
    // date-time is refused.
    const RefusedCase cases[] = {
        {ftCurrency, QStringLiteral("12.5元"), QStringLiteral("'12.5元' 不是字段 VBL13 的有效金额.")},
        {ftInteger, "1.5", QStringLiteral("'1.5' 不是字段 VBL13 的有效整数.")},
        {ftFloat, "abc", QStringLiteral("'abc' 不是字段 VBL13 的有效数值.")},
        {ftBoolean, "maybe", QStringLiteral("'maybe' 不是字段 VBL13 的有效逻辑值.")},
        {ftDate, "2018-13-01", QStringLiteral("'2018-13-01' 不是字段 VBL13 的有效日期.")},
        {ftDate, "2018-02-30", QStringLiteral("'2018-02-30' 不是字段 VBL13 的有效日期.")},
        {ftDateTime, "2018-11-07 25:00", QStringLiteral("'2018-11-07 25:00' 不是字段 VBL13 的有效日期时间.")},
        {ftTime, "8:5:", QStringLiteral("'8:5:' 不是字段 VBL13 的有效时间.")},
        {ftDateTime, 5, QStringLiteral("'5' 不是字段 VBL13 的有效日期时间.")},
        {ftSmallint, 40000, QStringLiteral("40000 超出字段 VBL13 的取值范围.")},
        {ftWord, -1, QStringLiteral("-1 超出字段 VBL13 的取值范围.")},
        {ftInteger, 3e10, QStringLiteral("30000000000 超出字段 VBL13 的取值范围.")},
        {ftCurrency, 1e300, QStringLiteral("1e+300 超出字段 VBL13 的取值范围.")},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            qn::ToFieldValue(c.type, c.input, "VBL13");
            // Reaching this line means nothing was thrown for input that must be refused.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

struct TextCase {
    TFieldType type;
    QVariant value;
    QString text;
    QString display;
};

TEST(FieldValue, TextsForReadingAndForGrids) {
    // AsString drops trailing zeros from money, while the grid text shows at least two decimals
    // and keeps the third and fourth when present: 12 becomes 12.00, and 0.125 stays 0.125.
    // Date-time text drops the milliseconds. A blob reads as its bytes but shows only a
    // placeholder in grids.
    const TextCase cases[] = {
        {ftCurrency, Money(125000), "12.5", "12.50"},
        {ftCurrency, Money(120000), "12", "12.00"},
        {ftCurrency, Money(1250), "0.125", "0.125"},
        {ftCurrency, Money(-30001), "-3.0001", "-3.0001"},
        {ftDateTime, QDateTime(QDate(2018, 11, 7), QTime(10, 30, 0, 250)), "2018-11-07 10:30:00",
         "2018-11-07 10:30:00"},
        {ftDate, QDate(2018, 11, 7), "2018-11-07", "2018-11-07"},
        {ftTime, QTime(8, 5), "08:05:00", "08:05:00"},
        {ftBoolean, true, "True", "True"},
        {ftFloat, 0.1, "0.1", "0.1"},
        {ftBlob, QByteArray("ab"), "ab", "(BLOB)"},
        {ftString, QVariant(), "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(qn::ValueText(c.value), c.text);
        EXPECT_EQ(qn::DisplayText(c.type, c.value), c.display);
    }
}

} // namespace
