// The rules of a stay's credit values: typed amounts, the coefficient's expected credit limit and
// the change test, in exact money.
#include "package/features/credit/creditrules.h"

#include <gtest/gtest.h>

namespace {

qn::Money M(const char* text) {
    return *qn::Money::Parse(QString::fromLatin1(text));
}

TEST(CreditRules, TypedAmountsAreNumbersAndLimitsAreNotNegative) {
    struct Case {
        const char* text;
        bool mayBeNegative;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"", false, ""},
        {"1500", false, ""},
        {"1500.25", false, ""},
        {"0", false, ""},
        {"-200", true, ""},
        {"-200", false, "信用额度不能小于0."},
        {"12a", false, "信用额度[12a]不是有效的金额."},
        {"1e3", true, "信用额度[1e3]不是有效的金额."},
        {".5", false, "信用额度[.5]不是有效的金额."},
        {"1,000", false, "信用额度[1,000]不是有效的金额."},
        {"99999999999999999999", false, "信用额度[99999999999999999999]不是有效的金额."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CreditAmountRefusal(QString::fromLatin1(c.text), QStringLiteral("信用额度"), c.mayBeNegative),
            QString::fromUtf8(c.refusal))
            << c.text;
    EXPECT_EQ(CreditAmount(QString()), qn::Money());
    EXPECT_EQ(CreditAmount(QStringLiteral("0.0001")), qn::Money::FromUnits(1));
}

TEST(CreditRules, TheCoefficientTimesTheDepositsIsExact) {
    EXPECT_EQ(TimesCoefficient(M("1000"), M("1.5")), M("1500"));
    EXPECT_EQ(TimesCoefficient(M("0.1"), M("3")), M("0.3")); // 0.30000000000000004 in a double
    EXPECT_EQ(TimesCoefficient(M("333.3333"), M("0.5")), M("166.6667"));
    EXPECT_EQ(TimesCoefficient(M("-10"), M("0.3333")), M("-3.333"));
    EXPECT_EQ(TimesCoefficient(M("9999999999.9999"), M("2")), M("19999999999.9998"));
}

// The question is asked only where the category expects coefficient × deposits, and only when
// the new credit limit is another amount; "1500.00" and "1500" are the same amount.
TEST(CreditRules, TheCoefficientQuestion) {
    struct Case {
        int bdp07;
        const char* deposits;
        const char* coefficient;
        const char* credit;
        bool asks;
    };
    const Case cases[] = {
        {1, "1000", "1.5", "1500", false}, {1, "1000", "1.5", "1500.00", false},
        {1, "1000", "1.5", "1400", true},  {1, "1000", "1.5", "0", true},
        {0, "1000", "1.5", "1400", false}, {2, "1000", "1.5", "1400", false},
        {1, "0", "1", "0", false},         {1, "0.1", "3", "0.3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreditAsksCoefficient(c.bdp07, M(c.deposits), M(c.coefficient), M(c.credit)), c.asks)
            << c.bdp07 << ' ' << c.deposits << ' ' << c.coefficient << ' ' << c.credit;
}

// What counts as a change: each value moving alone, the guarantee amount included; a guarantor
// differing only in blanks and nothing moved are none.
TEST(CreditRules, TheChangeTest) {
    const TCreditValues before{M("300"), M("1000"), QStringLiteral("陈伟"), M("8000"), M("500")};
    struct Case {
        const char* what;
        TCreditValues after;
        bool changed;
    };
    const Case cases[] = {
        {"nothing", before, false},
        {"alarm", {M("301"), M("1000"), QStringLiteral("陈伟"), M("8000"), M("500")}, true},
        {"credit", {M("300"), M("1000.0001"), QStringLiteral("陈伟"), M("8000"), M("500")}, true},
        {"guarantor", {M("300"), M("1000"), QStringLiteral("杨静"), M("8000"), M("500")}, true},
        {"guarantor cleared", {M("300"), M("1000"), QString(), M("8000"), M("500")}, true},
        {"blanks", {M("300"), M("1000"), QStringLiteral(" 陈伟 "), M("8000"), M("500")}, false},
        {"limit", {M("300"), M("1000"), QStringLiteral("陈伟"), M("0"), M("500")}, true},
        {"guarantee alone", {M("300"), M("1000"), QStringLiteral("陈伟"), M("8000"), M("800")}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreditChanged(before, c.after), c.changed) << c.what;
}

} // namespace
