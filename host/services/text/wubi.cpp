/*
 * Reads the first wubi key of characters from SQLite tables opened read-only on first use. Each
 * table that opens and has both the goucima and phrases tables gets its own named Qt SQL
 * connection, kept until destruction. FirstKeyOf asks these connections in the listed order and
 * caches each character's key, 0 included. Opening is tried once per object, and when no table
 * opens, problem_ keeps the reason.
 */
#include "host/services/text/wubi.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace qnhost {

namespace {

const QString TableFolder = QStringLiteral("/usr/share/ibus-table/tables/");

// Wubi uses the keys a to y; z is the learning key and marks radicals without a code of their own.
bool IsWubiKey(QChar key) {
    return key >= u'a' && key <= u'y';
}

// Connection names are registered process-wide, so the counter keeps tables of different WubiTable
// objects from sharing one name.
QString NewConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("qn_wubi_%1").arg(counter.fetchAndAddRelaxed(1));
}

// Rows whose code is empty or starts with z are passed over; they do not end the search.
char FirstValidKey(QSqlQuery& query) {
    while (query.next()) {
        const QString code = query.value(0).toString();
        if (!code.isEmpty() && IsWubiKey(code.front()))
            return char(code.front().toUpper().unicode());
    }
    return 0;
}

} // namespace

WubiTable::WubiTable(QStringList files) : files_(std::move(files)) {}

WubiTable::~WubiTable() {
    for (const QString& name : std::as_const(connections_)) {
        // database(name, false) looks up the connection without reopening it.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

QStringList WubiTable::InstalledFiles() {
    return {TableFolder + QStringLiteral("wubi-jidian86.db"),
            TableFolder + QStringLiteral("wubi-haifeng86.db")};
}

bool WubiTable::IsAvailable() {
    Open();
    return !connections_.isEmpty();
}

void WubiTable::Open() {
    if (opened_)
        return;
    // Set before trying, so missing tables are not searched for again on every call.
    opened_ = true;
    for (const QString& file : std::as_const(files_))
        OpenTable(file);
    if (connections_.isEmpty())
        problem_ = QStringLiteral("五笔码表不可用（请安装 ibus-table-wubi）：%1").arg(files_.join(u'、'));
}

bool WubiTable::OpenTable(const QString& file) {
    if (!QFileInfo(file).isFile())
        return false;
    const QString name = NewConnectionName();
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        usable = db.open() && db.tables().contains(QStringLiteral("goucima")) &&
                 db.tables().contains(QStringLiteral("phrases"));
        if (!usable)
            db.close();
    }
    if (usable)
        connections_.append(name);
    else
        QSqlDatabase::removeDatabase(name);
    return usable;
}

char WubiTable::LookUp(const QString& connection, const QString& character) const {
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT goucima FROM goucima WHERE zi = ?"));
    query.addBindValue(character);
    if (query.exec())
        if (const char key = FirstValidKey(query))
            return key;
    // Fallback when goucima has no usable row. The longest typing code comes first, so a full code
    // is tried before a short one.
    query.prepare(
        QStringLiteral("SELECT tabkeys FROM phrases WHERE phrase = ? ORDER BY length(tabkeys) DESC"));
    query.addBindValue(character);
    return query.exec() ? FirstValidKey(query) : 0;
}

char WubiTable::FirstKeyOf(char32_t character) {
    const auto known = keys_.constFind(character);
    if (known != keys_.constEnd())
        return *known;
    const QString text = QString::fromUcs4(&character, 1);
    char key = 0;
    // Stops at the first connection that gives a key.
    for (qsizetype i = 0; i < connections_.size() && !key; ++i)
        key = LookUp(connections_.at(i), text);
    keys_.insert(character, key);
    return key;
}

QString WubiTable::Keys(const QString& text) {
    QString keys;
    if (!IsAvailable())
        return keys;
    for (const char32_t character : text.toUcs4())
        if (const char key = FirstKeyOf(character))
            keys += QLatin1Char(key);
    return keys;
}

} // namespace qnhost
