#pragma once
// The host's side of the database: its own connection, the numbered scripts, the logged-in user
// with the values the package asks for ("DeptId", "EmpName", "HostId", ...), stored user
// parameters, identifiers and running numbers, and the log table.
//
// Log entries are queued and written to the table when control is back in the event loop: the
// package may be inside a transaction of its own when it writes to the log, and a write from the
// host's connection then would wait on it.

#include "database/engine/connection.h"
#include "host/api/records.h"
#include "host/services/log/logentry.h"
#include "host/services/session/scriptstore.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace qnhost {

class HostSession : public QObject {
    Q_OBJECT
public:
    HostSession(qndb::ConnectionSettings settings, QString scriptFolder, QObject* parent = nullptr);
    ~HostSession() override;

    // Connects and brings the schema up to date. Raises qndb::EDbError.
    // Opens the database and brings its schema up to date (the owner's start: --init, and the
    // embedded database of a workstation, which is its own).
    void Open();
    // Opens the database of a hospital's server as a workstation does: no schema step, which is
    // the owner's; a schema older or newer than this program's is refused with what to do.
    void OpenWithoutMigrating();
    qndb::Connection& Db() { return *db_; }
    const ScriptStore& Scripts() const { return scripts_; }

    // The logged-in user; empty before the log-in.
    const IQnUserInfo& User() const { return user_; }
    bool LoggedIn() const { return user_.UserId != 0; }
    void SetUser(const IQnUserInfo& user, const QHash<QString, QString>& values);
    QString UserValue(const QString& key) const;
    int HostId() const;

    // Kind is the privilege code: 1 the user, 2 this workstation, any other the whole system.
    // A value not stored for the user or the workstation falls back to the system's.
    QString ReadUserParameter(int productId, int programId, int paramNo, int kind);
    void WriteUserParameter(int productId, int programId, int paramNo, int kind, const QString& name,
                            const QString& value, const QString& description);

    qint64 NewId(const QString& table, const QString& column);
    qint64 NextNumber(const QString& table, const QString& column, int count);

    // Whether entries of level 4 (each statement about to run) go to the table too.
    void SetStatementsInLogTable(bool on) { statementsInTable_ = on; }
    void QueueLog(const LogEntry& entry);
    // Writes the queued entries; a failure is kept out of the log itself and dropped.
    void FlushLog();
    int QueuedLogEntries() const { return int(queue_.size()); }

private:
    int UserIdFor(int kind) const;

    std::unique_ptr<qndb::Connection> db_;
    ScriptStore scripts_;
    IQnUserInfo user_;
    QHash<QString, QString> values_;
    QList<LogEntry> queue_;
    bool flushScheduled_ = false;
    bool statementsInTable_ = false;
};

} // namespace qnhost
