#pragma once
// Values of table fields. Every field keeps one kind of QVariant for its type, and whatever is
// written into a field is converted to that kind on the way in:
//
//   ftString, ftMemo, ftWideString   QString
//   ftSmallint, ftInteger, ftWord    int (range-checked: 16-bit, 32-bit, unsigned 16-bit)
//   ftLargeint                       qint64
//   ftBoolean                        bool
//   ftFloat                          double
//   ftCurrency, ftBCD                qn::Money (exact; a double is taken at 15 significant digits)
//   ftDate, ftTime, ftDateTime       QDate, QTime, QDateTime (local time)
//   ftBlob                           QByteArray
//   ftUnknown                        the value as given
//
// Null is an invalid QVariant. Empty text is null for every type (blank text too, except in text
// fields), so a cleared editor clears the field and no empty attribute reaches record XML.
// A value that does not convert raises EConvertError naming the field.

#include "common/money.h"
#include "package/data/fieldtype.h"

#include <QDateTime>
#include <QVariant>
#include <optional>

namespace qn {

QVariant ToFieldValue(TFieldType type, const QVariant& value, const QString& fieldName);

// The text form of a value, as a field's AsString gives it: numbers plainly (doubles to 15
// significant digits), money in its shortest form ("12.5"), booleans "True"/"False", dates
// "yyyy-MM-dd", times "HH:mm:ss", date-times "yyyy-MM-dd HH:mm:ss", bytes as UTF-8; null is empty.
QString ValueText(const QVariant& value);

// The text a grid shows: as ValueText, except money with two to four decimals ("12.50",
// "0.125", "3.0001": cashiers read amounts in yuan and fen, and a fourth-decimal amount still
// shows exactly) and bytes as "(BLOB)".
QString DisplayText(TFieldType type, const QVariant& value);
QString MoneyDisplayText(Money amount);

// Date-times written as "yyyy-MM-dd HH:mm:ss" with optional milliseconds (after "." or ":"),
// "yyyy-MM-dd HH:mm", "yyyy-MM-dd" or with "T" between date and time; "/" may separate the date
// and leading zeros may be left out ("2018-3-7").
std::optional<QDateTime> ParseDateTimeText(const QString& text);
// "HH:mm:ss" with optional milliseconds, or "HH:mm".
std::optional<QTime> ParseTimeText(const QString& text);

// The day a time of day falls on when it is read as a date-time: day 0 of the serial date-times
// that older stored values count from.
QDate TimeOnlyDate();

} // namespace qn
