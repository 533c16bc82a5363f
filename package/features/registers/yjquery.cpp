/*
 * Holds the register's query value: today's defaults, the check that refuses a query, the SQL
 * filter fragment, and an XML round trip. ToXml and FromXml use the same attribute names and the
 * kTime format, so a value reads back as it was written. A begin time that is invalid is the
 * exception and reads back as the given now.
 */
#include "package/features/registers/yjquery.h"

#include "package/core/helpers.h"

#include <QDomDocument>

namespace {

// This one format is used for the filter's times and for both directions of the XML.
const char* const kTime = "yyyy-MM-dd HH:mm:ss";

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Fields other than the two times keep their declared defaults, so collections and refunds are on
// and settled deposits are off.
TYjQuerySettings TYjQuerySettings::Defaults(const QDate& today) {
    TYjQuerySettings s;
    s.Begin = QDateTime(today, QTime(0, 0, 0));
    s.End = QDateTime(today, QTime(23, 59, 59));
    return s;
}

std::optional<QString> TYjQuerySettings::Refusal() const {
    // One kind of record is enough. Only both boxes off is refused.
    if (!Collections && !Refunds)
        return QStringLiteral("收款记录或者退款记录至少选择一种！");
    return std::nullopt;
}

QString TYjQuerySettings::FilterText() const {
    QString filter;
    // Each clause starts with " and " so the text can be appended to an existing condition. The
    // time range is applied to a.VBL18 only when both ends are valid.
    if (Begin.isValid() && End.isValid())
        filter += QStringLiteral(" and a.VBL18 between") +
                  qn::QuotedStr(Begin.toString(QLatin1String(kTime))) + QStringLiteral(" and ") +
                  qn::QuotedStr(End.toString(QLatin1String(kTime)));
    if (!WardId.trimmed().isEmpty())
        filter += QStringLiteral(" and VAE94=") + qn::QuotedStr(WardId.trimmed());
    if (!Name.trimmed().isEmpty())
        filter += QStringLiteral(" and VAA05=") + qn::QuotedStr(Name.trimmed());
    // The clause compares the id, not the name. For example, "所有操作员" with OperatorId 5 adds no
    // clause.
    if (!Operator.trimmed().isEmpty() && Operator.trimmed() != QStringLiteral("所有操作员"))
        filter += QStringLiteral(" and a.BCE01=") + QString::number(OperatorId);
    // With both kinds on no VBL05 clause is added. With only collections on the filter is VBL05=0,
    // and with only refunds it is VBL05=1.
    if (Collections && !Refunds)
        filter += QStringLiteral(" and VBL05=0");
    if (Refunds && !Collections)
        filter += QStringLiteral(" and VBL05=1 ");
    // Leaving settled deposits off drops rows whose a.VAK01 is set and non-zero. Turning them on
    // adds nothing.
    if (!Settled)
        filter += QStringLiteral(" and isnull(a.VAK01,0)=0 ");
    return filter;
}

QString TYjQuerySettings::ToXml() const {
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Parameters"));
    doc.appendChild(root);
    QDomElement item = doc.createElement(QStringLiteral("Item"));
    root.appendChild(item);
    item.setAttribute(QStringLiteral("cde_BeginTime"), Begin.toString(QLatin1String(kTime)));
    item.setAttribute(QStringLiteral("cte_EndTime"), End.toString(QLatin1String(kTime)));
    item.setAttribute(QStringLiteral("cte_WardId"), WardId);
    item.setAttribute(QStringLiteral("cte_Name"), Name);
    item.setAttribute(QStringLiteral("BCE01"), QString::number(OperatorId));
    item.setAttribute(QStringLiteral("cdc_Oper"), Operator);
    item.setAttribute(QStringLiteral("chk_Sk"), Flag(Collections));
    item.setAttribute(QStringLiteral("chk_Tk"), Flag(Refunds));
    item.setAttribute(QStringLiteral("chk_Jz"), Flag(Settled));
    // An indent of -1 writes the document without line breaks or indentation.
    return doc.toString(-1);
}

TYjQuerySettings TYjQuerySettings::FromXml(const QString& xml, const QDateTime& now) {
    QDomDocument doc;
    // A parse failure is not checked. Every attribute then reads as empty: begin becomes now, end
    // is invalid, the id is 0 and every flag is false. Refusal then refuses such a value.
    doc.setContent(xml);
    const QDomElement item = doc.documentElement().firstChildElement(QStringLiteral("Item"));
    TYjQuerySettings s;
    const QDateTime begin =
        QDateTime::fromString(item.attribute(QStringLiteral("cde_BeginTime")), QLatin1String(kTime));
    s.Begin = begin.isValid() ? begin : now;
    s.End = QDateTime::fromString(item.attribute(QStringLiteral("cte_EndTime")), QLatin1String(kTime));
    s.WardId = item.attribute(QStringLiteral("cte_WardId"));
    s.Name = item.attribute(QStringLiteral("cte_Name"));
    s.OperatorId = item.attribute(QStringLiteral("BCE01")).toInt();
    s.Operator = item.attribute(QStringLiteral("cdc_Oper"));
    s.Collections = item.attribute(QStringLiteral("chk_Sk")) == QLatin1String("1");
    s.Refunds = item.attribute(QStringLiteral("chk_Tk")) == QLatin1String("1");
    s.Settled = item.attribute(QStringLiteral("chk_Jz")) == QLatin1String("1");
    return s;
}
