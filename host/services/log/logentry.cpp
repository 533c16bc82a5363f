/*
 * Turns a log entry into one tab-separated line, escaping each text field so that a tab or line
 * break inside it can never split the line or shift the fields.
 */
#include "host/services/log/logentry.h"

namespace qnhost {

namespace {

// The backslash is escaped as well, so a field holding a backslash followed by n prints as three
// characters while a real line break prints as two, and the two never read back the same.
QString Escaped(const QString& field) {
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString LogLine(const LogEntry& entry) {
    return QStringList{entry.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")),
                       QString::number(entry.level),
                       Escaped(entry.module),
                       Escaped(entry.category),
                       Escaped(entry.action),
                       Escaped(entry.detail)}
        .join(u'\t');
}

} // namespace qnhost
