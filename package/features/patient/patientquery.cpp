/*
 * Holds the patient query settings of one dialog. Condition turns them into SQL text, Check
 * validates the ticked date ranges, and ToXml/FromXml carry the settings through the dialog's XML.
 * The four date ranges share one table, which pairs each range, reached through a pointer to
 * member, with its control names. That table gives Check, ToXml and FromXml the same order and
 * attribute names.
 */
#include "package/features/patient/patientquery.h"

#include "package/core/helpers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The one day format, used both in the condition literals and in the XML attributes.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The start is the day as written; the end gets " 23:59:59", so the whole end day is included.
// Without blank, the quote follows "between" with no space.
QString Between(const QString& column, const TVaaQuerySettings::TDateRange& range, bool blank) {
    return QStringLiteral(" and ") + column + QStringLiteral(" between") +
           (blank ? QStringLiteral(" ") : QString()) + qn::QuotedStr(range.Start.toString(kDay)) +
           QStringLiteral(" and ") + qn::QuotedStr(range.End.toString(kDay) + QStringLiteral(" 23:59:59"));
}

// Insurance number and IC card both map to VAA65. An unknown kind yields no column, and Condition
// then adds no identity.
const char* IdColumn(int kind) {
    switch (kind) {
    case TVaaQuerySettings::ByName:
        return "VAA05";
    case TVaaQuerySettings::ByCard:
        return "VAA02";
    case TVaaQuerySettings::ByOutpatientNo:
        return "VAA03";
    case TVaaQuerySettings::ByInsuranceNo:
    case TVaaQuerySettings::ByIcCard:
        return "VAA65";
    case TVaaQuerySettings::ByIdNumber:
        return "VAA15";
    default:
        return nullptr;
    }
}

// The controls of the date ranges: check box, start and end.
struct RangeControls {
    // A pointer to member, so one loop serves all four ranges.
    TVaaQuerySettings::TDateRange TVaaQuerySettings::*range;
    const char* check;
    const char* start;
    const char* end;
};
// This order fixes both which range's refusal Check reports first and the attribute order ToXml
// writes.
const RangeControls kRanges[] = {
    {&TVaaQuerySettings::Registered, "chk_InDate", "cde_InStart", "cde_InEnd"},
    {&TVaaQuerySettings::Born, "chk_BirDate", "cde_BirSrat", "cde_BirEnd"},
    {&TVaaQuerySettings::Admitted, "chk_InHosDate", "cde_InhosStrat", "cde_InHosEnd"},
    {&TVaaQuerySettings::Discharged, "chk_OutHosDate", "cde_OutHosStart", "cde_OutHosEnd"},
};

} // namespace

TVaaQuerySettings TVaaQuerySettings::Defaults(const QDate& today) {
    TVaaQuerySettings s;
    s.Registered = {true, today.addDays(-7), today};
    // The birth range reaches 150 years back but starts unticked.
    s.Born = {false, today.addYears(-150), today};
    s.Admitted = {false, today.addDays(-7), today};
    s.Discharged = {false, today.addDays(-7), today};
    return s;
}

// Unticked ranges are skipped even with invalid dates. The first ticked range that fails wins,
// with its start checked before its end.
std::optional<TVaaQuerySettings::TRefusal> TVaaQuerySettings::Check() const {
    for (const RangeControls& c : kRanges) {
        const TDateRange& r = this->*c.range;
        if (!r.On)
            continue;
        if (!r.Start.isValid())
            return TRefusal{QStringLiteral("查询日期不能为空！"), QString::fromLatin1(c.start)};
        if (!r.End.isValid())
            return TRefusal{QStringLiteral("查询日期不能为空！"), QString::fromLatin1(c.end)};
        // Equal start and end days pass; only a start after the end is refused.
        if (r.Start > r.End)
            return TRefusal{QStringLiteral("开始日期不能晚于结束日期！"), QString::fromLatin1(c.start)};
    }
    return std::nullopt;
}

