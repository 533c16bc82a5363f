// The package's shared small conversions: dates, hex text, "name=value" lists, versions, SQL quoting.
#include "package/core/helpers.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Helpers, DatesUseTheDatabaseLayout) {
    // The same moment feeds both the QDate and the QDateTime overloads of DateText, and both must
    // give "yyyy-MM-dd". DateTimeText adds zero-padded "HH:mm:ss", so 3:04:05 becomes 03:04:05.
    const QDateTime moment(QDate(2024, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(qn::DateText(moment.date()), u"2024-01-02"_s);
    EXPECT_EQ(qn::DateText(moment), u"2024-01-02"_s);
    EXPECT_EQ(qn::DateTimeText(moment), u"2024-01-02 03:04:05"_s);
    // An invalid QDate gives an empty string, not a placeholder date.
    EXPECT_EQ(qn::DateText(QDate()), QString());
}

// Each case holds the raw version text, the four integers ParseVersion should return, and the
// padded text FileVersionText should write.
struct VersionCase {
    QString raw;
    std::array<int, 4> parts;
    QString text;
};

// PrintTo lets gtest name a failing case by its raw version string.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << '"' << c.raw.toStdString() << '"';
}

class Version : public testing::TestWithParam<VersionCase> {};

TEST_P(Version, ParsesAndWritesFourFields) {
    // ParseVersion gets trimmed text, but FileVersionText gets the raw text, so FileVersionText
    // must cope with surrounding spaces itself, as in " 8.1.x.7.9 ".
    EXPECT_EQ(qn::ParseVersion(GetParam().raw.trimmed()), GetParam().parts);
    EXPECT_EQ(qn::FileVersionText(GetParam().raw), GetParam().text);
}

// Missing fields become 0 ("1.2" gives 1,2,0,0). A non-numeric field becomes 0 while its
// neighbours survive, and fields past the fourth are dropped ("8.1.x.7.9" gives 8,1,0,7). Each
// field is padded to at least four digits but never cut, so 12345 keeps all five.
INSTANTIATE_TEST_SUITE_P(Versions, Version,
                         testing::Values(VersionCase{"8.0.3.48", {8, 0, 3, 48}, "0008.0000.0003.0048"},
                                         VersionCase{"", {0, 0, 0, 0}, "0000.0000.0000.0000"},
                                         VersionCase{"1.2", {1, 2, 0, 0}, "0001.0002.0000.0000"},
                                         VersionCase{"a.b.c.d.e", {0, 0, 0, 0}, "0000.0000.0000.0000"},
                                         VersionCase{" 8.1.x.7.9 ", {8, 1, 0, 7}, "0008.0001.0000.0007"},
                                         VersionCase{
                                             "12345.1.1.1", {12345, 1, 1, 1}, "12345.0001.0001.0001"}));

struct HexCase {
    QString text;
    QString hex;
};

void PrintTo(const HexCase& c, std::ostream* os) {
    *os << c.hex.toStdString();
}

class Hex : public testing::TestWithParam<HexCase> {};

// The round trip checks three calls: StrToHex encodes the text, HexToText decodes it back to a
// QString, and HexToStr decodes it to the raw UTF-8 bytes.
TEST_P(Hex, EncodesUtf8AndDecodesBack) {
    EXPECT_EQ(qn::StrToHex(GetParam().text), GetParam().hex);
    EXPECT_EQ(qn::HexToText(GetParam().hex), GetParam().text);
    EXPECT_EQ(qn::HexToStr(GetParam().hex), GetParam().text.toUtf8());
}

// The cases are empty text, ASCII, two three-byte CJK characters (twelve hex digits), a space and
// a quote, and a four-byte character outside the BMP. Encoding must therefore follow UTF-8 bytes,
// not UTF-16 units, and the digits are uppercase.
INSTANTIATE_TEST_SUITE_P(Texts, Hex,
                         testing::Values(HexCase{"", ""}, HexCase{"AB", "4142"},
                                         HexCase{u"张三"_s, "E5BCA0E4B889"},
                                         HexCase{u"病人 O'Neil"_s, "E79785E4BABA204F274E65696C"},
                                         HexCase{u"\U0001F600"_s, "F09F9880"}));

