/*
 * Evaluates the slash-and-pipe paths of the header against a DOM tree. SelectXmlElements first
 * splits a union with ExpandXmlPath. It then runs each alternative through SelectSingle, which
 * parses the steps with XmlPathSteps and walks down one child level per step. A single alternative
 * is returned in the order of that walk. A union is merged without duplicates and sorted into
 * document order by comparing DocumentPosition vectors.
 */
#include "host/services/xml/xmlpath.h"

#include <algorithm>
#include <vector>

namespace qnhost {

namespace {

// Child indexes from the document node down to e: comparing them orders elements as in the text.
std::vector<int> DocumentPosition(const QDomNode& e) {
    std::vector<int> position;
    // Each index counts every sibling node, including text and comments. The loop stops at the
    // document node, so the first entry after reversal is the document element's place among the
    // document's own children.
    for (QDomNode n = e; !n.parentNode().isNull(); n = n.parentNode()) {
        int index = 0;
        for (QDomNode s = n.previousSibling(); !s.isNull(); s = s.previousSibling())
            ++index;
        position.push_back(index);
    }
    // With the root-side index first, lexicographic vector comparison puts an ancestor, whose
    // vector is a prefix, before all its descendants.
    std::reverse(position.begin(), position.end());
    return position;
}

QList<QDomElement> ChildElements(const QDomElement& parent, const QString& step) {
    QList<QDomElement> children;
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (step == u'*' || c.tagName() == step)
            children.append(c);
    return children;
}

QList<QDomElement> SelectSingle(const QDomDocument& doc, const QDomElement& context, const QString& path) {
    bool absolute = false;
    const QStringList steps = XmlPathSteps(path, &absolute);
    // An empty path, or one with an empty step such as "a//b" or "a/", selects nothing.
    if (steps.isEmpty() || steps.contains(QString()))
        return {};
    QList<QDomElement> current;
    int first = 0;
    if (absolute) {
        const QDomElement root = doc.documentElement();
        // For an absolute path the first step must name the document element itself, or be "*".
        // That step is consumed here, so "/Root" alone returns the root.
        if (root.isNull() || (steps[0] != u'*' && root.tagName() != steps[0]))
            return {};
        current.append(root);
        first = 1;
    } else {
        // For a relative path the first step names a child of the context, not the context itself.
        if (context.isNull())
            return {};
        current.append(context);
    }
    // Each pass replaces the set with the matching children of all current elements, and the loop
    // ends early once a step matches nothing.
    for (int i = first; i < steps.size() && !current.isEmpty(); ++i) {
        QList<QDomElement> next;
        for (const QDomElement& e : current)
            next += ChildElements(e, steps[i]);
        current = next;
    }
    return current;
}

} // namespace

QStringList XmlPathSteps(const QString& path, bool* absolute) {
    const QString trimmed = path.trimmed();
    *absolute = trimmed.startsWith(u'/');
    // Only one leading slash is dropped, so "//a" yields an empty first step and selects nothing.
    QStringList steps = trimmed.mid(*absolute ? 1 : 0).split(u'/');
    for (QString& s : steps)
        s = s.trimmed();
    // Splitting an empty string gives one empty step, which is cleared here so that "" and "/"
    // produce no steps.
    if (steps.size() == 1 && steps[0].isEmpty())
        steps.clear();
    return steps;
}

QStringList ExpandXmlPath(const QString& path) {
    const QStringList parts = path.split(u'|');
    QStringList expanded;
    // split never returns an empty list, so parts[0] always exists, even for an empty path.
    const QString first = parts[0].trimmed();
    expanded.append(first);
    const qsizetype cut = first.lastIndexOf(u'/');
    // The prefix runs up to and including the last slash of the first alternative. With no slash
    // it is empty, so "Item|Row" expands to "Item" and "Row".
    const QString prefix = cut < 0 ? QString() : first.left(cut + 1);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString alternative = parts[i].trimmed();
        // A relative alternative is joined to the prefix, not to the whole first path: "/a/b|c"
        // gives "/a/c".
        expanded.append(alternative.startsWith(u'/') ? alternative : prefix + alternative);
    }
    return expanded;
}

QList<QDomElement> SelectXmlElements(const QDomDocument& doc, const QDomElement& context,
                                     const QString& path) {
    const QStringList alternatives = ExpandXmlPath(path);
    if (alternatives.size() == 1)
        return SelectSingle(doc, context, alternatives[0]);

    QList<QDomElement> all;
    for (const QString& alternative : alternatives)
        for (const QDomElement& e : SelectSingle(doc, context, alternative))
            if (!all.contains(e))
                all.append(e);
    std::vector<std::pair<std::vector<int>, QDomElement>> ordered;
    for (const QDomElement& e : all)
        ordered.emplace_back(DocumentPosition(e), e);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<QDomElement> result;
    for (const auto& [position, e] : ordered)
        result.append(e);
    return result;
}

} // namespace qnhost
