#pragma once
// Path selection over DOM elements, shared by documents and nodes.
//
// A path is a list of element names separated by "/". A leading "/" starts at the document
// element ("/Root/VAA"); otherwise the path starts at the context element ("Parameters/Item").
// "*" matches any element; names are case-sensitive; blanks around a path or a step are ignored
// ("/Root/VAA/Ie " finds Ie).
//
// "a|b|c" is a union. An alternative that starts with "/" is an absolute path of its own; any other
// alternative after the first replaces the last step of the first one, so
// "/xml/return_code|result_code|refund_id" selects /xml/return_code, /xml/result_code and
// /xml/refund_id, and "Item|Row" from a node selects its Item and Row children. The result is in
// document order without duplicates, so a single selection answers the first match in the document.

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

namespace qnhost {

// The alternatives of a union path, each written out in full.
QStringList ExpandXmlPath(const QString& path);

// Elements matching path, evaluated at context (absolute alternatives start at doc's root).
QList<QDomElement> SelectXmlElements(const QDomDocument& doc, const QDomElement& context,
                                     const QString& path);

// The steps of a single path without blanks; absolute is set when it starts at the root.
QStringList XmlPathSteps(const QString& path, bool* absolute);

} // namespace qnhost
