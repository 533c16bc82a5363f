// The guarantee input's refusals: a guarantor named, an amount that is a non-negative number
// unless the guarantee is without limit.
#include "package/features/guarantees/guaranteerules.h"

#include <gtest/gtest.h>

namespace {

TEST(GuaranteeRulesTest, TheAmountTyped) {
    const struct {
        const char* text;
        bool unlimited;
        bool refused;
    } cases[] = {{"5000", false, false}, {"0.5", false, false}, {"", false, true}, {"12a", false, true},
                 {"abc", false, true},   {"-1", false, true},   {"", true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(guaranteerules::AmountRefusal(QString::fromLatin1(c.text), c.unlimited).isEmpty(),
                  !c.refused)
            << c.text;
    EXPECT_EQ(guaranteerules::AmountRefusal(QStringLiteral("x"), false), QStringLiteral("请填写担保金额！"));
    EXPECT_EQ(guaranteerules::GuarantorRefusal(QStringLiteral("  ")), QStringLiteral("请填写担保人姓名！"));
    EXPECT_TRUE(guaranteerules::GuarantorRefusal(QStringLiteral("李强")).isEmpty());
    EXPECT_TRUE(guaranteerules::IsUnlimited(*qn::Money::Parse(QStringLiteral("999999999"))));
}

} // namespace
