/*
 * Turns a lookup way and a typed text into a SQL condition and loads pages of matching patients.
 * Prefix ways become a half-open range ending at PrefixEnd, and exact ways become equality.
 * LoadPage sends exact ways straight to the register's paging. For the other ways it pages by key:
 * a first query takes at most `rows` keys, ordered by the way's field and then the patient id,
 * continuing after the last patient listed. A second query then lists only those patients.
 * LastListed supplies the `after` that the next call needs.
 */
#include "package/features/patient/patientlookup.h"

#include "common/cleantext.h"

#include "package/core/helpers.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/patient/patientregister.h"

#include <QList>

namespace {

// With prefix "Zh" on VAA05 this gives a.VAA05 >= 'Zh' and a.VAA05 < 'Zi': every text starting
// with "Zh" and nothing past it.
QString Range(const QString& column, const QString& prefix) {
    return QStringLiteral("%1 >= %2 and %1 < %3")
        .arg(column, qn::QuotedStr(prefix), qn::QuotedStr(TPatientLookup::PrefixEnd(prefix)));
}

QString Equal(const QString& column, const QString& text) {
    return column + QStringLiteral(" = ") + qn::QuotedStr(text);
}

} // namespace

// "AB" becomes "AC". Trailing U+10FFFF points are dropped before raising, so "A" followed by
// U+10FFFF becomes "B". An empty prefix comes back unchanged.
QString TPatientLookup::PrefixEnd(const QString& prefix) {
    QList<uint> points = prefix.toUcs4();
    if (points.isEmpty())
        return prefix;
    // The highest code point has no successor: drop it and raise the one before.
    while (!points.isEmpty() && points.last() >= 0x10FFFF)
        points.removeLast();
    if (points.isEmpty())
        return QString(QChar(0xFFFF)); // not reached by typed text
    uint& last = points.last();
    ++last;
    // Raising U+D7FF would land on a surrogate; jumping to U+E000 keeps the end a valid text that
    // still sorts after the prefix.
    if (last >= 0xD800 && last <= 0xDFFF) // surrogates are not characters
        last = 0xE000;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QString TPatientLookup::Condition(TPatientLookupWay way, const QString& typed) {
    // Stray code units are removed and the text trimmed before the emptiness test, so a text of
    // only spaces also finds nobody.
    const QString text = qn::WithoutInvalidCodeUnits(typed).trimmed();
    if (text.isEmpty())
        return QStringLiteral(" and 1=0");
    switch (way) {
    case TPatientLookupWay::PinyinPrefix:
        // Initials are upper-cased, so typing "zs" gives the range 'ZS' to 'ZT'.
        return QStringLiteral(" and ") + Range(QStringLiteral("a.ABBRP"), text.toUpper());
    case TPatientLookupWay::NamePrefix:
        return QStringLiteral(" and ") + Range(QStringLiteral("a.VAA05"), text);
    case TPatientLookupWay::NameContains:
        // The range runs on the name keys, not on the name: a key starting with the text belongs
        // to a name containing it, and the IN yields each patient from the keys that matched.
        return QStringLiteral(" and a.VAA01 IN (SELECT k.VAA01 FROM VAA1_NameKey k WHERE ") +
               Range(QStringLiteral("k.NameKey"), text) + u')';
    case TPatientLookupWay::IdNumber:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA15"), text.toUpper());
    case TPatientLookupWay::Phone:
        // A phone number matches either of the two phone columns.
        return QStringLiteral(" and (") + Equal(QStringLiteral("a.VAA35"), text) + QStringLiteral(" or ") +
               Equal(QStringLiteral("a.VAA34"), text) + u')';
    case TPatientLookupWay::MemberCard:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA02"), text);
    case TPatientLookupWay::VisitCard:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA65"), text);
    case TPatientLookupWay::InpatientNo:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA04"), text);
    }
    // A value outside the enum finds nobody, like an empty text.
    return QStringLiteral(" and 1=0");
}

QString TPatientLookup::Name(TPatientLookupWay way) {
    switch (way) {
    case TPatientLookupWay::PinyinPrefix:
        return QStringLiteral("PinyinPrefix");
    case TPatientLookupWay::NamePrefix:
        return QStringLiteral("NamePrefix");
    case TPatientLookupWay::NameContains:
        return QStringLiteral("NameContains");
    case TPatientLookupWay::IdNumber:
        return QStringLiteral("IdNumber");
    case TPatientLookupWay::Phone:
        return QStringLiteral("Phone");
    case TPatientLookupWay::MemberCard:
        return QStringLiteral("MemberCard");
    case TPatientLookupWay::VisitCard:
        return QStringLiteral("VisitCard");
    case TPatientLookupWay::InpatientNo:
        return QStringLiteral("InpatientNo");
    }
    return QString();
}

namespace {

// The field a prefix way reads, in whose order its pages come; empty for the other ways.
QString OrderField(TPatientLookupWay way) {
    switch (way) {
    case TPatientLookupWay::PinyinPrefix:
        return QStringLiteral("ABBRP");
    case TPatientLookupWay::NamePrefix:
        return QStringLiteral("VAA05");
    default:
        return QString();
    }
}

// Every way other than the three range ways counts as exact, and its whole result is paged by the
// register.
bool IsExact(TPatientLookupWay way) {
    return way != TPatientLookupWay::PinyinPrefix && way != TPatientLookupWay::NamePrefix &&
           way != TPatientLookupWay::NameContains;
}

} // namespace

qint64 TPatientLookup::LastListed(const TMemTable& table) {
    const int id = table.FieldIndex(QStringLiteral("VAA01"));
    // 0 when the table has no VAA01 column or no rows, which LoadPage reads as the first page.
    return id < 0 || table.RowCount() == 0 ? 0 : table.RowValue(table.RowCount() - 1, id).toLongLong();
}

bool TPatientLookup::LoadPage(TMemTable& table, TPatientLookupWay way, const QString& text, qint64 after,
                              int rows) {
    QString condition = Condition(way, text);
    // Exact ways keep their condition and hand paging to the register.
    if (IsExact(way))
        return TPatientRegister::LoadPage(table, TPatientRegister::AllPatients, condition, after, rows);
    const QString field = OrderField(way);
    // "Contains" has no order field, so it continues by patient alone: after 1050 the condition
    // gains " and a.VAA01 > 1050".
    if (after > 0 && field.isEmpty()) {
        condition += QStringLiteral(" and a.VAA01 > ") + QString::number(after);
    } else if (after > 0) {
        // After the last patient listed: a later field, or the same field and a later patient.
        QString last;
        const int id = table.FieldIndex(QStringLiteral("VAA01"));
        const int column = table.FieldIndex(field);
        // The last patient's field value is looked up from the bottom of the rows shown. If that
        // patient is not there, last stays empty and the comparison runs against an empty literal.
        for (int i = table.RowCount() - 1; i >= 0 && id >= 0 && column >= 0; --i) {
            if (table.RowValue(i, id).toLongLong() == after) {
                last = table.RowValue(i, column).toString();
                break;
            }
        }
        // One pass of the texts: a name holding "%3" stays the name.
        condition += QStringLiteral(" and (a.%1 > %2 or (a.%1 = %2 and a.VAA01 > %3))")
                         .arg(field, qn::QuotedStr(last), QString::number(after));
    }
    // With the last row at ABBRP 'ZS' and VAA01 1050, the condition above and this order continue
    // with 'ZS' patients above 1050, then later initials.
    const QString order =
        field.isEmpty() ? QStringLiteral("a.VAA01") : QStringLiteral("a.%1, a.VAA01").arg(field);
    TMemTable keys;
    // The limit sits on the key query over VAA1 alone, so the database stops after `rows` keys
    // before any listing joins.
    RequireCoreDM().OpenSqlToTable(
        keys,
        QStringLiteral("SELECT a.VAA01 FROM VAA1 a WHERE 1 = 1%1 ORDER BY %2 LIMIT %3")
            .arg(condition, order, QString::number(rows)),
        false, true, false);
    QStringList found;
    for (int i = 0; i < keys.RowCount(); ++i)
        found.append(QString::number(keys.RowValue(i, 0).toLongLong()));
    // No keys means " and 1=0", so an empty page lists nobody rather than every patient.
    const QString only = found.isEmpty() ? QStringLiteral(" and 1=0")
                                         : QStringLiteral(" and a.VAA01 IN (%1)").arg(found.join(u','));
    const QString pageOrder =
        field.isEmpty() ? QStringLiteral("page.VAA01") : QStringLiteral("page.%1, page.VAA01").arg(field);
    // Offset 0 and the same limit, because the keys already chose the page. The flag is true only
    // for the first page, which is what makes it replace the rows instead of adding to them.
    RequireCoreDM().OpenSqlToTable(
        table, TPatientRegister::PageSql(TPatientRegister::AllPatients, only, 0, rows, pageOrder), false,
        after <= 0, false);
    // A full key page reports that more may follow: 200 keys for rows 200 gives true even when
    // none remain, 150 gives false.
    return keys.RowCount() >= rows;
}
