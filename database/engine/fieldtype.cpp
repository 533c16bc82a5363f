/*
 * Maps Qt value types to the engine's field kinds, and converts date-times and money between their
 * stored and in-memory forms. ToDateTime tries a fast positional reader on text first. It then
 * falls back to QDateTime::fromString with a list of patterns, and last to padding or cutting the
 * fraction of a second to three digits.
 */
#include "database/engine/fieldtype.h"

#include "common/integertype.h"

#include <optional>

namespace qndb {

// Money and integers are checked before the switch. Money is told by its own meta type, and any
// type qn::IsIntegerType accepts becomes Integer.
FieldType FieldTypeOf(QMetaType type) {
    if (type == QMetaType::fromType<qn::Money>())
        return FieldType::Money;
    if (qn::IsIntegerType(type))
        return FieldType::Integer;
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    // Bare dates and bare times count as DateTime too.
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

QString DateTimeToText(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// The digits at [from, from + count) as a number; -1 when one is not a digit.
int Digits(QStringView text, int from, int count) {
    // Callers read at most four digits at a time, so value stays small.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The form the database keeps ("yyyy-MM-dd", then " HH:mm", ":ss", ".z" to ".zzzzzz"; "T" for the
// space too), read by position: a list of many thousand rows reads one in each row, and the
// general parser costs many times the engine's own reading.
std::optional<QDateTime> StoredDateTime(QStringView text) {
    const qsizetype n = text.size();
    // The dashes at positions 4 and 7 are checked first. A non-digit in a field gives -1, which
    // makes the QDate below invalid.
    if (n < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
    if (!date.isValid())
        return std::nullopt;
    // A ten-character text is a bare date and becomes midnight of that day.
    if (n == 10)
        return date.startOfDay();
    // Sixteen characters is the shortest form with a time ("yyyy-MM-dd HH:mm"). Seconds then take
    // positions 17 and 18, and a fraction starts at 20.
    if (n < 16 || (text[10] != u' ' && text[10] != u'T') || text[13] != u':')
        return std::nullopt;
    int second = 0, ms = 0;
    if (n > 16) {
        if (n < 19 || text[16] != u':')
            return std::nullopt;
        second = Digits(text, 17, 2);
        if (n > 19) {
            // decimals counts the digits after the dot: a length of 23 gives 3, and a length of 26
            // gives 6.
            const int decimals = int(n - 20);
            if (text[19] != u'.' || decimals < 1 || decimals > 6)
                return std::nullopt;
            // Only the first three decimals count; any further ones are checked to be digits and
            // then dropped. One or two decimals are scaled: ".5" reads 5 and becomes 500 ms, and
            // ".05" reads 5 and becomes 50 ms.
            const int fraction = Digits(text, 20, std::min(decimals, 3));
            if (fraction < 0 || (decimals > 3 && Digits(text, 23, decimals - 3) < 0))
                return std::nullopt;
            ms = decimals == 1 ? fraction * 100 : decimals == 2 ? fraction * 10 : fraction;
        }
    }
    // Hour and minute are read here; a non-digit in either gives -1 and an invalid time.
    const QTime time(Digits(text, 11, 2), Digits(text, 14, 2), second, ms);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

} // namespace

QDateTime ToDateTime(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    // A QDate becomes the start of its day.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (value.metaType().id() == QMetaType::QString) {
        if (const std::optional<QDateTime> stored = StoredDateTime(value.toString()))
            return *stored;
    }
    // This path is reached for non-text values and for text the positional reader rejects, such as
    // text with surrounding blanks. A "T" separator is turned into a blank because every pattern
    // below uses a blank.
    QString text = value.toString().trimmed();
    if (text.size() > 10 && (text[10] == u'T' || text[10] == u' '))
        text[10] = u' ';
    // Longest pattern first, so milliseconds are kept whenever the text has exactly three.
    for (const char* pattern :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (parsed.isValid())
            return parsed;
    }
    // Some servers write fewer or more than three decimals of a second.
    const int dot = int(text.indexOf(u'.', 19));
    // Only a dot right after the seconds is handled: ".1234567" keeps "123", and ".5" is padded to
    // "500".
    if (dot == 19) {
        QString fraction = text.mid(20).left(3).leftJustified(3, u'0');
        return QDateTime::fromString(text.left(19) + u'.' + fraction,
                                     QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    // An invalid QDateTime when nothing matched.
    return QDateTime();
}

qn::Money MoneyFromStored(const QVariant& value) {
    // A value that toLongLong cannot read gives a count of 0.
    return qn::Money::FromUnits(value.toLongLong());
}

} // namespace qndb
