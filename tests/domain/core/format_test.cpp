// Format and its argument items: every script, message and service text goes through them, so each
// type letter, each modifier and each refusal is pinned down here.
#include "package/core/format.h"

#include <QTimer>
#include <QVariant>
#include <climits>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <typeinfo>

using namespace Qt::StringLiterals;
using Kind = TVarRec::Kind;

namespace {

// Every text passed here is a valid amount, since the parsed result is used directly.
qn::Money Cash(const char* text) {
    return *qn::Money::Parse(QString::fromLatin1(text));
}

// ---- TVarRec: the C++ type of an argument decides its kind, without ambiguity or silent bools.

static_assert(!std::is_constructible_v<TVarRec, int*>);
// Plain pointers, unlike the QObject pointers below, have no constructor.
static_assert(!std::is_constructible_v<TVarRec, const void*>);
// wchar_t has none either, so it is read neither as a character nor as a number.
static_assert(!std::is_constructible_v<TVarRec, wchar_t>);
// Any pointer to a QObject-derived type is taken, as an object.
static_assert(std::is_constructible_v<TVarRec, QTimer*>);

struct KindCase {
    const char* name;
    TVarRec item;
    Kind kind;
};

// Lets gtest print the case's name instead of its bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class VarRecKind : public testing::TestWithParam<KindCase> {};

TEST_P(VarRecKind, FollowsTheArgumentType) {
    EXPECT_EQ(GetParam().item.GetKind(), GetParam().kind);
}

// Signed types up to 32 bits, short and unsigned char are Integer. long, unsigned and 64-bit types
// are Int64. bool stays Boolean, single characters are Char, wide texts are WideString and narrow
// ones PChar. A null QObject pointer is still Object, while a bare nullptr is Pointer.
INSTANTIATE_TEST_SUITE_P(
    Constructors, VarRecKind,
    testing::Values(
        KindCase{"int zero", TVarRec(0), Kind::Integer},
        KindCase{"short", TVarRec(static_cast<short>(3)), Kind::Integer},
        KindCase{"unsigned char", TVarRec(static_cast<unsigned char>(3)), Kind::Integer},
        KindCase{"long long", TVarRec(5LL), Kind::Int64}, KindCase{"long", TVarRec(5L), Kind::Int64},
        KindCase{"unsigned", TVarRec(5u), Kind::Int64},
        KindCase{"unsigned long long", TVarRec(5ULL), Kind::Int64},
        KindCase{"bool", TVarRec(true), Kind::Boolean}, KindCase{"QChar", TVarRec(QChar(u'Z')), Kind::Char},
        KindCase{"char", TVarRec('c'), Kind::Char}, KindCase{"char16_t", TVarRec(u'中'), Kind::Char},
        KindCase{"double", TVarRec(1.5), Kind::Extended}, KindCase{"float", TVarRec(1.5f), Kind::Extended},
        KindCase{"QString", TVarRec(u"text"_s), Kind::WideString},
        KindCase{"char16_t text", TVarRec(u"text"), Kind::WideString},
        KindCase{"QLatin1String", TVarRec(QLatin1String("text")), Kind::WideString},
        KindCase{"char text", TVarRec("text"), Kind::PChar},
        KindCase{"QByteArray", TVarRec(QByteArray("text")), Kind::PChar},
        KindCase{"Money", TVarRec(qn::Money::FromInteger(1)), Kind::Currency},
        KindCase{"QVariant", TVarRec(QVariant(1)), Kind::Variant},
        KindCase{"QObject", TVarRec(static_cast<const QObject*>(nullptr)), Kind::Object},
        KindCase{"nullptr", TVarRec(nullptr), Kind::Pointer},
        KindCase{"ShortString", TVarRec::ShortString(u"s"_s), Kind::ShortString},
        KindCase{"AnsiString", TVarRec::AnsiString(u"s"_s), Kind::AnsiString},
        KindCase{"Class", TVarRec::Class(u"TFoo"_s), Kind::Class},
        KindCase{"Pointer", TVarRec::Pointer(&typeid(int)), Kind::Pointer}));

TEST(VarRec, KeepsValuesAndRefusesOtherKinds) {
    // An unsigned 32-bit value keeps its full value, as Int64.
    EXPECT_EQ(TVarRec(4000000000u).AsInt64(), 4000000000LL);
    EXPECT_EQ(TVarRec(-7).AsInteger(), -7);
    // AsString reads a Char, and it decodes a PChar as UTF-8.
    EXPECT_EQ(TVarRec(u'中').AsString(), u"中"_s);
    EXPECT_EQ(TVarRec("病人").AsString(), u"病人"_s);
    EXPECT_STREQ(TVarRec("abc").AsPChar(), "abc");
    EXPECT_EQ(TVarRec(Cash("1.25")).AsCurrency(), Cash("1.25"));
    EXPECT_EQ(TVarRec::Class(QObject::staticMetaObject).ClassName(), u"QObject"_s);
    QTimer timer;
    // The class name comes from the object itself, here QTimer.
    const TVarRec object(&timer);
    EXPECT_EQ(object.AsObject(), &timer);
    EXPECT_EQ(object.ClassName(), u"QTimer"_s);
    // Asking for another kind throws EConvertError, even from Integer to Int64.
    EXPECT_THROW(TVarRec(1).AsString(), EConvertError);
    EXPECT_THROW(TVarRec(1).AsInt64(), EConvertError);
    EXPECT_THROW(TVarRec(1.5).ClassName(), EConvertError);
}

// ---- Format: results.

struct FormatCase {
    QString pattern;
    TArgList args;
    QString expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.pattern.toStdString();
}

class FormatResult : public testing::TestWithParam<FormatCase> {};

// For %d, precision pads with zeros after the sign and is ignored when shorter than the number.
// Width pads with spaces on the left, or on the right with '-'. %u and %x read a negative number
// as unsigned of its own width: -1 as an int gives 4294967295 or FFFFFFFF, and as a 64-bit integer
// 18446744073709551615.
TEST_P(FormatResult, MatchesExpectedText) {
    EXPECT_EQ(Format(GetParam().pattern, GetParam().args), GetParam().expected);
}

// An address used only as a value for %p to print; it is never read.
const void* const kPointer = reinterpret_cast<const void*>(quintptr{0xABC});

// clang-format off
INSTANTIATE_TEST_SUITE_P(Integers, FormatResult, testing::Values(
    FormatCase{"%d", {0}, "0"},
    FormatCase{"%d", {-42}, "-42"},
    FormatCase{"%D", {7}, "7"},
    FormatCase{"%d", {INT_MIN}, "-2147483648"},
    FormatCase{"%d", {std::numeric_limits<qint64>::min()}, "-9223372036854775808"},
    FormatCase{"%d", {4000000000u}, "4000000000"},
    FormatCase{"%d", {QVariant(-9LL)}, "-9"},
    FormatCase{"%d", {QVariant(18446744073709551615ULL)}, "18446744073709551615"},
    FormatCase{"%.4d", {8}, "0008"},
    FormatCase{"%.4d", {-8}, "-0008"},
    FormatCase{"%.2d", {12345}, "12345"},
    FormatCase{"%6.3d|", {-7}, "  -007|"},
    FormatCase{"%5d|", {42}, "   42|"},
    FormatCase{"%-5d|", {42}, "42   |"},
    FormatCase{"%u", {-1}, "4294967295"},
    FormatCase{"%u", {qint64{-1}}, "18446744073709551615"},
    FormatCase{"%x", {255}, "FF"},
    FormatCase{"%x", {-1}, "FFFFFFFF"},
    FormatCase{"%X", {qint64{-1}}, "FFFFFFFFFFFFFFFF"},
    FormatCase{"%.4x", {255}, "00FF"},
    FormatCase{"%x", {QVariant(0xBEEFu)}, "BEEF"}));

// %s takes every text kind, a Char, and a QVariant as its text, which is empty for a null one.
// Precision cuts by characters but never through a surrogate pair, so 'a', an emoji and 'b' cut at
// 2 give only 'a'. Width pads and never cuts.
INSTANTIATE_TEST_SUITE_P(Texts, FormatResult, testing::Values(
    FormatCase{"%s", {u"wide"_s}, "wide"},
    FormatCase{"%s", {"门诊 utf-8"}, u"门诊 utf-8"_s},
    FormatCase{"%s", {TVarRec::ShortString(u"short"_s)}, "short"},
    FormatCase{"%S", {TVarRec::AnsiString(u"ansi"_s)}, "ansi"},
    FormatCase{"[%s]", {QChar(u'Z')}, "[Z]"},
    FormatCase{"%s", {QVariant(12)}, "12"},
    FormatCase{"[%s]", {QVariant()}, "[]"},
    FormatCase{"%s", {QVariant::fromValue(Cash("-3.50"))}, "-3.5"},
    FormatCase{"%.3s", {u"abcdef"_s}, "abc"},
    FormatCase{"%.2s", {u"a\U0001F600b"_s}, "a"},
    FormatCase{"%6s|", {u"ab"_s}, "    ab|"},
    FormatCase{"%-6s|", {u"ab"_s}, "ab    |"},
    FormatCase{"%2s", {u"abcd"_s}, "abcd"},
    FormatCase{"%-8.3s|", {u"abcdef"_s}, "abc     |"}));

// %f defaults to two decimals. A double behaves as if first taken to 15 significant digits and
// then rounded half away from zero: 2.675 gives 2.68, 1.005 gives 1.01, and 0.1 + 0.2 shows no
// stray digit even at 17 decimals. A result that rounds to zero loses its minus sign, infinity and
// NaN print as INF and NAN, and %n adds no separators here.
INSTANTIATE_TEST_SUITE_P(Fixed, FormatResult, testing::Values(
    FormatCase{"%f", {1.0}, "1.00"},
    FormatCase{"%.2f", {2.675}, "2.68"},
    FormatCase{"%.2f", {1.005}, "1.01"},
    FormatCase{"%.2f", {0.1 + 0.2}, "0.30"},
    FormatCase{"%.17f", {0.1 + 0.2}, "0.30000000000000000"},
    FormatCase{"%.2f", {0.12499999999999999}, "0.13"},
    FormatCase{"%.0f", {0.5}, "1"},
    FormatCase{"%.0f", {2.5}, "3"},
    FormatCase{"%.0f", {-0.5}, "-1"},
    FormatCase{"%.1f", {9.96}, "10.0"},
    FormatCase{"%.3f", {-0.0004}, "0.000"},
    FormatCase{"%.3f", {0.0125}, "0.013"},
    FormatCase{"%.2f", {1e20}, "100000000000000000000.00"},
    FormatCase{"%8.2f|", {3.14159}, "    3.14|"},
    FormatCase{"%-8.1f|", {-3.14159}, "-3.1    |"},
    FormatCase{"%.1f", {QVariant(2.25)}, "2.3"},
    FormatCase{"%.1f", {QVariant(3)}, "3.0"},
    FormatCase{"%n", {1234567.891}, "1234567.89"},
    FormatCase{"%f", {std::numeric_limits<double>::infinity()}, "INF"},
    FormatCase{"%f", {std::numeric_limits<double>::quiet_NaN()}, "NAN"}));

// Money rounds from its exact decimal value, half away from zero on both signs, and %m defaults to
// six decimals. FromUnits counts ten-thousandths; 9007199254740993, which is 2^53 + 1 and beyond
// what a double holds exactly, still prints every digit.
INSTANTIATE_TEST_SUITE_P(Money, FormatResult, testing::Values(
    FormatCase{"%.2f", {Cash("0.125")}, "0.13"},
    FormatCase{"%.2f", {Cash("-0.125")}, "-0.13"},
    FormatCase{"%.2f", {Cash("-0.0049")}, "0.00"},
    FormatCase{"%m", {Cash("0.125")}, "0.125000"},
    FormatCase{"%.2m", {Cash("0.125")}, "0.13"},
    FormatCase{"%m", {Cash("-1234.5")}, "-1234.500000"},
    FormatCase{"%.0m", {Cash("2.5")}, "3"},
    FormatCase{"%.4f", {qn::Money::FromUnits(123456789012345678)}, "12345678901234.5678"},
    FormatCase{"%.2f", {qn::Money::FromUnits(123456789012345678)}, "12345678901234.57"},
    FormatCase{"%.4f", {qn::Money::FromUnits(9007199254740993)}, "900719925474.0993"},
    FormatCase{"%.6f", {Cash("1.5")}, "1.500000"},
    FormatCase{"%.2f", {QVariant::fromValue(Cash("0.005"))}, "0.01"},
    FormatCase{"%g", {Cash("2.5")}, "2.5"},
    FormatCase{"%.3e", {Cash("-1234.5")}, "-1.23E+003"}));

// %e gives 15 significant digits by default, an uppercase E and a signed exponent of at least
// three digits; its precision counts significant digits. %g trims zeros, keeps plain notation from
// 0.00001 up to 15 integer digits, and outside that range writes an unpadded exponent: 0.000001 is
// 1E-6 and 1e15 is 1E15.
INSTANTIATE_TEST_SUITE_P(Scientific, FormatResult, testing::Values(
    FormatCase{"%e", {1234.5}, "1.23450000000000E+003"},
    FormatCase{"%E", {0.0}, "0.00000000000000E+000"},
    FormatCase{"%.3e", {-0.000123456}, "-1.23E-004"},
    FormatCase{"%.1e", {9.96}, "1E+001"},
    FormatCase{"%.2e", {1e300}, "1.0E+300"},
    FormatCase{"%.2e", {2.675e-7}, "2.7E-007"},
    FormatCase{"%g", {1.5}, "1.5"},
    FormatCase{"%G", {100.0}, "100"},
    FormatCase{"%g", {0.0}, "0"},
    FormatCase{"%g", {-0.25}, "-0.25"},
    FormatCase{"%g", {0.1 + 0.2}, "0.3"},
    FormatCase{"%g", {1e20}, "1E20"},
    FormatCase{"%g", {1.5e-10}, "1.5E-10"},
    FormatCase{"%g", {0.00001}, "0.00001"},
    FormatCase{"%g", {0.000001}, "1E-6"},
    FormatCase{"%g", {123456789012345.0}, "123456789012345"},
    FormatCase{"%g", {1e15}, "1E15"},
    FormatCase{"%.3g", {1234.5}, "1.23E3"},
    FormatCase{"%.3g", {99.96}, "100"},
    FormatCase{"%.2g", {QVariant(1.25f)}, "1.3"}));

// An item "%n:" picks argument n, and the next plain item goes on after it: "%1:s %0:s %s" gives b
// a b. '*' takes a width, precision or index from the next argument; a negative width
// left-justifies and a negative precision is ignored. "%.f" means precision 0, and %p pads hex
// digits to twice the pointer size.
INSTANTIATE_TEST_SUITE_P(Layout, FormatResult, testing::Values(
    FormatCase{"", {}, ""},
    FormatCase{"plain text", {1}, "plain text"},
    FormatCase{"100%%", {}, "100%"},
    FormatCase{"%d%%", {5}, "5%"},
    FormatCase{"%1:s %0:s %s", {u"a"_s, u"b"_s}, "b a b"},
    FormatCase{"%0:d %0:d %d", {7, 8}, "7 7 8"},
    FormatCase{"%1:-4d|", {1, 2}, "2   |"},
    FormatCase{"%*:s%s", {2, u"a"_s, u"b"_s, u"c"_s}, "bc"},
    FormatCase{"%*d|", {5, 42}, "   42|"},
    FormatCase{"%-*d|", {5, 42}, "42   |"},
    FormatCase{"%*d|", {-5, 42}, "42   |"},
    FormatCase{"%.*f", {3, 3.14159}, "3.142"},
    FormatCase{"%*.*f", {8, 1, 2.25}, "     2.3"},
    FormatCase{"%.*d", {-1, 7}, "7"},
    FormatCase{"%.f", {2.5}, "3"},
    FormatCase{"%p", {TVarRec::Pointer(kPointer)},
               QString(2 * int(sizeof(void*)) - 3, u'0') + u"ABC"_s},
    FormatCase{"病人%s于%s入院，费用%.2f元（%d%%）", {u"张三"_s, "2024-01-02", Cash("12.5"), 80},
               u"病人张三于2024-01-02入院，费用12.50元（80%）"_s}));
// clang-format on

// ---- Format: refusals.

struct FailureCase {
    QString pattern;
    TArgList args;
    bool missing; // "No argument" rather than "invalid or incompatible"
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.pattern.toStdString();
}

class FormatFailure : public testing::TestWithParam<FailureCase> {};

// Refused: a kind the letter does not take (bool or text for %d, any integer for %s, %f, %e and
// %p), an unknown letter, a lone '%', a '-' after the width, a width given as text and a width too
// large. Too few arguments, an index past the end, or '*' with nothing after it, count as missing.
TEST_P(FormatFailure, RaisesConvertErrorNamingThePattern) {
    const FailureCase& c = GetParam();
    // Both messages quote the whole pattern, not just the failing item.
    const QString expected = c.missing
                                 ? u"No argument for format '%1'"_s.arg(c.pattern)
                                 : u"Format '%1' invalid or incompatible with argument"_s.arg(c.pattern);
    // A call that returns ends the case as a failure, before any message is compared.
    try {
        Format(c.pattern, c.args);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), expected);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Refusals, FormatFailure, testing::Values(
    FailureCase{"Total %d", {u"text"_s}, false},
    FailureCase{"%d", {"text"}, false},
    FailureCase{"%d", {true}, false},
    FailureCase{"%d", {1.5}, false},
    FailureCase{"%x", {Cash("1")}, false},
    FailureCase{"%s", {5}, false},
    FailureCase{"%s", {qint64{5}}, false},
    FailureCase{"%s", {TVarRec::Pointer(nullptr)}, false},
    FailureCase{"%f", {5}, false},
    FailureCase{"%e", {qint64{5}}, false},
    FailureCase{"%m", {u"1"_s}, false},
    FailureCase{"%g", {QVariant(u"1.5"_s)}, false},
    FailureCase{"%p", {1}, false},
    FailureCase{"%y", {1}, false},
    FailureCase{"100%", {}, false},
    FailureCase{"%5-d", {1}, false},
    FailureCase{"%*d", {u"5"_s, 1}, false},
    FailureCase{"%99999999999d", {1}, false},
    FailureCase{"%d", {}, true},
    FailureCase{"%s and %s", {u"a"_s}, true},
    FailureCase{"%2:s", {u"a"_s, u"b"_s}, true},
    FailureCase{"%*d", {5}, true}));
// clang-format on

} // namespace
