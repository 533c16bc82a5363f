/*
 * Implements the host's XML document on a QDomDocument, held in a state shared with every node the
 * document hands out. Replacing the whole content (NewRoot, or a LoadXml that succeeds) swaps in a
 * new state rather than changing the old one, so nodes handed out before keep their former tree.
 * Failures store a message in lastError_ for GetLastError. LoadXml and SaveToFile report through
 * ok and return QN_OK either way.
 */
#include "host/services/xml/xmldocument.h"

#include "host/services/xml/xmlnode.h"
#include "host/services/xml/xmlpath.h"

#include <QSaveFile>

namespace qnhost {

XmlDocument::XmlDocument() : state_(std::make_shared<XmlDocState>()) {}

QnRef<IQNXMLDocument> XmlDocument::Create() {
    return QnRef<IQNXMLDocument>(new XmlDocument);
}

qn::HResult XmlDocument::Fail(const QString& text) {
    lastError_ = text;
    return qn::QN_FAIL;
}

qn::HResult XmlDocument::DocumentElement(QnRef<IQNXMLNode>& root) noexcept {
    root = XmlNode::Wrap(state_, state_->doc.documentElement());
    return root ? qn::QN_OK : qn::QN_FALSE;
}

qn::HResult XmlDocument::NewRoot(const QString& name, QnRef<IQNXMLNode>& root) noexcept {
    root = {};
    const QString tag = name.trimmed();
    if (tag.isEmpty())
        return Fail(QStringLiteral("根节点名称为空"));
    // A new state also starts an empty attribute order; earlier nodes stay with the old document.
    state_ = std::make_shared<XmlDocState>();
    QDomDocument& doc = state_->doc;
    root = XmlNode::Wrap(state_, doc.appendChild(doc.createElement(tag)).toElement());
    return qn::QN_OK;
}

qn::HResult XmlDocument::AddChild(IQNXMLNode* parent, const QString& name,
                                  QnRef<IQNXMLNode>& child) noexcept {
    child = {};
    const QString tag = name.trimmed();
    if (tag.isEmpty())
        return Fail(QStringLiteral("节点名称为空"));
    QDomDocument& doc = state_->doc;
    QDomElement under = parent ? XmlNode::ElementOf(parent) : doc.documentElement();
    if (under.isNull()) {
        if (parent)
            return Fail(QStringLiteral("父节点不是本系统的XML节点"));
        // With no parent and no root, the child becomes the new root through NewRoot.
        return NewRoot(tag, child);
    }
    // A node from another document is refused rather than moved. So is a node from this document
    // before NewRoot or LoadXml replaced its state.
    if (under.ownerDocument() != doc)
        return Fail(QStringLiteral("父节点不属于这个文档"));
    child = XmlNode::Wrap(state_, under.appendChild(doc.createElement(tag)).toElement());
    return qn::QN_OK;
}

namespace {
// On a document a path without its leading "/" may start at the document itself, its first step
// naming the root element ("ROOT/COUNT"), or at the root element ("VAA/Name"): the first that
// finds anything.
QList<QDomElement> SelectFromDocument(const QDomDocument& doc, const QString& path) {
    const QString trimmed = path.trimmed();
    // Empty paths and paths that start with "/" go straight to the plain call. For the others, a
    // match found from the document itself wins over the reading relative to the root.
    if (!trimmed.isEmpty() && !trimmed.startsWith(u'/')) {
        const QList<QDomElement> found = SelectXmlElements(doc, doc.documentElement(), u'/' + trimmed);
        if (!found.isEmpty())
            return found;
    }
    return SelectXmlElements(doc, doc.documentElement(), path);
}
} // namespace

qn::HResult XmlDocument::SelectNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept {
    const QList<QDomElement> found = SelectFromDocument(state_->doc, path);
    // Only the first match is returned.
    node = found.isEmpty() ? QnRef<IQNXMLNode>() : XmlNode::Wrap(state_, found.first());
    return found.isEmpty() ? qn::QN_FALSE : qn::QN_OK;
}

qn::HResult XmlDocument::SelectNodes(const QString& path, QList<QnRef<IQNXMLNode>>& nodes) noexcept {
    // Always returns QN_OK; when nothing matches, the list is empty.
    nodes = XmlNode::WrapAll(state_, SelectFromDocument(state_->doc, path));
    return qn::QN_OK;
}

qn::HResult XmlDocument::ForceNode(const QString& path, QnRef<IQNXMLNode>& node) noexcept {
    node = {};
    if (path.contains(u'|') || path.contains(u'*'))
        return Fail(QStringLiteral("路径[%1]不能用来创建节点").arg(path));
    bool absolute = false;
    const QStringList steps = XmlPathSteps(path, &absolute);
    if (steps.isEmpty() || steps.contains(QString()))
        return Fail(QStringLiteral("路径[%1]不完整").arg(path));

    QDomDocument& doc = state_->doc;
    QDomElement current = doc.documentElement();
    // Example: on an empty document, "/Root/A/B" creates Root, then A, then B. On an existing
    // Root, only the missing steps are added.
    if (current.isNull())
        current = doc.appendChild(doc.createElement(steps[0])).toElement();
    else if (current.tagName() != steps[0])
        return Fail(QStringLiteral("文档的根节点是[%1]而不是[%2]").arg(current.tagName(), steps[0]));
    for (qsizetype i = 1; i < steps.size(); ++i) {
        // The first child of that name is followed, so with two A children the path extends the
        // first one.
        QDomElement next = current.firstChildElement(steps[i]);
        if (next.isNull())
            next = current.appendChild(doc.createElement(steps[i])).toElement();
        current = next;
    }
    node = XmlNode::Wrap(state_, current);
    return qn::QN_OK;
}

qn::HResult XmlDocument::LoadXml(const QString& xml, bool& ok) noexcept {
    // Parsed into a separate document, so a failure leaves the current content and its nodes
    // untouched.
    QDomDocument parsed;
    QString message;
    int line = 0;
    int column = 0;
    ok = parsed.setContent(xml, &message, &line, &column);
    if (!ok) {
        lastError_ = QStringLiteral("XML格式错误(第%1行第%2列): %3").arg(line).arg(column).arg(message);
        return qn::QN_OK;
    }
    // The fresh order has no entries, so attributes of the loaded text come out sorted by name,
    // after any that are set later.
    state_ = std::make_shared<XmlDocState>();
    state_->doc = parsed;
    return qn::QN_OK;
}

qn::HResult XmlDocument::SaveToFile(const QString& fileName, bool& ok) noexcept {
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(fileName);
    ok = file.open(QIODevice::WriteOnly) && file.write(XmlMarkup(state_->doc, state_->order).toUtf8()) >= 0 &&
         file.commit();
    if (!ok)
        lastError_ = QStringLiteral("不能写入文件[%1]: %2").arg(fileName, file.errorString());
    return qn::QN_OK;
}

qn::HResult XmlDocument::GetXml(QString& xml) noexcept {
    xml = XmlMarkup(state_->doc, state_->order);
    return qn::QN_OK;
}

qn::HResult XmlDocument::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
