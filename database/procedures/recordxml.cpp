/*
 * Parses record XML into lists of attribute rows, grouped by element name under Root. Parse is the
 * only producer of groups_; Rows and OperInfo only read it afterwards.
 */
#include "database/procedures/recordxml.h"

#include "database/engine/dberror.h"

#include <QDomDocument>

namespace qndb {

namespace {
XmlRow AttributesOf(const QDomElement& element) {
    XmlRow row;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr a = attributes.item(i).toAttr();
        row.insert(a.name(), a.value());
    }
    return row;
}
} // namespace

RecordXml RecordXml::Parse(const QString& text) {
    QDomDocument doc;
    QString message;
    int line = 0;
    if (!doc.setContent(text, &message, &line))
        throw EDbError(QStringLiteral("XML格式错误(第%1行): %2").arg(line).arg(message));
    const QDomElement root = doc.documentElement();
    // Root matches in any case, but group names are compared case-sensitively.
    if (root.tagName().compare(QLatin1String("Root"), Qt::CaseInsensitive) != 0)
        throw EDbError(QStringLiteral("XML缺少Root节点."));
    RecordXml xml;
    for (QDomElement group = root.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        // An empty group still gets an entry, and a repeated group name appends to the same list.
        QList<XmlRow>& rows = xml.groups_[group.tagName()];
        // OperInfo has no child rows, so its own attributes form its single row.
        if (group.tagName() == u"OperInfo") {
            rows.append(AttributesOf(group));
            continue;
        }
        for (QDomElement item = group.firstChildElement(); !item.isNull(); item = item.nextSiblingElement())
            rows.append(AttributesOf(item));
    }
    return xml;
}

QList<XmlRow> RecordXml::Rows(const QString& group) const {
    return groups_.value(group);
}

XmlRow RecordXml::OperInfo() const {
    const QList<XmlRow> rows = groups_.value(QStringLiteral("OperInfo"));
    return rows.isEmpty() ? XmlRow() : rows.first();
}

} // namespace qndb