TEST(Helpers, HexOfBytesAndStreams) {
    // The length 3 is passed explicitly so the leading zero byte is kept and encoded as "00".
    EXPECT_EQ(qn::StrToHex(QByteArray("\x00\x0f\xff", 3)), u"000FFF"_s);
    EXPECT_EQ(qn::StrToHex("j"), u"6A"_s);
    // Decoding accepts lowercase and uppercase digits alike.
    EXPECT_EQ(qn::HexToStr(u"6a6B"_s), QByteArray("jk"));
    // A trailing odd digit is dropped, so the five digits "41424" give two bytes.
    EXPECT_EQ(qn::HexToStr(u"41424"_s), QByteArray("AB"));
    // Decoding stops at the first pair that is not hex and keeps what came before, so "41zz42"
    // yields only "A".
    EXPECT_EQ(qn::HexToStr(u"41zz42"_s), QByteArray("A"));

    QByteArray bytes("\x01\xab\xff", 3);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    // The buffer is left at position 2. StreamToHex must still encode from the start and then
    // leave the position at 2, as the two checks below require.
    buffer.seek(2);
    EXPECT_EQ(qn::StreamToHex(buffer), u"01ABFF"_s);
    EXPECT_EQ(buffer.pos(), 2);
}

TEST(Helpers, IfThenVarPicksByCondition) {
    // The chosen value comes back as a QVariant of its own type: int 1, or QString "b".
    EXPECT_EQ(qn::IfThenVar(true, 1, u"b"_s), QVariant(1));
    EXPECT_EQ(qn::IfThenVar(false, 1, u"b"_s), QVariant(u"b"_s));
}

// These lines are shared by the ListFloat, ListInt and ListText tests. They mix key case, padded
// values, an empty value, a non-number, a second "rate" key, a hex value, a line without '=' and
// an overflowing number.
const QStringList kLines{u"Rate=1.5"_s, u"COUNT= 12 "_s,       u"Name=张三"_s, u"Empty="_s,   u"Bad=abc"_s,
                         u"rate=9"_s,   u"Hex=E5BCA0E4B889"_s, u"Orphan"_s,    u"Big=1e999"_s};

TEST(Helpers, ListFloatAndIntConvertOrFallBack) {
    // Key lookup ignores case, and the first match wins: "rate" finds "Rate=1.5", not the later
    // "rate=9".
    EXPECT_DOUBLE_EQ(qn::ListFloat(kLines, u"rate"_s, 0), 1.5);
    // " 12 " reads as 12, so spaces around a number are tolerated.
    EXPECT_DOUBLE_EQ(qn::ListFloat(kLines, u"Count"_s, 0), 12);
    EXPECT_DOUBLE_EQ(qn::ListFloat(kLines, u"Bad"_s, 2.5), 2.5);
    // "1e999" overflows a double and yields the default, not infinity.
    EXPECT_DOUBLE_EQ(qn::ListFloat(kLines, u"Big"_s, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(qn::ListFloat(kLines, u"Missing"_s, -1), -1);
    EXPECT_EQ(qn::ListInt(kLines, u"count"_s, 0), 12);
    // ListInt refuses "1.5" and returns the default 7; an empty value does the same.
    EXPECT_EQ(qn::ListInt(kLines, u"Rate"_s, 7), 7);
    EXPECT_EQ(qn::ListInt(kLines, u"Empty"_s, 7), 7);
    EXPECT_EQ(qn::ListInt(kLines, u"Missing"_s, -3), -3);
}

struct ListTextCase {
    QString name;
    bool hexDecode;
    QString expected;
};

void PrintTo(const ListTextCase& c, std::ostream* os) {
    *os << c.name.toStdString() << (c.hexDecode ? " hex" : "");
}

class ListText : public testing::TestWithParam<ListTextCase> {};

TEST_P(ListText, ReadsValueOrDefault) {
    EXPECT_EQ(qn::ListText(kLines, GetParam().name, u"def"_s, GetParam().hexDecode), GetParam().expected);
}

// ListText returns text untrimmed (" 12 ") and hex-decodes only when asked. An empty value, a line
// without '=' or a missing key gives the default "def", with or without decoding.
INSTANTIATE_TEST_SUITE_P(
    Lines, ListText,
    testing::Values(ListTextCase{"NAME", false, u"张三"_s}, ListTextCase{"Count", false, " 12 "},
                    ListTextCase{"Hex", true, u"张三"_s}, ListTextCase{"Hex", false, "E5BCA0E4B889"},
                    ListTextCase{"Empty", false, "def"}, ListTextCase{"Empty", true, "def"},
                    ListTextCase{"Orphan", false, "def"}, ListTextCase{"Missing", true, "def"}));

TEST(Helpers, QuotedStrMakesSqlLiterals) {
    // Each single quote is doubled and the whole is wrapped in quotes. So "''" becomes six quotes,
    // and empty text becomes ''.
    const std::pair<QString, QString> cases[] = {
        {"", "''"}, {"abc", "'abc'"}, {"O'Neil", "'O''Neil'"}, {"''", "''''''"}, {u"张'三"_s, u"'张''三'"_s}};
    for (const auto& [text, quoted] : cases)
        EXPECT_EQ(qn::QuotedStr(text), quoted) << text.toStdString();
}

} // namespace
