/*
 * Converts any value written into a table field to the single QVariant kind that the field's type
 * keeps, and renders stored values as plain or display text. ToFieldValue first treats null,
 * invalid and blank input as null, then dispatches by type to helpers in the anonymous namespace.
 * Those helpers accept bools, integers, doubles, money and strings where they make sense, and
 * throw EConvertError through Invalid or OutOfRange otherwise. ValueText is shared by the error
 * messages, text fields and blob conversion. Date and time text is read by a small hand-written
 * scanner built on ReadNumber and ReadSeparator.
 */
#include "package/data/fieldvalue.h"
#include "common/integertype.h"

#include "package/core/qnerror.h"

#include <cmath>
#include <limits>

namespace qn {

namespace {

[[noreturn]] void Invalid(const QVariant& value, const QString& field, const char* what) {
    throw EConvertError(
        QStringLiteral("'%1' 不是字段 %2 的有效%3.").arg(ValueText(value), field, QString::fromUtf8(what)));
}

[[noreturn]] void OutOfRange(const QVariant& value, const QString& field) {
    throw EConvertError(QStringLiteral("%1 超出字段 %2 的取值范围.").arg(ValueText(value), field));
}

bool IsIntegral(const QVariant& value) {
    return qn::IsInteger(value);
}

bool IsFloating(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool IsMoney(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<Money>();
}

bool IsString(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// Text a number of unknown precision is read from: 15 significant digits, like every amount the
// package formats from a double.
QString DoubleDecimalText(double d) {
    // The 'g' form switches to exponent notation for tiny or large magnitudes: 1e-7 gives "1e-07".
    // The fixed form with ten decimals is used then ("0.0000001000"), so the text stays plain
    // digits.
    const QString text = QString::number(d, 'g', 15);
    return text.contains(u'e') ? QString::number(d, 'f', 10) : text;
}

qint64 ToInt64(const QVariant& value, const QString& field) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    // An unsigned value above the qint64 maximum, such as 2^63, raises OutOfRange instead of
    // wrapping to a negative number.
    if (value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::ULong) {
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            OutOfRange(value, field);
        return qint64(value.toULongLong());
    }
    if (IsIntegral(value))
        return value.toLongLong();
    if (IsFloating(value)) {
        const double d = value.toDouble();
        // The bound 9.2e18 lies just under the qint64 maximum of about 9.223e18, so llround cannot
        // overflow. NaN and infinity are rejected the same way.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            OutOfRange(value, field);
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        return std::llround(d);
    }
    if (IsMoney(value)) {
        const qint64 units = value.value<Money>().Units();
        // This rounds money half away from zero, matching llround. Half a Scale is added in the
        // direction of the sign before the truncating division. With scale S, 2.5 holds 2.5*S
        // units; adding S/2 gives 3*S, which divides to 3. In the same way, -2.5 gives -3.
        const qint64 half = units < 0 ? -Money::Scale / 2 : Money::Scale / 2;
        return (units + half) / Money::Scale;
    }
    // The text is trimmed and must be a whole integer. "12.0" fails toLongLong and falls through
    // to Invalid, even though the double 12.0 would be accepted.
    if (IsString(value)) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    Invalid(value, field, "整数");
}

QVariant ToRangedInteger(const QVariant& value, const QString& field, qint64 low, qint64 high) {
    // The value is narrowed only after the full 64-bit conversion. For an ftSmallint field, 40000
    // reaches OutOfRange, while 12.6 first rounds to 13 and then passes.
    const qint64 n = ToInt64(value, field);
    if (n < low || n > high)
        OutOfRange(value, field);
    return int(n);
}

double ToDouble(const QVariant& value, const QString& field) {
    double d = 0;
    bool ok = true;
    if (value.typeId() == QMetaType::Bool)
        d = value.toBool() ? 1 : 0;
    else if (IsIntegral(value) || IsFloating(value))
        d = value.toDouble();
    else if (IsMoney(value))
        d = double(value.value<Money>().Units()) / Money::Scale;
    else if (IsString(value))
        d = value.toString().trimmed().toDouble(&ok);
    else
        ok = false;
    // ok stays true for every branch except strings and unsupported kinds. This one check
    // therefore rejects unparseable text, unsupported kinds, and NaN or infinity from any source.
    if (!ok || !std::isfinite(d))
        Invalid(value, field, "数值");
    return d;
}

Money ToMoney(const QVariant& value, const QString& field) {
    // maxWhole is the largest whole amount whose units still fit in qint64. Whole numbers beyond
    // it in either direction raise OutOfRange.
    constexpr qint64 maxWhole = std::numeric_limits<qint64>::max() / Money::Scale;
    if (IsMoney(value))
        return value.value<Money>();
    if (value.typeId() == QMetaType::Bool || IsIntegral(value)) {
        const qint64 whole = ToInt64(value, field);
        if (whole > maxWhole || whole < -maxWhole)
            OutOfRange(value, field);
        return Money::FromInteger(whole);
    }
    if (IsFloating(value)) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            Invalid(value, field, "金额");
        // The magnitude is checked before formatting, so an amount too large for money never
        // reaches Money::Parse.
        if (std::fabs(d) >= double(maxWhole))
            OutOfRange(value, field);
        // The double goes through its 15-digit decimal text, so 0.1 becomes exactly 0.1 in money
        // rather than the nearest binary fraction.
        return *Money::Parse(DoubleDecimalText(d));
    }
    if (IsString(value)) {
        if (const std::optional<Money> m = Money::Parse(value.toString()))
            return *m;
    }
    Invalid(value, field, "金额");
}

bool ToBoolean(const QVariant& value, const QString& field) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (IsIntegral(value))
        return value.toLongLong() != 0;
    if (IsFloating(value))
        return value.toDouble() != 0;
    if (IsMoney(value))
        return !value.value<Money>().IsZero();
    if (IsString(value)) {
        // The text is trimmed and lowercased before the lookup, so " Yes " and "TRUE" are
        // accepted. The text "2" is Invalid, even though the integer 2 counts as true.
        const QString t = value.toString().trimmed().toLower();
        static const QStringList yes = {"true", "t", "yes", "y", "1", QStringLiteral("是")};
        static const QStringList no = {"false", "f", "no", "n", "0", QStringLiteral("否")};
        if (yes.contains(t))
            return true;
        if (no.contains(t))
            return false;
    }
    Invalid(value, field, "逻辑值");
}

// what names the expected kind in the error message. ToFieldValue keeps only the date part or the
// time part for ftDate and ftTime.
QDateTime ToDateTime(const QVariant& value, const QString& field, const char* what) {
    std::optional<QDateTime> result;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        result = value.toDateTime();
        break;
    case QMetaType::QDate:
        result = QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        result = QDateTime(TimeOnlyDate(), value.toTime());
        break;
    case QMetaType::QString:
        // Text is tried first as a date or date-time, then as a bare time, which is placed on
        // TimeOnlyDate just like a QTime value.
        result = ParseDateTimeText(value.toString());
        if (!result) {
            if (const std::optional<QTime> t = ParseTimeText(value.toString()))
                result = QDateTime(TimeOnlyDate(), *t);
        }
        break;
    default:
        break;
    }
    if (!result || !result->isValid())
        Invalid(value, field, what);
    return *result;
}

