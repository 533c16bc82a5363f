// The rules of contract units: the masked rows and their refusals, the code's prefix, the dates,
// and where a new class goes in the tree (the root level, -1, when there is no class yet).
#include "package/features/units/unitrules.h"

#include <gtest/gtest.h>

using namespace unitrules;

namespace {

TEST(UnitRulesTest, MaskedRowsRefuseMalformedText) {
    struct Case {
        const char* field;
        const char* text;
        const char* refusal; // empty: taken
    };
    const Case cases[] = {
        {"BAQ11", "310013", ""},
        {"BAQ11", "31001", "邮编[31001]格式有误,请检查."},
        {"BAQ11", "31001a", "邮编[31001a]格式有误,请检查."},
        {"BAQ08", "010-65012345", ""},
        {"BAQ08", "(010)65012345", ""},
        {"BAQ08", "(086)0571-87012345", ""},
        {"BAQ08", "65012345", ""},
        {"BAQ08", "010-0501234", "电话号码[010-0501234]格式有误,请检查."},
        {"BAQ16", "12345", "电话号码[12345]格式有误,请检查."},
        {"BAQ17", "13800000011", ""},
        {"BAQ17", "1380000001", "移动电话[1380000001]格式有误,请检查."},
        {"BAQ18", "li@hospital.cn", ""},
        {"BAQ18", "li@hospital", "电子邮箱[li@hospital]格式有误,请检查."},
        {"BAQ11", "", ""},
        {"BAQ03", "任何名称", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldRefusal(QString::fromLatin1(c.field), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.refusal))
            << c.field << " " << c.text;
}

TEST(UnitRulesTest, ACodeIsItsPrefixFollowedByLettersOrDigits) {
    EXPECT_TRUE(CodeFitsPrefix(QStringLiteral("DWQY01"), QStringLiteral("DWQY")));
    EXPECT_TRUE(CodeFitsPrefix(QStringLiteral("A1"), QString()));
    EXPECT_FALSE(CodeFitsPrefix(QStringLiteral("DWQY"), QStringLiteral("DWQY")));
    EXPECT_FALSE(CodeFitsPrefix(QStringLiteral("DWJG01"), QStringLiteral("DWQY")));
    EXPECT_FALSE(CodeFitsPrefix(QStringLiteral("DWQY-1"), QStringLiteral("DWQY")));
    // A prefix is taken as text, never as a pattern.
    EXPECT_FALSE(CodeFitsPrefix(QStringLiteral("AX1"), QStringLiteral("A.")));
    EXPECT_EQ(CodeMask(QStringLiteral("DW")), QStringLiteral("DW\\w+"));
    // A class code that is only its parent's code counts as not given.
    EXPECT_TRUE(CodeMissing(QStringLiteral(" DW "), QStringLiteral("DW")));
    EXPECT_TRUE(CodeMissing(QStringLiteral("  "), QString()));
    EXPECT_FALSE(CodeMissing(QStringLiteral("DW1"), QStringLiteral("DW")));
}

TEST(UnitRulesTest, TheValidityMayNotEndBeforeTheCreation) {
    const QDateTime created(QDate(2026, 12, 14), QTime(9, 30));
    EXPECT_FALSE(ValidityEndsTooEarly(created, EndOfValidity()));
    EXPECT_FALSE(ValidityEndsTooEarly(created, created));
    EXPECT_FALSE(ValidityEndsTooEarly(created, created.addMSecs(-1)));
    EXPECT_TRUE(ValidityEndsTooEarly(created, created.addMSecs(-2)));
    EXPECT_TRUE(ValidityEndsTooEarly(created, created.addDays(-1)));
    EXPECT_EQ(EndOfValidity().date(), QDate(9999, 12, 31));
}

// The first class of an empty tree is a root class (-1), never parent 0, which no class has.
TEST(UnitRulesTest, TheFirstClassOfAnEmptyTreeIsARootClass) {
    EXPECT_EQ(SiblingParent(false, 0), kRootParent);
    EXPECT_EQ(ChildParent(false, 0), kRootParent);
    EXPECT_EQ(SiblingParent(true, 7), 7);
    EXPECT_EQ(SiblingParent(true, kRootParent), kRootParent);
    EXPECT_EQ(ChildParent(true, 7), 7);
}

} // namespace
