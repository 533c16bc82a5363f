/*
 * Reads and writes connection settings as "key=value;..." text. SplitPairs parses the text into
 * lower-cased keys and unquoted values, Parse maps those keys and their alternative spellings onto
 * ConnectionSettings, and ToString writes them back, with Quoted wrapping values that would
 * otherwise break the format.
 */
#include "database/engine/connectionsettings.h"

#include "database/engine/dberror.h"

#include <QHash>

namespace qndb {

namespace {
// Keys run to the next '=', trimmed and lower-cased. A value is either a double-quoted run, where
// "" stands for one quote and text after the closing quote up to ';' is skipped, or trimmed text
// up to the next ';'. Example: A="x;""y"";B=1 gives a = x;"y" and b = 1. A repeated key keeps its
// last value, an empty key is dropped, and trailing text without '=' is ignored.
QHash<QString, QString> SplitPairs(const QString& text) {
    QHash<QString, QString> pairs;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const int eq = int(text.indexOf(u'=', i));
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QString value;
        while (i < n && text[i].isSpace())
            ++i;
        if (i < n && text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"' && i + 1 < n && text[i + 1] == u'"') {
                    value += u'"';
                    i += 2;
                } else if (text[i] == u'"') {
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
            }
            const int semi = int(text.indexOf(u';', i));
            i = semi < 0 ? n : semi + 1;
        } else {
            const int semi = int(text.indexOf(u';', i));
            value = text.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            pairs.insert(key, value);
    }
    return pairs;
}

// Leaves a value bare unless it holds ';' or '"'; otherwise each quote is doubled and the value
// wrapped, the inverse of SplitPairs: a;b becomes "a;b".
QString Quoted(const QString& value) {
    if (!value.contains(u';') && !value.contains(u'"'))
        return value;
    QString v = value;
    v.replace(u'"', QStringLiteral("\"\""));
    return u'"' + v + u'"';
}
} // namespace

ConnectionSettings ConnectionSettings::Parse(const QString& text) {
    const QHash<QString, QString> pairs = SplitPairs(text);
    ConnectionSettings s;
    const QString provider = pairs.value(QStringLiteral("provider")).toLower();
    // A missing provider means SQLite.
    if (provider == u"sqlite" || provider.isEmpty())
        s.backend = Backend::SQLite;
    else if (provider == u"postgresql" || provider == u"postgres" || provider == u"pgsql")
        s.backend = Backend::PostgreSQL;
    else
        throw EDbError(QStringLiteral("不支持的数据库类型[%1]").arg(pairs.value(QStringLiteral("provider"))));
    // SQLite takes "data source", else "database"; PostgreSQL overwrites that with "database",
    // else "initial catalog".
    s.database = pairs.value(QStringLiteral("data source"), pairs.value(QStringLiteral("database")));
    if (s.backend == Backend::PostgreSQL)
        s.database = pairs.value(QStringLiteral("database"), pairs.value(QStringLiteral("initial catalog")));
    s.host = pairs.value(QStringLiteral("host"), pairs.value(QStringLiteral("server")));
    // A missing or non-numeric port gives 0, which Open and ToString treat as unset.
    s.port = pairs.value(QStringLiteral("port")).toInt();
    s.user = pairs.value(QStringLiteral("user id"), pairs.value(QStringLiteral("user")));
    s.password = pairs.value(QStringLiteral("password"));
    s.options = pairs.value(QStringLiteral("options"));
    // Only a present key replaces the default; a non-numeric value gives 0.
    if (pairs.contains(QStringLiteral("busy timeout")))
        s.busyTimeoutMs = pairs.value(QStringLiteral("busy timeout")).toInt();
    if (s.database.isEmpty())
        throw EDbError(QStringLiteral("数据库连接串没有指定数据库."));
    return s;
}

// SQLite writes only provider, file and busy time-out; PostgreSQL skips an empty host, user,
// password or options and a zero port. A masked password does not parse back to the real one.
QString ConnectionSettings::ToString(bool withPassword) const {
    QStringList parts;
    if (backend == Backend::SQLite) {
        parts << QStringLiteral("Provider=SQLite") << QStringLiteral("Data Source=") + Quoted(database);
        parts << QStringLiteral("Busy Timeout=%1").arg(busyTimeoutMs);
        return parts.join(u';');
    }
    parts << QStringLiteral("Provider=PostgreSQL");
    if (!host.isEmpty())
        parts << QStringLiteral("Host=") + Quoted(host);
    if (port)
        parts << QStringLiteral("Port=%1").arg(port);
    parts << QStringLiteral("Database=") + Quoted(database);
    if (!user.isEmpty())
        parts << QStringLiteral("User ID=") + Quoted(user);
    if (!password.isEmpty())
        parts << QStringLiteral("Password=") + (withPassword ? Quoted(password) : QStringLiteral("******"));
    if (!options.isEmpty())
        parts << QStringLiteral("Options=") + Quoted(options);
    return parts.join(u';');
}

} // namespace qndb
