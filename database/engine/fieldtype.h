#pragma once
// The kinds of values a statement binds and a row set carries.

#include "common/money.h"

#include <QDateTime>
#include <QVariant>

namespace qndb {

enum class FieldType { Unknown, Integer, Money, Float, Text, DateTime, Blob, Boolean };

// The kind of a value of that type (money is told by its own type); Unknown for others.
FieldType FieldTypeOf(QMetaType type);

// Date-times travel as text with milliseconds: "yyyy-MM-dd HH:mm:ss.zzz".
QString DateTimeToText(const QDateTime& value);
// Reads a date-time from what a backend hands back (a date-time, or text in the form above or
// without milliseconds, with a "T" or a blank between date and time). Invalid when it is neither.
QDateTime ToDateTime(const QVariant& value);
// Money from a stored value: an integer count of ten-thousandths.
qn::Money MoneyFromStored(const QVariant& value);

} // namespace qndb
