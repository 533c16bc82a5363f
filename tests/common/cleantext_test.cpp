// Text from outside made fit for the database: NULs and halves of surrogate pairs dropped, all
// else kept.
#include "common/cleantext.h"

#include <gtest/gtest.h>

namespace {

TEST(CleanText, DropsWhatIsNoCharacterAndKeepsTheRest) {
    const QChar high(0xD83D), low(0xDE00); // together: 😀
    struct Case {
        QString in, out;
    } cases[] = {
        {QStringLiteral("王小明"), QStringLiteral("王小明")},
        {QString(), QString()},
        {QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("ab")},
        {QString(high) + low, QString(high) + low},
        {QString(high), QString()},
        {QString(low) + QStringLiteral("x"), QStringLiteral("x")},
        {QStringLiteral("x") + high + QStringLiteral("y"), QStringLiteral("xy")},
        {QString(low) + high + low, QString(high) + low},
        {QStringLiteral("%1'\\t"), QStringLiteral("%1'\\t")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qn::WithoutInvalidCodeUnits(c.in), c.out) << c.in.toStdString();
}

} // namespace
