/*
 * Computes column totals over a TMemTable and writes them with a number format. ComputeFooter
 * hands sums and averages to SumOrAverage and maxima and minima to Extreme. FormatFooter finds the
 * first digit run of the format with FindPattern and replaces only that run with NumberText.
 * NumberText uses DecimalQuotient for exact ratios, amounts and integers, and fixed-point text for
 * doubles. FooterAllowed and DefaultFooterFormat give callers the permitted kinds and the default
 * formats.
 */
#include "package/ui/grids/footersummary.h"

#include "common/integertype.h"

#include "common/money.h"
#include "package/data/comparevalue.h"
#include "package/data/fieldvalue.h"
#include "package/data/memtable.h"

#include <QRegularExpression>

namespace {

QVariant Ratio(qint64 numerator, qint64 denominator) {
    return QVariant::fromValue(TFooterRatio{numerator, denominator});
}

// Whole numbers and amounts as integers over a common denominator; doubles apart.
QVariant SumOrAverage(const TMemTable& table, int field, bool average) {
    // The column's declared type, not each value's type, decides whether values are added as
    // amounts in units, as integers or as doubles.
    const TFieldType type = table.Field(field).DataType();
    qint64 total = 0;
    double floatTotal = 0;
    qint64 count = 0;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QVariant value = table.RowValue(row, field);
        // Null values are skipped and not counted, so an average is taken over the non-null values
        // only.
        if (!value.isValid())
            continue;
        ++count;
        if (IsMoneyType(type))
            total += value.value<qn::Money>().Units();
        else if (IsIntegerType(type))
            total += value.toLongLong();
        else
            floatTotal += value.toDouble();
    }
    // An average of no values is null, while a sum of no values is zero.
    if (average && count == 0)
        return {};
    if (type == ftFloat)
        return average ? floatTotal / double(count) : floatTotal;
    const qint64 scale = IsMoneyType(type) ? qn::Money::Scale : 1;
    // Example: integer values 1, 2 and 2 averaged give the ratio 5/3, which is written as 1.666667
    // under six decimals. A sum keeps the denominator at scale alone.
    return Ratio(total, scale * (average ? count : 1));
}

QVariant Extreme(const TMemTable& table, int field, bool maximum) {
    QVariant best;
    TCompareValue bestKey;
    for (int row = 0; row < table.RowCount(); ++row) {
        const QVariant value = table.RowValue(row, field);
        const TCompareValue key = TCompareValue::Of(value);
        // Null values are skipped, so the first non-null value becomes the first best value.
        if (key.IsNull())
            continue;
        const std::optional<int> order = TCompareValue::Compare(key, bestKey);
        // When Compare gives no order, the value cannot be compared and never replaces the current
        // best. With no non-null values the result stays null.
        if (bestKey.IsNull() || (order && (maximum ? *order > 0 : *order < 0))) {
            best = value;
            bestKey = key;
        }
    }
    return best;
}

// The number part of a format: its decimals, most and fewest.
struct NumberPattern {
    qsizetype Start = -1;
    qsizetype Length = 0;
    int MaxDecimals = 0;
    int MinDecimals = 0;
};

NumberPattern FindPattern(const QString& format) {
    // The run starts with 0 or #, may go on with 0, # and commas, and may end with a point and
    // more 0 or #. For "0.00##" this gives MaxDecimals 4 and MinDecimals 2.
    static const QRegularExpression run(QStringLiteral("[0#][0#,]*(\\.[0#]*)?"));
    NumberPattern pattern;
    const QRegularExpressionMatch match = run.match(format);
    if (!match.hasMatch())
        return pattern;
    pattern.Start = match.capturedStart();
    pattern.Length = match.capturedLength();
    const QString decimals = match.captured(1).mid(1);
    pattern.MaxDecimals = int(decimals.size());
    // MinDecimals counts the decimals before the first #, so "0.######" gives 0 and "0.000" gives
    // 3.
    pattern.MinDecimals = int(decimals.indexOf(u'#') < 0 ? decimals.size() : decimals.indexOf(u'#'));
    return pattern;
}

