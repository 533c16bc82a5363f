#include "package/core/format.h"
#include "common/integertype.h"

#include <QMetaType>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Decimal precision of a double: digits past the fifteenth are binary noise, not the user's number.
constexpr int kDoubleDigits = 15;
// Caps for the f/n/m decimal count and for e/g significant digits; larger requests are clamped,
// not rejected.
constexpr int kMaxDecimals = 18;
constexpr int kMaxDigits = 18;

// A number as decimal digits: value = 0.digits * 10^exponent. digits has no leading or trailing
// zeros and is empty for zero, so every rounding step is done on the decimal value itself.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// NaN and the infinities have no digits; they are written as words.
struct Number {
    Decimal value;
    // Set only for NaN and the infinities, and then value is not used.
    QString word;
};

void Normalize(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // A result with no digits left becomes the default Decimal, which clears negative; this is why
    // a value that rounds to zero prints without a minus sign.
    if (d.digits.empty())
        d = Decimal{};
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void RoundTo(Decimal& d, int keep) {
    if (static_cast<int>(d.digits.size()) <= keep)
        return;
    // A negative keep means every digit lies below the rounding position, so the value is zero:
    // 0.0009 at two decimals has exponent -3, so FixedDigits asks for -1 digits.
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    // Only the first dropped digit decides. Digits "2675" kept to 3 see '5' and become "268";
    // "1995" kept to 3 carry through both nines to "200", which Normalize shortens to "2".
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        // Every kept digit was a nine: 0.999 (digits 999, exponent 0) kept to 2 becomes digits "1"
        // with exponent 1, which is 1.
        if (i < 0) {
            d.digits = "1";
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    Normalize(d);
}

Decimal FromMagnitude(bool negative, quint64 magnitude, int scale) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Example: magnitude 12345 with scale 4 gives digits "12345" and exponent 1, that is 0.12345 x
    // 10^1 = 1.2345.
    d.exponent = static_cast<int>(d.digits.size()) - scale;
    Normalize(d);
    return d;
}

Number FromDouble(double v) {
    if (std::isnan(v))
        return {{}, QStringLiteral("NAN")};
    if (std::isinf(v))
        return {{}, v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF")};
    Number n;
    if (v == 0)
        return n;
    // The shortest text that reads back as the same double is what the user typed or computed.
    char buffer[64];
    // Without a precision, to_chars writes the shortest digits that read back as the same double:
    // 2.675 gives "2.675e+00".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
    const std::string_view text(buffer, result.ptr - buffer);
    const auto e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            n.value.digits += c;
    std::string_view exponentText = text.substr(e + 1);
    const bool negativeExponent = exponentText.front() == '-';
    if (exponentText.front() == '+' || exponentText.front() == '-')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    // Converts from d.ddd x 10^e to 0.dddd x 10^(e+1): "2.675e+00" becomes digits 2675 with
    // exponent 1.
    n.value.exponent = (negativeExponent ? -exponent : exponent) + 1;
    n.value.negative = v < 0;
    Normalize(n.value);
    // The shortest text can still carry 17 digits; 0.1 + 0.2 gives 30000000000000004, which 15
    // digits round to 3.
    RoundTo(n.value, kDoubleDigits);
    return n;
}

Number FromMoney(qn::Money m) {
    const qint64 units = m.Units();
    // Negating in quint64 keeps the magnitude of the most negative qint64, which has no positive
    // qint64.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    // Units is read as a count of ten-thousandths, so four of its digits fall after the point.
    return {FromMagnitude(units < 0, magnitude, 4), {}};
}

// An integer, whatever its width, kept exactly; `wide` tells how many bits %u and %x show.
struct IntegerValue {
    bool negative = false;
    quint64 magnitude = 0;
    bool wide = false;

    static IntegerValue Signed(qint64 v, bool wide) {
        return {v < 0, v < 0 ? 0 - static_cast<quint64>(v) : static_cast<quint64>(v), wide};
    }
    quint64 Bits() const {
        // Rebuilds the two's-complement bit pattern. A narrow value keeps its low 32 bits, so an
        // Integer -1 prints 4294967295 with %u and FFFFFFFF with %x.
        const quint64 bits = negative ? 0 - magnitude : magnitude;
        return wide ? bits : bits & 0xFFFFFFFFu;
    }
};

std::optional<IntegerValue> IntegerVariant(const QVariant& v) {
    switch (qn::IntegerSignOf(v.metaType())) {
    case qn::IntegerSign::Signed:
        return IntegerValue::Signed(v.toLongLong(), qn::IsWideInteger(v.metaType()));
    case qn::IntegerSign::Unsigned:
        return IntegerValue{false, v.toULongLong(), qn::IsWideInteger(v.metaType())};
    case qn::IntegerSign::None:
        break;
    }
    return std::nullopt;
}

std::optional<IntegerValue> IntegerArgument(const TVarRec& arg) {
    switch (arg.GetKind()) {
    case TVarRec::Kind::Integer:
        // A plain Integer is always narrow and an Int64 is always wide, whatever its value.
        return IntegerValue::Signed(arg.AsInteger(), false);
    case TVarRec::Kind::Int64:
        return IntegerValue::Signed(arg.AsInt64(), true);
    case TVarRec::Kind::Variant:
        return IntegerVariant(arg.AsVariant());
    default:
        return std::nullopt;
    }
}

std::optional<Number> NumberArgument(const TVarRec& arg) {
    switch (arg.GetKind()) {
    case TVarRec::Kind::Extended:
        return FromDouble(arg.AsExtended());
    case TVarRec::Kind::Currency:
        return FromMoney(arg.AsCurrency());
    case TVarRec::Kind::Variant: {
        const QVariant& v = arg.AsVariant();
        if (v.metaType() == QMetaType::fromType<qn::Money>())
            return FromMoney(v.value<qn::Money>());
        if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
            return FromDouble(v.toDouble());
        // A Variant holding an integer is accepted by f, e, g, n and m, although a plain Integer
        // or Int64 argument is not.
        if (const auto i = IntegerVariant(v))
            return Number{FromMagnitude(i->negative, i->magnitude, 0), {}};
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> TextArgument(const TVarRec& arg) {
    switch (arg.GetKind()) {
    case TVarRec::Kind::WideString:
    case TVarRec::Kind::AnsiString:
    case TVarRec::Kind::ShortString:
    case TVarRec::Kind::PChar:
    case TVarRec::Kind::Char:
        return arg.AsString();
    case TVarRec::Kind::Variant: {
        // A database NULL prints as nothing rather than stopping the whole text.
        const QVariant& v = arg.AsVariant();
        if (!v.isValid() || v.isNull())
            return QString();
        if (v.metaType() == QMetaType::fromType<qn::Money>())
            return v.value<qn::Money>().ToText();
        // A Variant that QVariant cannot turn into text counts as the wrong kind of argument.
        if (!v.canConvert<QString>())
            return std::nullopt;
        return v.toString();
    }
    default:
        return std::nullopt;
    }
}

QString DigitsText(quint64 value, int base, int minimumDigits) {
    QString text = QString::number(value, base).toUpper();
    // minimumDigits is the placeholder's precision, -1 when there is none. %.5d of 42 gives 00042,
    // and the caller adds any minus sign before the zeros.
    return minimumDigits > text.size() ? text.rightJustified(minimumDigits, u'0') : text;
}

QString Grouped(const QString& integerDigits, QStringView separator) {
    if (separator.isEmpty() || integerDigits.size() <= 3)
        return integerDigits;
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit with a multiple of three digits after it: "1234567"
        // takes one at i = 1 and at i = 4.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits[i];
    }
    return out;
}

// The unsigned fixed-point text of d; the caller places the sign.
QString FixedDigits(Decimal& d, int decimals, QStringView thousands) {
    // Rounds at the last decimal shown. 2.675 (digits 2675, exponent 1) with 2 decimals keeps 3
    // digits, 268, and prints 2.68.
    RoundTo(d, d.exponent + decimals);
    const int count = static_cast<int>(d.digits.size());
    // Positions outside the digit string read as '0', which supplies leading zeros after the point
    // and trailing zeros on both sides of it.
    const auto digitAt = [&](int k) { return k >= 0 && k < count ? QChar(d.digits[k]) : QChar(u'0'); };
    QString integerPart;
    // A value below 1 has no integer digits of its own, so it shows a single 0.
    if (d.exponent <= 0)
        integerPart = QStringLiteral("0");
    for (int k = 0; k < d.exponent; ++k)
        integerPart += digitAt(k);
    QString out = Grouped(integerPart, thousands);
    if (decimals > 0) {
        out += FormatDecimalSeparator;
        for (int j = 1; j <= decimals; ++j)
            out += digitAt(d.exponent + j - 1);
    }
    return out;
}

QString Signed(const Decimal& d, const QString& digits) {
    return d.negative ? u'-' + digits : digits;
}

QString FixedText(Decimal d, int decimals, QStringView thousands) {
    const QString digits = FixedDigits(d, decimals, thousands);
    return Signed(d, digits);
}

QString MoneyText(Decimal d, int decimals) {
    const QString digits =
        FormatCurrencyString.toString() + FixedDigits(d, decimals, FormatThousandSeparator);
    return Signed(d, digits);
}

QString ScientificText(Decimal d, int precision) {
    RoundTo(d, precision);
    const int count = static_cast<int>(d.digits.size());
    const auto digitAt = [&](int k) { return k < count ? QChar(d.digits[k]) : QChar(u'0'); };
    QString out = digitAt(0);
    if (precision > 1) {
        out += FormatDecimalSeparator;
        for (int k = 1; k < precision; ++k)
            out += digitAt(k);
    }
    // Zero has no digits, so it prints with exponent +000 instead of one taken from its exponent
    // field.
    const int exponent = d.digits.empty() ? 0 : d.exponent - 1;
    out += u'E';
    out += exponent < 0 ? u'-' : u'+';
    out += QString::number(std::abs(exponent)).rightJustified(3, u'0');
    return Signed(d, out);
}

QString GeneralText(Decimal d, int precision) {
    RoundTo(d, precision);
    if (d.digits.empty())
        return QStringLiteral("0");
    const QString digits = QString::fromLatin1(d.digits.data(), static_cast<qsizetype>(d.digits.size()));
    const int exponent = d.exponent - 1;
    QString out;
    // Scientific form is used when there are more integer digits than the precision, or when the
    // value is below 0.00001. 1E20 has exponent 21, so its decimal exponent is 20, which is at
    // least 15. 0.00001 has exponent -4 and stays fixed, while 0.000001 has exponent -5 and prints
    // 1E-6.
    if (exponent >= precision || d.exponent < -4) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += FormatDecimalSeparator + digits.mid(1);
        out += u'E' + QString::number(exponent);
    } else if (d.exponent <= 0) {
        // Below 1: 0.0012 (digits 12, exponent -2) gives "0.", two zeros, then 12.
        out = u'0' + QString(FormatDecimalSeparator) + QString(-d.exponent, u'0') + digits;
    } else {
        // Pads the integer part with zeros when it is longer than the digits: digits 123 with
        // exponent 6 give 123000. Digits 125 with exponent 2 give 12, then .5.
        out = digits.left(d.exponent).leftJustified(d.exponent, u'0');
        if (digits.size() > d.exponent)
            out += FormatDecimalSeparator + digits.mid(d.exponent);
    }
    return Signed(d, out);
}

// Cuts text to at most `count` UTF-16 units without leaving half of a surrogate pair.
QString Truncated(const QString& text, int count) {
    if (text.size() <= count)
        return text;
    // The cut would fall between a high and a low surrogate, so the high half is dropped too.
    if (count > 0 && text[count - 1].isHighSurrogate() && text[count].isLowSurrogate())
        --count;
    return text.left(count);
}

class Formatter {
public:
    Formatter(const QString& pattern, const TArgList& args) : pattern_(pattern), args_(args) {}

    QString Run() {
        QString out;
        out.reserve(pattern_.size() + 8 * args_.size());
        const QStringView pattern(pattern_);
        qsizetype i = 0;
        while (i < pattern.size()) {
            const qsizetype percent = pattern.indexOf(u'%', i);
            if (percent < 0) {
                out += pattern.mid(i);
                break;
            }
            out += pattern.mid(i, percent - i);
            i = percent + 1;
            // %% writes one percent sign and uses no argument.
            if (i < pattern.size() && pattern[i] == u'%') {
                out += u'%';
                ++i;
                continue;
            }
            out += Placeholder(i);
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(pattern_));
    }
    [[noreturn]] void Missing() const {
        throw EConvertError(QStringLiteral("No argument for format '%1'").arg(pattern_));
    }

    const TVarRec& NextArg() {
        // argIndex_ can be negative or past the end after an explicit index, which may come from a
        // * argument.
        if (argIndex_ < 0 || argIndex_ >= args_.size())
            Missing();
        return args_[argIndex_++];
    }

    // Past the end it returns a null QChar, which matches no digit or flag, so the parsing loops
    // stop there.
    QChar At(qsizetype i) const { return i < pattern_.size() ? pattern_[i] : QChar(); }

    // Reads decimal digits or a * (the next argument, an Integer); false when neither is there.
    bool ReadNumber(qsizetype& i, int& value) {
        if (At(i) == u'*') {
            const TVarRec& arg = NextArg();
            if (arg.GetKind() != TVarRec::Kind::Integer)
                Invalid();
            value = arg.AsInteger();
            ++i;
            return true;
        }
        if (At(i).unicode() < '0' || At(i).unicode() > '9')
            return false;
        value = 0;
        while (At(i).unicode() >= '0' && At(i).unicode() <= '9') {
            const int digit = At(i).unicode() - '0';
            // Stops before value * 10 + digit would pass INT_MAX, so an oversized width, index or
            // precision raises an error instead of overflowing.
            if (value > (INT_MAX - digit) / 10)
                Invalid();
            value = value * 10 + digit;
            ++i;
        }
        return true;
    }

    // i is just past the '%'; on return it is just past the type letter.
    QString Placeholder(qsizetype& i) {
        int width = 0;
        bool haveWidth = false;
        bool left = false;
        int first = 0;
        // One leading number is an index when a ':' follows it, otherwise a width: %3:d takes
        // argument 3 and %3d is width 3. Once a width has been read this way, no '-' is looked
        // for.
        if (ReadNumber(i, first)) {
            if (At(i) == u':') {
                argIndex_ = first;
                ++i;
            } else {
                width = first;
                haveWidth = true;
            }
        }
        if (!haveWidth) {
            if (At(i) == u'-') {
                left = true;
                ++i;
            }
            ReadNumber(i, width);
        }
        int precision = -1;
        if (At(i) == u'.') {
            ++i;
            if (!ReadNumber(i, precision))
                precision = 0;
            if (precision < 0)
                precision = -1;
        }
        // A pattern that ends after the '%' or its modifiers has no type letter.
        if (i >= pattern_.size())
            Invalid();
        const char16_t type = At(i).toLower().unicode();
        ++i;
        if (!QStringView(u"duxsfegnmp").contains(QChar(type)))
            Invalid();
        // The value argument is taken after any * arguments for index, width and precision, so
        // those come first in the list.
        const QString text = Convert(type, precision, NextArg());
        if (width < 0) {
            left = true;
            // INT_MIN has no positive int, so it becomes INT_MAX.
            width = width == INT_MIN ? INT_MAX : -width;
        }
        // Width only pads; text longer than the width is never cut.
        if (text.size() >= width)
            return text;
        return left ? text.leftJustified(width, u' ') : text.rightJustified(width, u' ');
    }

    QString Convert(char16_t type, int precision, const TVarRec& arg) {
        switch (type) {
        case u'd': {
            const auto v = IntegerArgument(arg);
            if (!v)
                Invalid();
            const QString digits = DigitsText(v->magnitude, 10, precision);
            return v->negative ? u'-' + digits : digits;
        }
        case u'u':
        case u'x': {
            const auto v = IntegerArgument(arg);
            if (!v)
                Invalid();
            return DigitsText(v->Bits(), type == u'u' ? 10 : 16, precision);
        }
        case u's': {
            const auto text = TextArgument(arg);
            if (!text)
                Invalid();
            return precision >= 0 ? Truncated(*text, precision) : *text;
        }
        case u'p': {
            if (arg.GetKind() != TVarRec::Kind::Pointer)
                Invalid();
            // The digit count is twice the pointer size in bytes, so 16 digits on a 64-bit build.
            return DigitsText(reinterpret_cast<quintptr>(arg.AsPointer()), 16, 2 * sizeof(void*));
        }
        default:
            return ConvertNumber(type, precision, arg);
        }
    }

    QString ConvertNumber(char16_t type, int precision, const TVarRec& arg) {
        const auto number = NumberArgument(arg);
        if (!number)
            Invalid();
        // NaN and the infinities print as their word for every numeric type, and precision does
        // not apply to them.
        if (!number->word.isEmpty())
            return number->word;
        const Decimal& d = number->value;
        switch (type) {
        case u'f':
            return FixedText(d, precision < 0 ? 2 : std::min(precision, kMaxDecimals), {});
        case u'n':
            return FixedText(d, precision < 0 ? 2 : std::min(precision, kMaxDecimals),
                             FormatThousandSeparator);
        case u'm':
            // Money without a precision uses the package's fixed currency decimals instead of the
            // f/n default of 2.
            return MoneyText(d, precision < 0 ? FormatCurrencyDecimals : std::min(precision, kMaxDecimals));
        case u'e':
            return ScientificText(d, precision < 0 ? kDoubleDigits : std::clamp(precision, 1, kMaxDigits));
        default:
            return GeneralText(d, precision < 0 ? kDoubleDigits : std::clamp(precision, 1, kMaxDigits));
        }
    }

    const QString& pattern_;
    const TArgList& args_;
    qsizetype argIndex_ = 0;
};

} // namespace

QString Format(const QString& pattern, const TArgList& args) {
    return Formatter(pattern, args).Run();
}
