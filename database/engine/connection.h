#pragma once
// One connection to the database over Qt SQL: SQLite (a file, WAL, a busy time-out, foreign
// keys on) or PostgreSQL. Statements run here one at a time on the caller's thread.

#include "database/engine/connectionsettings.h"
#include "database/engine/dberror.h"
#include "database/engine/rowset.h"

#include <QSqlDatabase>
#include <QVariantList>
#include <functional>
#include <memory>

namespace qndb {

struct SplitStatement;

class Connection {
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open();
    void Close();
    bool IsOpen() const;
    Backend GetBackend() const { return settings_.backend; }
    const ConnectionSettings& Settings() const { return settings_; }
    int CommandTimeout() const { return commandTimeout_; }
    void SetCommandTimeout(int seconds);
    // Who works on this connection (the logged-in user): the audit names him for the saves whose
    // procedure is not told.
    const QString& Actor() const { return actor_; }
    void SetActor(const QString& actor) { actor_ = actor; }

    // Runs statement text on the backend as it stands (translated idioms, "?" placeholders bound
    // in order). Several statements separated by ";" run in turn; the rows are the last ones a
    // statement returned. Raises EDbError.
    RowSet Run(const QString& sql, const QVariantList& values = {}, int* rowsAffected = nullptr);
    // One statement that may only read, "?" placeholders bound in order: a text holding more than
    // one statement is refused, and the backend refuses any write in it (PostgreSQL: a READ ONLY
    // transaction; SQLite: query_only). Inside an open transaction it runs on the autonomous
    // connection, which has none. Raises EDbError.
    RowSet RunReadOnly(const QString& sql, const QVariantList& values = {});
    // Translates the package's idioms first.
    RowSet RunTranslated(const QString& sql, const QVariantList& values = {}, int* rowsAffected = nullptr);

    // A second connection to the same database, opened on first use, for work that must commit on
    // its own while this one is inside a transaction. Null when it cannot be opened (asked once).
    Connection* Autonomous();

    // The driver's own handle of the open database (sqlite3*, PGconn*), for bulk loads the
    // driver does not offer (PostgreSQL's COPY); invalid when closed.
    QVariant NativeHandle() const;

    // Transactions: the outermost begins and commits, inner ones are save points.
    void Begin();
    void Commit();
    void Rollback();
    int TransactionDepth() const { return depth_; }
    // Rolls back whatever is open ("IF @@TRANCOUNT>0 ROLLBACK TRAN").
    void RollbackAll();
    // Runs work in one transaction: committed when it returns, rolled back when it raises.
    void InTransaction(const std::function<void()>& work);
    // Work to run once the outermost transaction has committed (at once when none is open), kept
    // under a key so that a save asking for it many times runs it once; forgotten when the
    // transaction is rolled back. Its failure is logged: the save it follows has committed.
    void AfterCommit(const QString& key, std::function<void()> work);

    // Told before each statement runs, and of each failure.
    std::function<void(const QString& sql)> BeforeExecute;
    std::function<void(const EDbError& error)> OnError;
    // Told when the backend reports the connection gone; the connection is closed by then.
    std::function<void()> OnConnectionLost;

    // Reports a failure to the listeners (and closes a lost connection) and raises it.
    [[noreturn]] void Fail(const EDbError& error);
    // How many failures were reported; a caller that catches an error can tell whether the
    // listeners heard of it already.
    int FailureCount() const { return failures_; }

private:
    RowSet RunOne(const QString& sql, const QVariantList& values, int* rowsAffected);
    void EndReadOnly();
    // The statement prepared once and kept: the backend parses it once (on PostgreSQL: no PREPARE
    // and DEALLOCATE round trips for each call).
    class QSqlQuery& Prepared(const QString& sql, bool& ok);
    void ForgetPrepared();
    // The statements of a text, taken apart once.
    const QList<SplitStatement>& Split(const QString& sql);
    EDbError ErrorOf(const class QSqlError& error) const;
    QString Exec(const QString& sql);

    ConnectionSettings settings_;
    QString name_;
    int commandTimeout_ = 30;
    QString actor_;
    int depth_ = 0;
    int failures_ = 0;
    struct Handle;
    std::unique_ptr<Handle> handle_; // the open database and its prepared statements
    QList<std::pair<QString, std::function<void()>>> afterCommit_;
    void RunAfterCommit();
    std::unique_ptr<Connection> autonomous_;
    bool autonomousFailed_ = false;
    // The embedded database's file as it was opened (device, inode): a save refuses to go on into
    // a file that has been moved aside (a restore) or replaced under this connection.
    std::pair<quint64, quint64> file_{0, 0};
    void CheckSameFile() const;
};

// The statements of a text, cut at ";" outside literals and comments; empty ones dropped.
QStringList SplitStatements(const QString& sql);

} // namespace qndb
