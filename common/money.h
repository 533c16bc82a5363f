/*
 * Holds an amount as a signed 64-bit count of ten-thousandths. Parse reads decimal text into it,
 * rounding half away from zero past four decimals; ToText and ToFixed print it back in shortest or
 * fixed form. All three work on the magnitude and apply the sign separately. Arithmetic and
 * comparison act directly on the unit count, so nothing is converted between operations.
 */
#pragma once
// Money: fixed point with four decimals, an integer count of ten-thousandths.
// No binary floating point ever holds an amount.

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <limits>
#include <optional>

namespace qn {

class Money {
public:
    // Units per whole amount: 1.5 is stored as 15000.
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money FromUnits(qint64 tenThousandths) {
        Money m;
        m.units_ = tenThousandths;
        return m;
    }
    // FromInteger(3) gives 30000 units.
    static constexpr Money FromInteger(qint64 whole) { return FromUnits(whole * Scale); }

    // Reads a decimal text such as "-12.5", "0.0001" or "100"; more than four decimals are
    // rounded half away from zero. Empty or malformed text gives no value.
    static std::optional<Money> Parse(const QString& text) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        int pos = 0;
        bool negative = false;
        if (t[0] == u'-' || t[0] == u'+') {
            negative = t[0] == u'-';
            pos = 1;
        }
        qint64 whole = 0;
        qint64 fraction = 0;
        int fractionDigits = 0;
        bool digits = false;
        bool point = false;
        // The fifth decimal, when present, decides the rounding; any digits after it are ignored.
        int roundDigit = -1;
        for (; pos < t.size(); ++pos) {
            const QChar c = t[pos];
            // Only the first point is a separator; a second one fails the digit test below, and
            // the text is refused.
            if (c == u'.' && !point) {
                point = true;
                continue;
            }
            if (!c.isDigit())
                return std::nullopt;
            digits = true;
            const int d = c.digitValue();
            if (!point) {
                // Keeps the new whole part at most qint64 max / Scale, so that whole * Scale
                // cannot overflow; the -9 leaves room for the digit about to be appended.
                if (whole > (std::numeric_limits<qint64>::max() / Scale - 9) / 10)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        }
        // A lone sign or "." has no digits and is refused.
        if (!digits)
            return std::nullopt;
        // Pads the fraction out to four digits: "12.5" reads fraction 5, which becomes 5000, so
        // units = 125000.
        for (int i = fractionDigits; i < 4; ++i)
            fraction *= 10;
        // "0.00005" gives fraction 0 and round digit 5, so 1 unit; the sign is applied after
        // rounding, so "-0.00005" gives -1 (half away from zero).
        qint64 units = whole * Scale + fraction + (roundDigit >= 5 ? 1 : 0);
        return FromUnits(negative ? -units : units);
    }

    constexpr qint64 Units() const { return units_; }
    constexpr bool IsZero() const { return units_ == 0; }

    // Shortest decimal form: "12.5", "-0.0001", "100".
    QString ToText() const {
        // Works on the magnitude so that / and % give non-negative parts: -12.5 is 125000 units,
        // giving "12" and frac 5000.
        const qint64 a = units_ < 0 ? -units_ : units_;
        QString s = QString::number(a / Scale);
        qint64 frac = a % Scale;
        if (frac) {
            // rightJustified restores leading zeros (frac 1 becomes "0001"), and the chop strips
            // trailing ones (5000 becomes "5").
            QString f = QString::number(frac).rightJustified(4, u'0');
            while (f.endsWith(u'0'))
                f.chop(1);
            s += u'.' + f;
        }
        return units_ < 0 ? u'-' + s : s;
    }
    // Fixed number of decimals (0 to 4), rounded half away from zero.
    QString ToFixed(int decimals) const {
        decimals = qBound(0, decimals, 4);
        // step is the number of units in one last kept decimal: 2 decimals gives step 100.
        qint64 step = 1;
        for (int i = decimals; i < 4; ++i)
            step *= 10;
        const qint64 a = units_ < 0 ? -units_ : units_;
        // 12.3456 at 2 decimals: (123456 + 50) / 100 = 1235, which is printed as "12.35".
        const qint64 rounded = (a + step / 2) / step; // in units of 10^-decimals
        qint64 pow = 1;
        for (int i = 0; i < decimals; ++i)
            pow *= 10;
        QString s = QString::number(rounded / pow);
        if (decimals > 0)
            s += u'.' + QString::number(rounded % pow).rightJustified(decimals, u'0');
        // A negative amount that rounds to zero prints without a minus: -0.0001 at 2 decimals
        // gives "0.00".
        return (units_ < 0 && rounded != 0) ? u'-' + s : s;
    }

    constexpr Money operator+(Money o) const { return FromUnits(units_ + o.units_); }
    constexpr Money operator-(Money o) const { return FromUnits(units_ - o.units_); }
    constexpr Money operator-() const { return FromUnits(-units_); }
    constexpr Money& operator+=(Money o) {
        units_ += o.units_;
        return *this;
    }
    constexpr Money& operator-=(Money o) {
        units_ -= o.units_;
        return *this;
    }
    // Orders by the unit count, the only member.
    constexpr auto operator<=>(const Money&) const = default;

private:
    qint64 units_ = 0;
};

} // namespace qn

// Money travels in QVariant between tables, statements and services.
Q_DECLARE_METATYPE(qn::Money)
