/*
 * Turns field values and filter text into values that compare. Numbers become a 64-bit mantissa
 * with a decimal scale, or a double once exactness is lost. Dates and times become millisecond
 * moments, and everything else becomes text. Compare brings both sides to one kind, reading a text
 * as the other side's kind through As, and then compares like with like.
 */
#include "package/data/comparevalue.h"
#include "common/integertype.h"

#include "common/money.h"
#include "package/data/fieldvalue.h"

#include <QDateTime>

namespace {

constexpr qint64 kDayMs = 86400000;
// At most 18 significant digits keep mantissa_ * 10 + digit inside qint64, since eighteen nines
// stay below 2^63.
constexpr int kMaxDigits = 18;

// Julian day times a day's milliseconds, plus the time of day, so dates, times and date-times
// share one scale.
qint64 MomentOf(const QDate& date, const QTime& time) {
    return date.toJulianDay() * kDayMs + time.msecsSinceStartOfDay();
}

qint64 PowerOfTen(int n) {
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

TCompareValue TCompareValue::OfText(const QString& text) {
    TCompareValue v;
    v.kind_ = Text;
    v.text_ = text;
    return v;
}

TCompareValue TCompareValue::Of(const QVariant& value) {
    TCompareValue v;
    if (!value.isValid() || value.isNull())
        return v;
    v.kind_ = Number;
    // Whole numbers compare exactly; an unsigned 64-bit one may not fit a signed mantissa and
    // is compared as a decimal.
    const qn::IntegerSign sign = qn::IntegerSignOf(value.metaType());
    if (sign == qn::IntegerSign::Signed ||
        (sign == qn::IntegerSign::Unsigned && value.typeId() != QMetaType::ULongLong)) {
        v.mantissa_ = value.toLongLong();
        return v;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        v.mantissa_ = value.toBool() ? 1 : 0;
        return v;
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        v.exact_ = false;
        v.approx_ = value.toDouble();
        return v;
    case QMetaType::QDate:
        v.kind_ = Moment;
        v.moment_ = MomentOf(value.toDate(), QTime(0, 0));
        return v;
    case QMetaType::QTime:
        v.kind_ = Moment;
        // A bare time is placed on qn::TimeOnlyDate(), so it orders against date-times on that
        // same date.
        v.moment_ = MomentOf(qn::TimeOnlyDate(), value.toTime());
        return v;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        v.kind_ = Moment;
        v.moment_ = MomentOf(moment.date(), moment.time());
        return v;
    }
    default:
        break;
    }
    // Money is kept as its units with scale 4, so 12.50 becomes mantissa 125000 and compares
    // exactly against the text 12.5 (mantissa 125, scale 1).
    if (value.metaType() == QMetaType::fromType<qn::Money>()) {
        v.mantissa_ = value.value<qn::Money>().Units();
        v.scale_ = 4;
        return v;
    }
    return OfText(qn::ValueText(value));
}

// Trace of "-004.50": the sign is skipped and both leading zeros are dropped. Then 4, 5 and 0
// build mantissa 450 at scale 2, and the sign makes it -450, i.e. -4.50. Zeros after the point
// always count, so "0.05" gives 5 at scale 2. A second point, any other character, or no digit
// yields none.
std::optional<TCompareValue> TCompareValue::NumberFromText(QStringView text) {
    text = text.trimmed();
    qsizetype pos = (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) ? 1 : 0;
    TCompareValue v;
    v.kind_ = Number;
    bool sawDigit = false;
    bool point = false;
    int digits = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        sawDigit = true;
        if (digits == 0 && c == u'0' && !point)
            continue; // leading zeros carry nothing
        if (++digits > kMaxDigits)
            v.exact_ = false;
        if (v.exact_) {
            v.mantissa_ = v.mantissa_ * 10 + (c.unicode() - u'0');
            v.scale_ += point ? 1 : 0;
        }
    }
    if (!sawDigit)
        return std::nullopt;
    // Past 18 digits the whole trimmed text is reparsed as a double, which carries its own sign.
    if (!v.exact_) {
        v.approx_ = text.toDouble();
        return v;
    }
    if (text[0] == u'-')
        v.mantissa_ = -v.mantissa_;
    return v;
}

