/*
 * Parses the XML a package answers into a FormList. The text must parse and its root must be
 * FormList; otherwise there is no list, and the optional error text gets the reason, with line and
 * column for a parse failure. Each direct Item child becomes one FormListItem, in document order.
 * A missing attribute reads as empty text, id 0, visible true or handle 0.
 */
#include "host/services/application/formlist.h"

#include <QDomDocument>

namespace qnhost {

namespace {

// Blank text keeps the fallback. Otherwise only "1" or "true" in any casing counts as set, so
// "yes" or "0" give false.
bool Flag(const QString& text, bool fallback) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    return t == u'1' || t.compare(u"true", Qt::CaseInsensitive) == 0;
}

quintptr Handle(const QString& text) {
    bool ok = false;
    // Base 0 accepts decimal, 0x-prefixed hex or leading-0 octal: "123" and "0x7B" both give 123.
    // Unparsable or empty text gives 0.
    const quintptr h = text.trimmed().toULongLong(&ok, 0);
    return ok ? h : 0;
}

} // namespace

std::optional<FormList> ParseFormList(const QString& xml, QString* error) {
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(xml, &message, &line, &column)) {
        if (error)
            *error =
                QStringLiteral("功能列表不是有效的XML(第%1行第%2列): %3").arg(line).arg(column).arg(message);
        return std::nullopt;
    }
    const QDomElement root = doc.documentElement();
    if (root.tagName() != u"FormList") {
        if (error)
            *error = QStringLiteral("功能列表的根节点是[%1]而不是[FormList]").arg(root.tagName());
        return std::nullopt;
    }
    FormList list;
    list.version = root.attribute(QStringLiteral("Ver"));
    list.command = root.attribute(QStringLiteral("Cmd"));
    for (QDomElement e = root.firstChildElement(QStringLiteral("Item")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Item"))) {
        FormListItem item;
        // toInt answers 0 for text that is not a number.
        item.id = e.attribute(QStringLiteral("ID")).trimmed().toInt();
        item.formClass = e.attribute(QStringLiteral("FormClass"));
        item.caption = e.attribute(QStringLiteral("Caption"));
        // This is all the text inside the element, trimmed. A self-closed Item of the open-window
        // list gives an empty string.
        item.description = e.text().trimmed();
        item.visible = Flag(e.attribute(QStringLiteral("Visible")), true);
        item.handle = Handle(e.attribute(QStringLiteral("Handle")));
        list.items.append(item);
    }
    return list;
}

} // namespace qnhost