QVariant ToText(const QVariant& value) {
    // Any kind is stored as its ValueText. An empty text form is stored as null rather than as an
    // empty string.
    QString text = ValueText(value);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant ToBytes(const QVariant& value) {
    return value.typeId() == QMetaType::QByteArray ? value : QVariant(ValueText(value).toUtf8());
}

bool IsNullInput(TFieldType type, const QVariant& value) {
    // Invalid dates and times count as null. A string is null when it is empty, or when it is
    // blank and the field is not a text field, so "  " clears an integer field but is kept in a
    // string field. Every other kind is a real value, including 0 and false.
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    case QMetaType::QString:
        break;
    default:
        return false;
    }
    const QString text = value.toString();
    return IsTextType(type) ? text.isEmpty() : text.trimmed().isEmpty();
}

} // namespace

QDate TimeOnlyDate() {
    return QDate(1899, 12, 30);
}

QVariant ToFieldValue(TFieldType type, const QVariant& value, const QString& fieldName) {
    // Null input returns before any conversion, so no branch below ever sees an invalid variant or
    // blank text.
    if (IsNullInput(type, value))
        return {};
    switch (type) {
    case ftString:
    case ftMemo:
    case ftWideString:
        return ToText(value);
    case ftSmallint:
        return ToRangedInteger(value, fieldName, -32768, 32767);
    case ftInteger:
        return ToRangedInteger(value, fieldName, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max());
    case ftWord:
        return ToRangedInteger(value, fieldName, 0, 65535);
    case ftLargeint:
        // ftLargeint keeps the full qint64 with no further range check.
        return ToInt64(value, fieldName);
    case ftBoolean:
        return ToBoolean(value, fieldName);
    case ftFloat:
        return ToDouble(value, fieldName);
    case ftCurrency:
    case ftBCD:
        return QVariant::fromValue(ToMoney(value, fieldName));
    case ftDate:
        return ToDateTime(value, fieldName, "日期").date();
    case ftTime:
        return ToDateTime(value, fieldName, "时间").time();
    case ftDateTime:
        return ToDateTime(value, fieldName, "日期时间");
    case ftBlob:
        return ToBytes(value);
    // ftUnknown, and any code outside the enum, keeps the value as given.
    case ftUnknown:
        break;
    }
    return value;
}

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as "0.3", not
        // "0.30000000000000004".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        break;
    }
    // Money has no built-in type id, so it is checked after the switch. Everything else falls to
    // QVariant::toString.
    if (IsMoney(value))
        return value.value<Money>().ToText();
    return value.toString();
}

