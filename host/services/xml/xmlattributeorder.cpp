/*
 * Keeps, for each element, the order in which its attribute names were first set, and writes
 * elements out in that order through QXmlStreamWriter. Note and Of find an element by node
 * identity. XmlMarkup walks an element recursively: first its noted attributes, then the others
 * sorted by name, then its element, CDATA, text and comment children.
 */
#include "host/services/xml/xmlattributeorder.h"

#include <QXmlStreamWriter>

namespace qnhost {

void XmlAttributeOrder::Note(const QDomElement& element, const QString& name) {
    // Searches from the newest entry. A name already noted keeps its first position.
    for (qsizetype i = entries_.size() - 1; i >= 0; --i) {
        if (entries_[i].element == element) {
            if (!entries_[i].names.contains(name))
                entries_[i].names.append(name);
            return;
        }
    }
    entries_.append({element, {name}});
}

QStringList XmlAttributeOrder::Of(const QDomElement& element) const {
    const qsizetype n = entries_.size();
    for (qsizetype k = 0; k < n; ++k) {
        // Starts after the last hit and wraps around: with three entries and cursor_ at 2, it
        // checks 2, 0, 1. With no entries the loop does not run, so there is no modulo by zero.
        const qsizetype i = (cursor_ + k) % n;
        if (entries_[i].element == element) {
            cursor_ = i + 1;
            return entries_[i].names;
        }
    }
    return {};
}

namespace {

void WriteElement(QXmlStreamWriter& out, const QDomElement& element, const XmlAttributeOrder& order) {
    out.writeStartElement(element.tagName());
    QStringList names = order.Of(element);
    const QDomNamedNodeMap attributes = element.attributes();
    QStringList others;
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!names.contains(name))
            others.append(name);
    }
    others.sort();
    names += others;
    // Noted names whose attribute has since been removed fail hasAttribute and are skipped.
    for (const QString& name : names)
        if (element.hasAttribute(name))
            out.writeAttribute(name, element.attribute(name));
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            WriteElement(out, child.toElement(), order);
        else if (child.isCDATASection())
            out.writeCDATA(child.nodeValue());
        else if (child.isText())
            out.writeCharacters(child.nodeValue());
        else if (child.isComment())
            out.writeComment(child.nodeValue());
    }
    out.writeEndElement();
}

} // namespace

QString XmlMarkup(const QDomNode& node, const XmlAttributeOrder& order) {
    QString text;
    QXmlStreamWriter out(&text);
    if (node.isDocument()) {
        const QDomDocument doc = node.toDocument();
        // Only the xml declaration is copied ahead of the root; other top-level nodes are not
        // written.
        for (QDomNode child = doc.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isProcessingInstruction() && child.nodeName() == u"xml")
                text += QStringLiteral("<?xml ") + child.nodeValue() + QStringLiteral("?>\n");
        if (!doc.documentElement().isNull())
            WriteElement(out, doc.documentElement(), order);
        return text;
    }
    if (node.isElement())
        WriteElement(out, node.toElement(), order);
    return text;
}

} // namespace qnhost
