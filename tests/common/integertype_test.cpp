/*
 * Checks qn's integer classification over a table of QVariants. IntegerSignOf must give each
 * whole-number metatype its sign, and IsInteger must agree with that sign. IsWideInteger must hold
 * for the 64-bit cases. Booleans, doubles, strings, dates, Money and an empty variant count as no
 * integer.
 */
#include "common/integertype.h"
#include "common/money.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using qn::IntegerSign;

TEST(IntegerType, EveryWholeNumberTypeAndItsSign) {
    struct Case {
        QVariant value;
        IntegerSign sign;
        // For long and ulong the expected width follows sizeof(long), because long is 64 bits on
        // some platforms and 32 on others.
        bool wide;
    } cases[] = {
        {QVariant::fromValue<short>(-1), IntegerSign::Signed, false},
        {QVariant::fromValue<int>(-1), IntegerSign::Signed, false},
        {QVariant::fromValue<long>(-1), IntegerSign::Signed, sizeof(long) > 4},
        {QVariant::fromValue<qlonglong>(-1), IntegerSign::Signed, true},
        {QVariant::fromValue<signed char>(-1), IntegerSign::Signed, false},
        {QVariant::fromValue<ushort>(1), IntegerSign::Unsigned, false},
        {QVariant::fromValue<uint>(1), IntegerSign::Unsigned, false},
        {QVariant::fromValue<ulong>(1), IntegerSign::Unsigned, sizeof(long) > 4},
        {QVariant::fromValue<qulonglong>(1), IntegerSign::Unsigned, true},
        {QVariant::fromValue<uchar>(1), IntegerSign::Unsigned, false},
        {QVariant(true), IntegerSign::None, false},
        {QVariant(1.5), IntegerSign::None, false},
        {QVariant(QStringLiteral("1")), IntegerSign::None, false},
        {QVariant(QDate(2024, 1, 1)), IntegerSign::None, false},
        {QVariant::fromValue(qn::Money::FromInteger(1)), IntegerSign::None, false},
        {QVariant(), IntegerSign::None, false},
    };
    for (const Case& c : cases) {
        // The metatype name tags each failure with the case that produced it.
        SCOPED_TRACE(c.value.metaType().name());
        EXPECT_EQ(qn::IntegerSignOf(c.value.metaType()), c.sign);
        // IsInteger takes the variant rather than its metatype, so this also checks that it agrees
        // with IntegerSignOf.
        EXPECT_EQ(qn::IsInteger(c.value), c.sign != IntegerSign::None);
        EXPECT_EQ(qn::IsWideInteger(c.value.metaType()), c.wide);
    }
    // IsFloatType is checked on these two metatypes only.
    EXPECT_TRUE(qn::IsFloatType(QMetaType::fromType<float>()));
    EXPECT_FALSE(qn::IsFloatType(QMetaType::fromType<int>()));
}

} // namespace