QString TVaaQuerySettings::Condition() const {
    QString text = QStringLiteral(" and 1=1 ");
    if (Registered.On)
        text += Between(QStringLiteral("VAA75"), Registered, true);
    if (Born.On)
        text += Between(QStringLiteral("VAA12"), Born, true);
    // The inpatient number is trimmed both for the emptiness test and for the literal.
    if (!InpatientNo.trimmed().isEmpty())
        text += QStringLiteral(" and VAA04=") + qn::QuotedStr(InpatientNo.trimmed());
    bool isKey = false;
    // " 02 " reads as 2 and becomes '2', while "男" or an empty text is not a number and adds
    // nothing.
    const int sex = Sex.trimmed().toInt(&isKey);
    // The key is a number and nothing else; quoted, it compares with the text column on every
    // backend.
    if (isKey)
        text += QStringLiteral(" and a.ABW01=") + qn::QuotedStr(QString::number(sex));
    // The fee class is used untrimmed, unlike the other texts.
    if (!FeeClass.isEmpty())
        text += QStringLiteral(" and a.ABC02=") + qn::QuotedStr(FeeClass);
    if (!Area.trimmed().isEmpty())
        text += QStringLiteral(" and VAA31=") + qn::QuotedStr(Area.trimmed());
    const char* column = IdColumn(IdKind);
    // An identity condition needs both a known kind and a non-blank value.
    if (column && !IdValue.trimmed().isEmpty())
        text += QStringLiteral(" and ") + QLatin1String(column) + u'=' + qn::QuotedStr(IdValue.trimmed());
    if (Admitted.On)
        text += Between(QStringLiteral("VAE11"), Admitted, false);
    // Only the discharge column is qualified with b.; admission and discharge use the form without
    // the space after "between".
    if (Discharged.On)
        text += Between(QStringLiteral("b.VAE26"), Discharged, false);
    return text;
}

// Writes a single Parameters/Item element with one attribute per control. An empty sex or fee
// class is written as "-1", which FromXml turns back into empty, and chk_Default is always False.
QString TVaaQuerySettings::ToXml() const {
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("Parameters"));
    w.writeStartElement(QStringLiteral("Item"));
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    for (const RangeControls& c : kRanges) {
        const TDateRange& r = this->*c.range;
        w.writeAttribute(QString::fromLatin1(c.check), flag(r.On));
        // An invalid date is written as an empty text and comes back as an invalid date.
        w.writeAttribute(QString::fromLatin1(c.start), r.Start.toString(kDay));
        w.writeAttribute(QString::fromLatin1(c.end), r.End.toString(kDay));
    }
    w.writeAttribute(QStringLiteral("cte_InWardNo"), InpatientNo);
    w.writeAttribute(QStringLiteral("clc_Sex"), Sex.isEmpty() ? QStringLiteral("-1") : Sex);
    w.writeAttribute(QStringLiteral("clc_FeeStyle"), FeeClass.isEmpty() ? QStringLiteral("-1") : FeeClass);
    w.writeAttribute(QStringLiteral("btn_Area"), Area);
    w.writeAttribute(QStringLiteral("cic_IDKind"), QString::number(IdKind));
    w.writeAttribute(QStringLiteral("cte_Value"), IdValue);
    w.writeAttribute(QStringLiteral("chk_Default"), flag(false));
    w.writeEndElement();
    w.writeEndElement();
    return xml;
}

TVaaQuerySettings TVaaQuerySettings::FromXml(const QString& xml, const QDate& today) {
    // Without an Item element the defaults come back unchanged; the area is never read, so it
    // stays empty.
    TVaaQuerySettings s = Defaults(today);
    QXmlStreamReader r(xml);
    while (!r.atEnd() && !(r.isStartElement() && r.name() == u"Item"))
        r.readNext();
    if (r.atEnd())
        return s;
    const QXmlStreamAttributes a = r.attributes();
    const auto text = [&](const char* name) { return a.value(QString::fromLatin1(name)).toString(); };
    const auto value = [&](const char* name) {
        const QString v = text(name);
        return v == u"-1" ? QString() : v;
    };
    for (const RangeControls& c : kRanges) {
        TDateRange& range = s.*c.range;
        // Only the exact text "True" ticks a range. Once an Item is found, every range is
        // overwritten, and a missing attribute leaves it unticked with invalid dates.
        range.On = text(c.check) == u"True";
        range.Start = QDate::fromString(text(c.start), kDay);
        range.End = QDate::fromString(text(c.end), kDay);
    }
    s.InpatientNo = text("cte_InWardNo");
    s.Sex = value("clc_Sex");
    s.FeeClass = value("clc_FeeStyle");
    bool ok = false;
    // A kind that is not a number falls back to ByName. A number outside the kinds is kept, and
    // Condition then adds no identity.
    const int kind = text("cic_IDKind").toInt(&ok);
    s.IdKind = ok ? kind : ByName;
    s.IdValue = text("cte_Value");
    return s;
}
