#pragma once
// Where a connection goes, written as "key=value;key=value" text:
//   Provider=SQLite;Data Source=/path/to/quinel.db
//   Provider=PostgreSQL;Host=/tmp/pg;Port=5432;Database=quinel;User ID=quinel;Password=...
// Keys are compared ignoring case; a value may be double-quoted when it holds ';'.

#include <QString>

namespace qndb {

enum class Backend { SQLite, PostgreSQL };

struct ConnectionSettings {
    Backend backend = Backend::SQLite;
    QString database; // the file for SQLite, the database name for PostgreSQL
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString options;
    int busyTimeoutMs = 10000;
    // SQLite: a missing file is created. Off for connections that must find the database the
    // host prepared, so a wrong path fails instead of starting an empty database.
    bool createIfMissing = true;

    // Raises EDbError for an unknown provider or a missing database.
    static ConnectionSettings Parse(const QString& text);
    // The text form; the password is masked unless withPassword.
    QString ToString(bool withPassword = false) const;
};

} // namespace qndb
