#pragma once
// The schema is built by numbered migrations, each a list of statements written once for both
// backends. Column types that differ are written as placeholders:
//   {MONEY}    money, exact: an integer count of ten-thousandths
//   {DATETIME} a date-time with milliseconds
//   {BLOB}     bytes
//   {AUTOID}   an identifier the database numbers itself, as the primary key
// A column declared {MONEY} or {DATETIME} is known by its name to the engine, which hands its
// values back as money or date-times.

#include <QList>
#include <QString>

namespace qndb {

class Connection;
enum class Backend;

struct Migration {
    int number;
    QString name;
    QString statements;
    // What cannot be written once for both (triggers), run after the statements.
    QString sqliteOnly = {};
    QString postgresOnly = {};
};

// Every migration of the schema, in order.
const QList<Migration>& SchemaMigrations();

// The text of a migration in the backend's own words.
QString MigrationText(const QString& statements, Backend backend);

// Tells the engine the money and date-time columns the migrations declare.
void RegisterSchemaColumns();

class Migrator {
public:
    explicit Migrator(Connection& connection) : db_(connection) {}

    // Applies every migration the database lacks, each in its own transaction; several
    // workstations starting at once apply each migration once. Answers how many ran.
    int Migrate();
    // The highest migration applied, 0 for an empty database.
    int CurrentVersion();
    // The same, read only: nothing is created (0 when the database has no schema at all).
    int InstalledVersion();
    // The newest migration this program knows.
    static int LatestVersion();

private:
    void EnsureVersionTable();
    bool ApplyOne(const Migration& migration);

    Connection& db_;
};

// The database version text that the server function Get_SYS_DBVer answers.
QString DatabaseVersionText(int schemaVersion);

} // namespace qndb
