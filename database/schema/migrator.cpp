/*
 * Brings a database's schema up to the newest numbered migration and records each applied step in
 * Sys_SchemaVersion. Scripts hold placeholders such as {MONEY} and {DATETIME}, which MigrationText
 * swaps for backend-specific types before they run. Migrate first registers each scripted column's
 * field type in the column catalogue. It then reads the applied versions and hands each missing
 * migration to ApplyOne, which runs the shared script, the backend-only script and the version row
 * in one transaction.
 */
#include "database/schema/migration.h"

#include "database/engine/columncatalogue.h"
#include "database/engine/connection.h"
#include "database/engine/schemainfo.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <mutex>

namespace qndb {

namespace {
// {DATETIME} here is expanded by MigrationText like any script, so AppliedAt gets the same type as
// other timestamps.
const char* const kVersionTable =
    "CREATE TABLE IF NOT EXISTS Sys_SchemaVersion ("
    "Version INTEGER PRIMARY KEY, Name VARCHAR(128) NOT NULL, AppliedAt {DATETIME})";
// Keeps two workstations from migrating the same PostgreSQL database at once.
const char* const kMigrationLock = "SELECT pg_advisory_xact_lock(74657001)";
} // namespace

QString MigrationText(const QString& statements, Backend backend) {
    const bool pg = backend == Backend::PostgreSQL;
    QString text = statements;
    // {MONEY} becomes BIGINT on both backends, while the other placeholders differ. Replacement is
    // plain text, so a placeholder inside a string literal is replaced too.
    text.replace(QStringLiteral("{MONEY}"), QStringLiteral("BIGINT"));
    text.replace(QStringLiteral("{DATETIME}"), pg ? QStringLiteral("TIMESTAMP(3)") : QStringLiteral("TEXT"));
    text.replace(QStringLiteral("{BLOB}"), pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    text.replace(QStringLiteral("{AUTOID}"), pg ? QStringLiteral("BIGSERIAL PRIMARY KEY")
                                                : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    return text;
}

void RegisterSchemaColumns() {
    static std::once_flag once;
    // call_once keeps repeated Migrate calls from registering the columns more than once.
    std::call_once(once, [] {
        // Every column line of a CREATE TABLE ("    Name TYPE ..."), and every column added.
        static const QRegularExpression column(
            QStringLiteral("^(?:\\s+|ALTER TABLE \\w+ ADD COLUMN )(\\w+)\\s+"
                           "(\\{\\w+\\}|INTEGER|BIGINT|SMALLINT|VARCHAR|TEXT|NUMERIC)"),
            QRegularExpression::MultilineOption);
        ColumnCatalogue& catalogue = ColumnCatalogue::Instance();
        for (const Migration& m : SchemaMigrations()) {
            // Each matched line yields a name and a type: "    Fee {MONEY} NOT NULL" adds Fee as
            // Money, while "ALTER TABLE X ADD COLUMN Note TEXT" adds Note as Unknown.
            for (auto it = column.globalMatch(m.statements); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QString type = match.captured(2);
                catalogue.Add(match.captured(1), type == u"{MONEY}"      ? FieldType::Money
                                                 : type == u"{DATETIME}" ? FieldType::DateTime
                                                 : type == u"{BLOB}"     ? FieldType::Blob
                                                                         : FieldType::Unknown);
            }
        }
        // The version table's statement is not among the migrations, so the regex never sees
        // AppliedAt and it is added by hand.
        catalogue.Add(QStringLiteral("AppliedAt"), FieldType::DateTime);
        // Money the scripts compute from money columns: a visit's deposit balance; a cashier's
        // collections, refunds and their net.
        for (const char* computed : {"yjye", "SkJe", "TkJe", "JeHj"})
            catalogue.Add(QString::fromLatin1(computed), FieldType::Money);
    });
}

void Migrator::EnsureVersionTable() {
    db_.Run(MigrationText(QString::fromLatin1(kVersionTable), db_.GetBackend()));
}

int Migrator::CurrentVersion() {
    EnsureVersionTable();
    const RowSet rows = db_.Run(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM Sys_SchemaVersion"));
    // COALESCE makes an empty table read as 0.
    return rows.IsEmpty() ? 0 : rows.Value(0, 0).toInt();
}

int Migrator::InstalledVersion() {
    // Unlike CurrentVersion, this never creates the table, so a database without it reads as
    // version 0.
    if (!HasTable(db_, QStringLiteral("Sys_SchemaVersion")))
        return 0;
    const RowSet rows = db_.Run(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM Sys_SchemaVersion"));
    return rows.IsEmpty() ? 0 : rows.Value(0, 0).toInt();
}

int Migrator::LatestVersion() {
    int latest = 0;
    for (const Migration& m : SchemaMigrations())
        latest = std::max(latest, m.number);
    return latest;
}

bool Migrator::ApplyOne(const Migration& migration) {
    bool applied = false;
    // The lock, the check and the version row share one transaction, so on PostgreSQL the lock is
    // held until commit.
    db_.InTransaction([&] {
        if (db_.GetBackend() == Backend::PostgreSQL)
            db_.Run(QString::fromLatin1(kMigrationLock));
        // Another workstation may have applied it while this one waited for the lock.
        const RowSet done =
            db_.Run(QStringLiteral("SELECT 1 FROM Sys_SchemaVersion WHERE Version = ?"), {migration.number});
        // Returning here leaves applied false, so Migrate does not count the step.
        if (!done.IsEmpty())
            return;
        db_.Run(MigrationText(migration.statements, db_.GetBackend()));
        const QString& own =
            db_.GetBackend() == Backend::PostgreSQL ? migration.postgresOnly : migration.sqliteOnly;
        if (!own.isEmpty())
            db_.Run(MigrationText(own, db_.GetBackend()));
        db_.Run(QStringLiteral("INSERT INTO Sys_SchemaVersion(Version, Name, AppliedAt) VALUES(?, ?, ?)"),
                {migration.number, migration.name, QDateTime::currentDateTime()});
        applied = true;
    });
    return applied;
}

int Migrator::Migrate() {
    RegisterSchemaColumns();
    const int current = CurrentVersion();
    // A step numbered below the latest one applied may have landed after it: it is applied too.
    QSet<int> done;
    // When current is 0 no versions are recorded, so the query is skipped.
    if (current > 0) {
        const RowSet rows = db_.Run(QStringLiteral("SELECT Version FROM Sys_SchemaVersion"));
        for (int i = 0; i < rows.RowCount(); ++i)
            done.insert(rows.Value(i, 0).toInt());
    }
    int count = 0;
    // Migrations run in the order SchemaMigrations lists them. With 1, 2 and 4 recorded and 1 to 5
    // listed, 3 and 5 are applied and 2 is returned.
    for (const Migration& m : SchemaMigrations())
        if (!done.contains(m.number) && ApplyOne(m))
            ++count;
    return count;
}

QString DatabaseVersionText(int schemaVersion) {
    // Schema version 7 gives "2.20.7".
    return QStringLiteral("2.20.%1").arg(schemaVersion);
}

} // namespace qndb
