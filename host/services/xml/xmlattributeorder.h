#pragma once
// The order in which attributes were set on the elements of a document. The DOM keeps attributes
// in a hash, so its own text comes out in a different order on every run; the host writes them
// in the order they were set (RecordID before the fields, OperInfo as listed), so equal documents
// give equal texts and diagnostic copies read as their writers meant.

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QStringList>
#include <memory>

namespace qnhost {

class XmlAttributeOrder {
public:
    void Note(const QDomElement& element, const QString& name);
    // Names in the order they were set; attributes never noted (from a loaded text) are left out.
    QStringList Of(const QDomElement& element) const;

private:
    struct Entry {
        QDomElement element;
        QStringList names;
    };
    QList<Entry> entries_;
    mutable qsizetype cursor_ = 0; // writers ask in document order, mostly the order of creation
};

// A document with the order of its attributes; nodes share it, so they stay valid when the
// document object loads another text.
struct XmlDocState {
    QDomDocument doc;
    XmlAttributeOrder order;
};
using XmlDocStatePtr = std::shared_ptr<XmlDocState>;

// The markup of a node without indentation or line breaks, attributes in the order they were set
// (others after them, by name).
QString XmlMarkup(const QDomNode& node, const XmlAttributeOrder& order);

} // namespace qnhost