QString TCompareValue::AsText() const {
    if (kind_ == Text)
        return text_;
    if (kind_ != Number)
        return {};
    if (!exact_)
        return QString::number(approx_, 'g', 15);
    // Example: mantissa 5 at scale 2 pads to "005" and becomes "0.05". Mantissa -450 at scale 2
    // gives "4.50", which is trimmed to "4.5" and then becomes "-4.5".
    QString digits = QString::number(mantissa_ < 0 ? -mantissa_ : mantissa_).rightJustified(scale_ + 1, u'0');
    if (scale_ > 0) {
        digits.insert(digits.size() - scale_, u'.');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    return mantissa_ < 0 ? u'-' + digits : digits;
}

std::optional<TCompareValue> TCompareValue::As(Kind kind) const {
    if (kind == kind_)
        return *this;
    if (kind_ == Number && kind == Text)
        return OfText(AsText());
    if (kind_ != Text)
        return std::nullopt;
    if (kind == Number)
        return NumberFromText(text_);
    if (kind != Moment)
        return std::nullopt;
    if (const std::optional<QDateTime> moment = qn::ParseDateTimeText(text_))
        return Of(*moment);
    if (const std::optional<QTime> time = qn::ParseTimeText(text_))
        return Of(*time);
    return std::nullopt;
}

std::optional<int> TCompareValue::Compare(const TCompareValue& a, const TCompareValue& b) {
    if (a.IsNull() || b.IsNull())
        return std::nullopt;
    if (a.kind_ == b.kind_)
        return CompareSameKind(a, b);
    // A text on the left is handled by swapping sides and negating the result, so the code below
    // sees text only on the right.
    if (a.kind_ == Text) {
        const std::optional<int> reversed = Compare(b, a);
        return reversed ? std::optional(-*reversed) : std::nullopt;
    }
    if (b.kind_ != Text)
        return std::nullopt;
    if (const std::optional<TCompareValue> read = b.As(a.kind_))
        return CompareSameKind(a, *read);
    // When the text does not read as a number, the number is written as text and the two compare
    // as texts: 5 against "abc" compares "5" with "abc".
    if (a.kind_ == Number)
        return CompareSameKind(OfText(a.AsText()), b);
    return std::nullopt;
}

std::optional<int> TCompareValue::CompareSameKind(const TCompareValue& a, const TCompareValue& b) {
    switch (a.kind_) {
    case Number:
        return CompareNumbers(a, b);
    case Text: {
        const int c = a.text_.compare(b.text_);
        return (c > 0) - (c < 0);
    }
    case Moment:
        return (a.moment_ > b.moment_) - (a.moment_ < b.moment_);
    case Null:
        break;
    }
    return std::nullopt;
}

double TCompareValue::Approximate() const {
    return exact_ ? double(mantissa_) / double(PowerOfTen(scale_)) : approx_;
}

std::optional<int> TCompareValue::CompareNumbers(const TCompareValue& a, const TCompareValue& b) {
    if (!a.exact_ || !b.exact_) {
        const double x = a.Approximate();
        const double y = b.Approximate();
        return (x > y) - (x < y);
    }
    const int scale = std::max(a.scale_, b.scale_);
    // Both mantissas are brought to the larger scale in 128 bits, since 18 digits times 10^18
    // would overflow qint64. For example, 4 (scale 0) against 4.5 (45, scale 1) becomes 40 against
    // 45, giving -1.
    const __int128 x = __int128(a.mantissa_) * PowerOfTen(scale - a.scale_);
    const __int128 y = __int128(b.mantissa_) * PowerOfTen(scale - b.scale_);
    return (x > y) - (x < y);
}
