#pragma once
// Footer totals of a grid column, computed over the rows a table shows, without widgets.
//
// Sums and averages are exact: whole numbers and amounts are added as integers (amounts in
// ten-thousandths), and an average is kept as the exact fraction sum/count until it is written
// with the footer's number of decimals (rounded half away from zero). Only columns of binary
// floating point are added as doubles. A count counts the rows shown.

#include "package/data/fieldtype.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

class TMemTable;

enum class TFooterKind { Sum, Average, Max, Min, Count };

struct TFooterItem {
    QString FieldName;
    TFooterKind Kind = TFooterKind::Sum;
    // A number format as "合计(0.######)" or "0位": the first run of 0, # and . is the number,
    // the rest is shown as it stands; a format without digits is shown alone. Empty: the kind's
    // plain format.
    QString Format;
};

// An exact quotient, the value of sums and averages of whole numbers and amounts.
struct TFooterRatio {
    qint64 Numerator = 0;
    qint64 Denominator = 1;
};
Q_DECLARE_METATYPE(TFooterRatio)

// Sum and average need a number column, maximum and minimum a number or date column; a count
// takes any column. Other totals of a column without a value type are dropped.
bool FooterAllowed(TFieldType type, TFooterKind kind);

// The total over the rows shown: a TFooterRatio for sums and averages of whole numbers and amounts,
// a double for floating-point columns, the column's own value for maximum and minimum, a qint64
// for counts. Null when there is nothing to total (an average, maximum or minimum of no values).
QVariant ComputeFooter(const TMemTable& table, int field, TFooterKind kind);

// The kind's format: with the footer format on "合计(0.######)", "平均值(0.######)",
// "最大值(0.######)", "最小值(0.######)", "共(0)条"; otherwise "0.######" and, for a count, "0".
QString DefaultFooterFormat(TFooterKind kind, bool footerFormat);

// Writes a total with a format; dates and texts (a maximum of dates) are written as they are.
QString FormatFooter(const QString& format, const QVariant& value);

// num/den written with at most maxDecimals decimals and at least minDecimals, rounded half away
// from zero.
QString DecimalQuotient(qint64 numerator, qint64 denominator, int maxDecimals, int minDecimals = 0);
