/*
 * Turns the work list's filter into SQL text, into a one-line XML record and back again, gives it
 * a default range, and checks it for a missing or reversed range. Dates are written in kStamp with
 * milliseconds and read back by Parsed, which falls back to a time it is given.
 */
#include "package/features/admission/worklistfilter.h"

#include "package/core/helpers.h"

#include <QDomDocument>

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// Tries the trimmed text as the full stamp, then without milliseconds, then as a date alone, which
// gives midnight of that day. Text that fits none of them, an empty attribute included, gives now.
QDateTime Parsed(const QString& text, const QDateTime& now) {
    for (const QString& format :
         {kStamp, QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        const QDateTime when = QDateTime::fromString(text.trimmed(), format);
        if (when.isValid())
            return when;
    }
    return now;
}

} // namespace

// With the server's date as day D, the range starts at 00:00:00.001 seven days before D and ends
// at 23:59:59.999 on D, with no inpatient number.
TWorkListFilter TWorkListFilter::Defaults(const QDate& serverDate, const QString& userName) {
    return {QDateTime(serverDate.addDays(-7), QTime(0, 0, 0, 1)),
            QDateTime(serverDate, QTime(23, 59, 59, 999)), QString(), userName};
}

QString TWorkListFilter::Refusal() const {
    if (!Start.isValid())
        return QStringLiteral("请选择开始日期！");
    if (!End.isValid())
        return QStringLiteral("请选择结束日期");
    if (End < Start)
        return QStringLiteral("开始日期不能晚于结束日期！");
    return QString();
}

// The time clause needs both ends to be valid, so one invalid end drops it altogether. Blanks
// alone in the number or operator add nothing.
QString TWorkListFilter::Condition() const {
    QString text;
    if (Start.isValid() && End.isValid())
        text += QStringLiteral(" and VAE11 Between") + qn::QuotedStr(Start.toString(kStamp)) +
                QStringLiteral(" and ") + qn::QuotedStr(End.toString(kStamp));
    if (!Number.trimmed().isEmpty())
        text += QStringLiteral(" and VAA04 =") + qn::QuotedStr(Number.trimmed());
    if (!Operator.trimmed().isEmpty())
        text += QStringLiteral(" and BCE03E=") + qn::QuotedStr(Operator.trimmed());
    return text;
}

QString TWorkListFilter::ToXml() const {
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Parameters"));
    doc.appendChild(root);
    QDomElement item = doc.createElement(QStringLiteral("Item"));
    item.setAttribute(QStringLiteral("cde_InStart"), Start.toString(kStamp));
    item.setAttribute(QStringLiteral("cde_InEnd"), End.toString(kStamp));
    item.setAttribute(QStringLiteral("cte_WardStart"), Number);
    item.setAttribute(QStringLiteral("bte_Oper"), Operator);
    root.appendChild(item);
    // An indent of -1 writes the whole document on one line. An invalid Start or End becomes an
    // empty attribute.
    return doc.toString(-1);
}

TWorkListFilter TWorkListFilter::FromXml(const QString& xml, const QDateTime& now) {
    QDomDocument doc;
    // The parse result is not checked. Unreadable XML leaves no Item, so both dates become now and
    // both texts come back empty.
    doc.setContent(xml);
    const QDomElement item = doc.documentElement().firstChildElement(QStringLiteral("Item"));
    return {Parsed(item.attribute(QStringLiteral("cde_InStart")), now),
            Parsed(item.attribute(QStringLiteral("cde_InEnd")), now),
            item.attribute(QStringLiteral("cte_WardStart")), item.attribute(QStringLiteral("bte_Oper"))};
}
