#include "package/features/patient/patientlookup.h"

#include "package/core/helpers.h"

#include <QList>

namespace {

QString Range(const QString& column, const QString& prefix) {
    return QStringLiteral("%1 >= %2 and %1 < %3")
        .arg(column, qn::QuotedStr(prefix), qn::QuotedStr(TPatientLookup::PrefixEnd(prefix)));
}

QString Equal(const QString& column, const QString& text) {
    return column + QStringLiteral(" = ") + qn::QuotedStr(text);
}

} // namespace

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
    if (last >= 0xD800 && last <= 0xDFFF) // surrogates are not characters
        last = 0xE000;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

QString TPatientLookup::Condition(TPatientLookupWay way, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return QStringLiteral(" and 1=0");
    switch (way) {
    case TPatientLookupWay::PinyinPrefix:
        return QStringLiteral(" and ") + Range(QStringLiteral("a.ABBRP"), text.toUpper());
    case TPatientLookupWay::NamePrefix:
        return QStringLiteral(" and ") + Range(QStringLiteral("a.VAA05"), text);
    case TPatientLookupWay::NameContains:
        return QStringLiteral(" and a.VAA01 IN (SELECT k.VAA01 FROM VAA1_NameKey k WHERE ") +
               Range(QStringLiteral("k.NameKey"), text) + u')';
    case TPatientLookupWay::IdNumber:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA15"), text.toUpper());
    case TPatientLookupWay::Phone:
        return QStringLiteral(" and (") + Equal(QStringLiteral("a.VAA35"), text) + QStringLiteral(" or ") +
               Equal(QStringLiteral("a.VAA34"), text) + u')';
    case TPatientLookupWay::MemberCard:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA02"), text);
    case TPatientLookupWay::VisitCard:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA65"), text);
    case TPatientLookupWay::InpatientNo:
        return QStringLiteral(" and ") + Equal(QStringLiteral("a.VAA04"), text);
    }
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