QString NumberText(const QVariant& value, const NumberPattern& pattern) {
    // Ratios from sums and averages are divided exactly, so no double rounding happens before the
    // decimals are cut.
    if (value.canConvert<TFooterRatio>() && value.userType() == qMetaTypeId<TFooterRatio>()) {
        const auto ratio = value.value<TFooterRatio>();
        return DecimalQuotient(ratio.Numerator, ratio.Denominator, pattern.MaxDecimals, pattern.MinDecimals);
    }
    if (value.userType() == qMetaTypeId<qn::Money>())
        return DecimalQuotient(value.value<qn::Money>().Units(), qn::Money::Scale, pattern.MaxDecimals,
                               pattern.MinDecimals);
    // Doubles are printed with MaxDecimals and then lose trailing zeros beyond MinDecimals.
    // Example: 2.5 under "0.00##" gives "2.5000", which becomes "2.50".
    if (value.typeId() == QMetaType::Double) {
        QString text = QString::number(value.toDouble(), 'f', pattern.MaxDecimals);
        while (text.contains(u'.') && text.size() - text.indexOf(u'.') - 1 > pattern.MinDecimals &&
               text.endsWith(u'0'))
            text.chop(1);
        // A point left with no decimals is dropped. Example: 3.0 under "0.##" gives "3.00", then
        // "3.", then "3".
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    // Any other number, such as an integer maximum, is written as the value over 1.
    return DecimalQuotient(value.toLongLong(), 1, pattern.MaxDecimals, pattern.MinDecimals);
}

bool IsNumberValue(const QVariant& value) {
    // Dates and texts fail this test, so FormatFooter writes them with ValueText and ignores the
    // format.
    const int type = value.userType();
    return type == qMetaTypeId<TFooterRatio>() || type == qMetaTypeId<qn::Money>() ||
           qn::IsFloatType(value.metaType()) || qn::IsInteger(value);
}

} // namespace

bool FooterAllowed(TFieldType type, TFooterKind kind) {
    switch (kind) {
    case TFooterKind::Count:
        return true;
    case TFooterKind::Sum:
    case TFooterKind::Average:
        return IsNumericType(type);
    default:
        // Maximum and minimum take number or date-time columns.
        return IsNumericType(type) || IsDateTimeType(type);
    }
}

QVariant ComputeFooter(const TMemTable& table, int field, TFooterKind kind) {
    switch (kind) {
    case TFooterKind::Count:
        // The count is the table's row count, so rows whose value is null are counted too, and
        // field is not read.
        return qint64(table.RowCount());
    case TFooterKind::Sum:
        return SumOrAverage(table, field, false);
    case TFooterKind::Average:
        return SumOrAverage(table, field, true);
    case TFooterKind::Max:
        return Extreme(table, field, true);
    case TFooterKind::Min:
        return Extreme(table, field, false);
    }
    return {};
}

QString DefaultFooterFormat(TFooterKind kind, bool footerFormat) {
    if (!footerFormat)
        return kind == TFooterKind::Count ? QStringLiteral("0") : QStringLiteral("0.######");
    switch (kind) {
    case TFooterKind::Sum:
        return QStringLiteral("合计(0.######)");
    case TFooterKind::Average:
        return QStringLiteral("平均值(0.######)");
    case TFooterKind::Max:
        return QStringLiteral("最大值(0.######)");
    case TFooterKind::Min:
        return QStringLiteral("最小值(0.######)");
    case TFooterKind::Count:
        return QStringLiteral("共(0)条");
    }
    return QString();
}

QString FormatFooter(const QString& format, const QVariant& value) {
    // A null total, such as an average of no values, gives empty text.
    if (!value.isValid())
        return QString();
    if (!IsNumberValue(value))
        return qn::ValueText(value);
    const NumberPattern pattern = FindPattern(format);
    // A format with no digit run is returned as it stands, and the value is not shown.
    if (pattern.Start < 0)
        return format;
    QString text = format;
    // Only the run is replaced. Example: a count of 12 under "共(0)条" gives "共(12)条".
    return text.replace(pattern.Start, pattern.Length, NumberText(value, pattern));
}

QString DecimalQuotient(qint64 numerator, qint64 denominator, int maxDecimals, int minDecimals) {
    // A zero denominator gives empty text.
    if (denominator == 0)
        return QString();
    // The sign is found first, and both magnitudes are widened to __int128 before they are negated
    // and multiplied by a power of ten.
    const bool negative = (numerator < 0) != (denominator < 0) && numerator != 0;
    __int128 num = numerator < 0 ? -__int128(numerator) : __int128(numerator);
    const __int128 den = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    __int128 pow = 1;
    for (int i = 0; i < maxDecimals; ++i)
        pow *= 10;
    // Adding den to twice the scaled numerator and dividing by twice den rounds the magnitude half
    // up. Example: 1/8 with two decimals gives (200+8)/16 = 13, written "0.13".
    const __int128 scaled = (2 * num * pow + den) / (2 * den); // half away from zero
    QString text = QString::number(qint64(scaled / pow));
    // Leading zeros of the fraction are restored. Example: 0.05 gives scaled 5 over pow 100,
    // written "05".
    QString fraction = QString::number(qint64(scaled % pow)).rightJustified(maxDecimals, u'0');
    // With no decimals pow is 1, so scaled % pow gives the text "0", and it is cleared.
    if (maxDecimals == 0)
        fraction.clear();
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    // The minus sign is added only when the rounded value is not zero. Example: -1/1000 with two
    // decimals gives scaled 0 and is written "0", not "-0".
    return negative && scaled != 0 ? u'-' + text : text;
}
