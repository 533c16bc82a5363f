/*
 * Exposes one DOM element to the package through the XML node interface, holding the document
 * state it shares with its document object and with every other node. Reads and writes go straight
 * to the wrapped QDomElement. Each attribute write is also reported to the state's order record,
 * which GetXml passes to XmlMarkup along with the element. Path queries call SelectXmlElements
 * with this element as the context, and each element found or created is wrapped again through
 * Wrap, so every result holds the same shared state. Problems that are not signalled by the result
 * code leave a message for GetLastError.
 */
#include "host/services/xml/xmlnode.h"

#include "host/services/xml/xmlpath.h"
#include "host/services/xml/xmlvalue.h"

#include <QTextStream>

namespace qnhost {

XmlNode::XmlNode(XmlDocStatePtr doc, QDomElement element)
    : doc_(std::move(doc)), element_(std::move(element)) {}

QnRef<IQNXMLNode> XmlNode::Wrap(const XmlDocStatePtr& doc, const QDomElement& element) {
    // A null element becomes an empty reference rather than a node, so callers test the reference
    // and never get a node around a null element.
    if (element.isNull())
        return {};
    return QnRef<IQNXMLNode>(new XmlNode(doc, element));
}

QList<QnRef<IQNXMLNode>> XmlNode::WrapAll(const XmlDocStatePtr& doc, const QList<QDomElement>& elements) {
    QList<QnRef<IQNXMLNode>> nodes;
    nodes.reserve(elements.size());
    // A null element in the input gives an empty reference at the same position, so the output has
    // one entry per input element.
    for (const QDomElement& e : elements)
        nodes.append(Wrap(doc, e));
    return nodes;
}

QDomElement XmlNode::ElementOf(IQNXMLNode* node) {
    if (auto* own = dynamic_cast<XmlNode*>(node))
        return own->element_;
    return {};
}

qn::HResult XmlNode::GetName(QString& name) noexcept {
    name = element_.tagName();
    return qn::QN_OK;
}

qn::HResult XmlNode::GetText(QString& text) noexcept {
    text = element_.text();
    return qn::QN_OK;
}

qn::HResult XmlNode::SetText(const QString& text) noexcept {
    // Every child node is removed, including child elements and comments as well as text, so
    // setting the text of an element with children discards them.
    while (!element_.firstChild().isNull())
        element_.removeChild(element_.firstChild());
    // An empty text leaves the element with no children at all, which is how an element's content
    // is cleared.
    if (!text.isEmpty())
        element_.appendChild(doc_->doc.createTextNode(text));
    return qn::QN_OK;
}

qn::HResult XmlNode::GetAttribute(const QString& name, QString& value) noexcept {
    if (!element_.hasAttribute(name)) {
        value.clear();
        return qn::QN_FALSE;
    }
    value = element_.attribute(name);
    return qn::QN_OK;
}

qn::HResult XmlNode::SetAttribute(const QString& name, const QString& value) noexcept {
    element_.setAttribute(name, value);
    // The shared order record learns of every attribute written through a node, and GetXml hands
    // that record to XmlMarkup.
    doc_->order.Note(element_, name);
    return qn::QN_OK;
}

qn::HResult XmlNode::SetAttributeValue(const QString& name, const QVariant& value, bool& ok) noexcept {
    const std::optional<QString> text = XmlValueText(value);
    // A value with no text form leaves the attribute untouched and sets ok to false, yet the call
    // still answers QN_OK. Callers must check ok, and the reason is kept for GetLastError.
    ok = text.has_value();
    if (!ok) {
        lastError_ =
            QStringLiteral("属性[%1]的值(%2)不能写成文本").arg(name, QString::fromLatin1(value.typeName()));
        return qn::QN_OK;
    }
    element_.setAttribute(name, *text);
    doc_->order.Note(element_, name);
    return qn::QN_OK;
}

qn::HResult XmlNode::AddChild(const QString& name, QnRef<IQNXMLNode>& child) noexcept {
    // Blanks around the name are dropped before the element is created. An all-blank name fails
    // with QN_FAIL and an empty child.
    const QString tag = name.trimmed();
    if (tag.isEmpty()) {
        lastError_ = QStringLiteral("节点名称为空");
        child = {};
        return qn::QN_FAIL;
    }
    // The new element is created by the shared document and appended after any existing children.
    child = Wrap(doc_, element_.appendChild(doc_->doc.createElement(tag)).toElement());
    return qn::QN_OK;
}

qn::HResult XmlNode::ChildNodes(QList<QnRef<IQNXMLNode>>& children) noexcept {
    QList<QDomElement> elements;
    // Only element children are listed, so text and comment nodes are skipped.
    for (QDomElement c = element_.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        elements.append(c);
    children = WrapAll(doc_, elements);
    return qn::QN_OK;
}

qn::HResult XmlNode::SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept {
    const QList<QDomElement> found = SelectXmlElements(doc_->doc, element_, path);
    node = found.isEmpty() ? QnRef<IQNXMLNode>() : Wrap(doc_, found.first());
    return found.isEmpty() ? qn::QN_FALSE : qn::QN_OK;
}

qn::HResult XmlNode::SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept {
    // When nothing matches, the answer is an empty list with QN_OK, unlike SelectNode, which
    // answers QN_FALSE.
    nodes = WrapAll(doc_, SelectXmlElements(doc_->doc, element_, path));
    return qn::QN_OK;
}

qn::HResult XmlNode::GetXml(QString& xml) noexcept {
    xml = XmlMarkup(element_, doc_->order);
    return qn::QN_OK;
}

qn::HResult XmlNode::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
