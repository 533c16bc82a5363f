/*
 * Checks qn::TParamText, which reads name=value lines. Names are trimmed and matched without
 * regard to case, and the first line of a repeated name wins. Values split at the first '=' only.
 * Int, Float and Text fall back to the given default when a value is missing or does not convert.
 */
#include "common/paramtext.h"

#include <gtest/gtest.h>

namespace {

using qn::TParamText;

TEST(ParamText, NamesAreTrimmedAndMatchedWithoutCaseTheFirstLineWinning) {
    // The text mixes \r\n, \n and \r line ends. The line with an empty name and the line without
    // '=' are left out, as Names shows.
    const TParamText params(QStringLiteral(" vaa01 =5\r\nVAA07=12\nVAA01=6\rNote= two words \r\n=9\r\nbare"));
    EXPECT_EQ(params.Int(QStringLiteral("VAA01")), 5);
    EXPECT_EQ(params.Int(QStringLiteral("vaa07")), 12);
    EXPECT_EQ(params.Value(QStringLiteral("NOTE")), QStringLiteral(" two words ")); // as written
    EXPECT_EQ(params.Text(QStringLiteral("Note")), QStringLiteral("two words"));
    EXPECT_FALSE(params.Has(QStringLiteral("bare")));
    EXPECT_EQ(params.Names(), (QStringList{"vaa01", "VAA07", "VAA01", "Note"}));
}

TEST(ParamText, ConversionsFallBackToTheDefault) {
    struct Case {
        const char* text;
        int asInt;
        double asFloat;
    } cases[] = {
        {"N=42", 42, 42},    {"N= -7 ", -7, -7},  {"N=3.25", -1, 3.25}, {"N=", -1, -1},
        {"N=1e400", -1, -1}, {"N=12abc", -1, -1}, {"M=1", -1, -1},      {"N=0x1F", -1, -1},
    };
    for (const Case& c : cases) {
        const TParamText params(QString::fromLatin1(c.text));
        SCOPED_TRACE(c.text);
        // Int rejects "3.25", "0x1F" and trailing letters, while Float also reads "3.25". "1e400"
        // overflows a double and falls back for both.
        EXPECT_EQ(params.Int(QStringLiteral("N"), -1), c.asInt);
        EXPECT_DOUBLE_EQ(params.Float(QStringLiteral("N"), -1), c.asFloat);
    }
    // For Text a value of only spaces is trimmed to nothing and counts as missing.
    EXPECT_EQ(TParamText(QStringLiteral("N=  ")).Text(QStringLiteral("N"), QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST(ParamText, ValuesMayHoldEqualSigns) {
    const TParamText params = TParamText::FromLines({QStringLiteral("Filter=A=1 and B=2")});
    EXPECT_EQ(params.Text(QStringLiteral("Filter")), QStringLiteral("A=1 and B=2"));
}

} // namespace
