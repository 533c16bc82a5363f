#pragma once
// Copies of the embedded database: a backup written while workstations may be writing (SQLite's
// VACUUM INTO gives a consistent copy), and a restore that checks the copy before it takes the
// database's place, the database as it was kept beside it. A hospital's PostgreSQL server is
// backed up with its own tools (the README gives the commands).

#include <QString>

namespace qnhost {

class DatabaseBackup {
public:
    // Writes a copy of the SQLite database `database` into `file`, which must not exist.
    static void Backup(const QString& database, const QString& file);
    // Checks a copy of `file` (a database, every page whole, a schema this program knows) and puts
    // it in place of `database`, which it takes alone first: refused while any workstation holds
    // it. Answers where the database as it was is kept. Nothing changes when the restore is
    // refused, and the backup file is only read.
    static QString Restore(const QString& database, const QString& file);
    // Why the copy may not be restored; empty when it may. The file is only read.
    static QString CheckCopy(const QString& file);

private:
    static QString CheckStaged(const QString& file);
};

} // namespace qnhost
