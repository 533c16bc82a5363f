#pragma once
// Reading the record XML a procedure receives: <Root><Group><Ie A="1" B="x"/>...</Group>
// <OperInfo .../></Root>. Each row is the attributes of one element, by name.

#include <QHash>
#include <QList>
#include <QString>

namespace qndb {

using XmlRow = QHash<QString, QString>;

class RecordXml {
public:
    // Raises EDbError when the text is not XML or has no Root element.
    static RecordXml Parse(const QString& text);

    // The rows under Root/group (any element name), in order.
    QList<XmlRow> Rows(const QString& group) const;
    // The attributes of Root/OperInfo; empty when there is none.
    XmlRow OperInfo() const;

private:
    QHash<QString, QList<XmlRow>> groups_;
};

} // namespace qndb