QString MoneyDisplayText(Money amount) {
    // The amount starts at four decimals, and trailing zeros are chopped while more than two
    // decimals remain. "12.5000" becomes "12.50", "0.1250" becomes "0.125", and "3.0001" is kept.
    QString text = amount.ToFixed(4);
    const int point = int(text.indexOf(u'.'));
    while (text.size() > point + 3 && text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString DisplayText(TFieldType type, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // Money is checked first, so only non-money values can show as "(BLOB)" in a blob field.
    if (IsMoney(value))
        return MoneyDisplayText(value.value<Money>());
    if (type == ftBlob)
        return QStringLiteral("(BLOB)");
    return ValueText(value);
}

namespace {

// Reads minDigits to maxDigits ASCII digits at pos; -1 when there are fewer.
int ReadNumber(QStringView text, qsizetype& pos, int minDigits, int maxDigits) {
    int value = 0;
    int digits = 0;
    // pos moves past the digits read even when too few were found. Callers therefore treat -1 as a
    // failure instead of retrying at the same place.
    while (digits < maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos++].unicode() - u'0');
        ++digits;
    }
    return digits >= minDigits ? value : -1;
}

bool ReadSeparator(QStringView text, qsizetype& pos, QStringView separators) {
    // Exactly one character from separators is consumed; pos is left unchanged on failure.
    if (pos >= text.size() || !separators.contains(text[pos]))
        return false;
    ++pos;
    return true;
}

// "H:m[:s[.f]]" up to the end of the text; the fraction (after "." or ":") counts milliseconds
// from its first three digits.
std::optional<QTime> ReadTime(QStringView text, qsizetype pos) {
    const int hour = ReadNumber(text, pos, 1, 2);
    if (hour < 0 || !ReadSeparator(text, pos, u":"))
        return std::nullopt;
    const int minute = ReadNumber(text, pos, 1, 2);
    int second = 0;
    int msec = 0;
    if (minute >= 0 && ReadSeparator(text, pos, u":")) {
        second = ReadNumber(text, pos, 1, 2);
        if (second >= 0 && ReadSeparator(text, pos, u".:")) {
            const qsizetype start = pos;
            // Fraction digits are scaled to milliseconds by how many were read: ".5" becomes 500,
            // ".25" becomes 250, and ".123" stays 123. With no digit after the separator, msec
            // stays negative and the time is rejected.
            msec = ReadNumber(text, pos, 1, 3);
            for (qsizetype digits = pos - start; digits < 3; ++digits)
                msec *= 10;
            ReadNumber(text, pos, 0, 6); // finer digits do not count
        }
    }
    const QTime time(hour, minute, second, msec);
    // Leftover characters reject the text, so "12:30x" fails. A missing minute, as in "12:", and
    // an out-of-range part such as 25:00 also fail.
    if (pos != text.size() || minute < 0 || second < 0 || msec < 0 || !time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

// Read by hand: a list of QDateTime formats tried in turn costs more than the rest of a load.
std::optional<QDateTime> ParseDateTimeText(const QString& text) {
    const QStringView t = QStringView(text).trimmed();
    qsizetype pos = 0;
    // The year must be exactly four digits, so "18-3-7" is rejected, while "2018-3-7" reads as 7
    // March 2018 at midnight. Either separator is accepted at each place.
    const int year = ReadNumber(t, pos, 4, 4);
    const bool dateRead = year >= 0 && ReadSeparator(t, pos, u"-/");
    const int month = dateRead ? ReadNumber(t, pos, 1, 2) : -1;
    const int day = month >= 0 && ReadSeparator(t, pos, u"-/") ? ReadNumber(t, pos, 1, 2) : -1;
    // A QDate with any -1 part is invalid. Missing parts and impossible days such as 2018-2-30
    // both end at the check below.
    const QDate date(year, month, day);
    if (day < 0 || !date.isValid())
        return std::nullopt;
    if (pos == t.size())
        return QDateTime(date, QTime(0, 0));
    if (t[pos] != u' ' && t[pos] != u'T')
        return std::nullopt;
    // This skips the single space or T and any further spaces, so "2018-03-07  8:05" reads as
    // 08:05.
    while (++pos < t.size() && t[pos] == u' ') {
    }
    const std::optional<QTime> time = ReadTime(t, pos);
    if (!time)
        return std::nullopt;
    return QDateTime(date, *time);
}

std::optional<QTime> ParseTimeText(const QString& text) {
    // A bare time must fill the whole trimmed text: "8:05" gives 08:05:00.
    return ReadTime(QStringView(text).trimmed(), 0);
}

} // namespace qn
