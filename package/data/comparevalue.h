#pragma once
// A value brought to a footing on which filters and Locate compare it: numbers as exact decimals
// (an integer field against 4.5, a money field against 12.50, with no binary rounding), texts as
// texts and dates and times as moments. A null never compares.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

class TCompareValue {
public:
    enum Kind { Null, Number, Text, Moment };

    TCompareValue() = default;
    // From a field's value or any plain value: numbers, money, booleans (0 and 1), dates, times,
    // date-times, texts and bytes (as UTF-8 text).
    static TCompareValue Of(const QVariant& value);
    static TCompareValue OfText(const QString& text);
    // A decimal number written plainly ("12", "-4.50"); exact up to 18 significant digits.
    static std::optional<TCompareValue> NumberFromText(QStringView text);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Null; }
    // The text of a Text value, or of a Number written plainly.
    QString AsText() const;
    // The same value as another kind, when it reads as one: a text as a number or a moment, a
    // number as a text.
    std::optional<TCompareValue> As(Kind kind) const;

    // Negative, zero or positive; none when either side is null or the two do not compare.
    // Texts compare exactly (case counts); a text against a number or moment is read as one.
    static std::optional<int> Compare(const TCompareValue& a, const TCompareValue& b);

private:
    static std::optional<int> CompareSameKind(const TCompareValue& a, const TCompareValue& b);
    static std::optional<int> CompareNumbers(const TCompareValue& a, const TCompareValue& b);
    double Approximate() const;

    Kind kind_ = Null;
    // Number: mantissa_ / 10^scale_ when exact_, otherwise approx_.
    bool exact_ = true;
    qint64 mantissa_ = 0;
    int scale_ = 0;
    double approx_ = 0;
    // Moment: milliseconds of wall-clock time counted from Julian day 0.
    qint64 moment_ = 0;
    QString text_;
};
