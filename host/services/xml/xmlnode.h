#pragma once
// An element of a host XML document, as handed to the package.

#include "host/api/iqnxmldocument.h"
#include "host/api/qnobject.h"
#include "host/services/xml/xmlattributeorder.h"

#include <QDomDocument>
#include <QDomElement>

namespace qnhost {

class XmlNode final : public QnObject<IQNXMLNode> {
public:
    // The node keeps its document alive, so it stays valid after the document object is gone or
    // has loaded another text.
    XmlNode(XmlDocStatePtr doc, QDomElement element);

    static QnRef<IQNXMLNode> Wrap(const XmlDocStatePtr& doc, const QDomElement& element);
    static QList<QnRef<IQNXMLNode>> WrapAll(const XmlDocStatePtr& doc, const QList<QDomElement>& elements);
    // The element behind a node of this kind; null for a foreign implementation.
    static QDomElement ElementOf(IQNXMLNode* node);

    const QDomElement& Element() const { return element_; }

    qn::HResult GetName(QString& name) noexcept override;
    qn::HResult GetText(QString& text) noexcept override;
    qn::HResult SetText(const QString& text) noexcept override;
    // QN_FALSE and an empty value when the attribute is absent.
    qn::HResult GetAttribute(const QString& name, QString& value) noexcept override;
    qn::HResult SetAttribute(const QString& name, const QString& value) noexcept override;
    qn::HResult SetAttributeValue(const QString& name, const QVariant& value, bool& ok) noexcept override;
    qn::HResult AddChild(const QString& name, QnRef<IQNXMLNode>& child) noexcept override;
    qn::HResult ChildNodes(QList<QnRef<IQNXMLNode>>& children) noexcept override;
    // QN_FALSE and an empty node when nothing matches.
    qn::HResult SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept override;
    qn::HResult SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept override;
    qn::HResult GetXml(QString& xml) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    XmlDocStatePtr doc_;
    QDomElement element_;
    QString lastError_;
};

} // namespace qnhost
