#pragma once
// The host's XML document over QDomDocument.
//
// Text comes back without indentation or line breaks, so that equal documents give equal texts byte
// for byte. There is no XML declaration unless the loaded text had one; then it comes first, in
// single quotes and followed by one line break (<?xml version='1.0' encoding='UTF-8'?>\n<Root/>).

#include "host/api/iqnxmldocument.h"
#include "host/api/qnobject.h"
#include "host/services/xml/xmlattributeorder.h"

#include <QDomDocument>

namespace qnhost {

class XmlDocument final : public QnObject<IQNXMLDocument> {
public:
    XmlDocument();

    static QnRef<IQNXMLDocument> Create();

    const QDomDocument& Dom() const { return state_->doc; }

    // QN_FALSE and an empty node when the document has no root.
    qn::HResult DocumentElement(QnRef<IQNXMLNode>& root) noexcept override;
    qn::HResult NewRoot(const QString& name, QnRef<IQNXMLNode>& root) noexcept override;
    // A null parent adds to the root element.
    qn::HResult AddChild(IQNXMLNode* parent, const QString& name, QnRef<IQNXMLNode>& child) noexcept override;
    // Relative paths start at the root element. QN_FALSE and an empty node when nothing matches.
    qn::HResult SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept override;
    qn::HResult SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept override;
    // "/Root/A/B" (or "Root/A/B"): the first element at each step, created when missing; an empty
    // document gets the root. Fails on "*", "|", an empty step or a root of another name.
    qn::HResult ForceNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept override;
    // ok false keeps the previous content; the last error tells line, column and reason.
    qn::HResult LoadXml(const QString& xml, bool& ok) noexcept override;
    // Writes the text of GetXml in UTF-8.
    qn::HResult SaveToFile(const QString& fileName, bool& ok) noexcept override;
    qn::HResult GetXml(QString& xml) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    qn::HResult Fail(const QString& text);

    XmlDocStatePtr state_;
    QString lastError_;
};

} // namespace qnhost
