/*
 * Implements the host session around one owned connection, opened either by migrating or by
 * checking the installed schema version against Migrator::LatestVersion. It keeps the logged-in
 * user with values looked up case-insensitively, and reads user parameters per privilege with a
 * fallback to the system row. Identifiers and number ranges are drawn through database procedures.
 * Log entries are queued: QueueLog schedules one zero-delay FlushLog per batch, which writes the
 * batch in a single transaction only while the connection is open and outside any other
 * transaction. The destructor makes a last flush while the connection is open.
 */
#include "host/services/session/hostsession.h"

#include "host/services/session/hosterror.h"

#include "database/procedures/counters.h"
#include "database/procedures/registration.h"
#include "database/procedures/userparameters.h"
#include "database/schema/migration.h"
#include "host/services/session/workstation.h"

#include <QTimer>

namespace qnhost {

namespace {
// Level of entries that record each statement; they are dropped from the queue unless
// SetStatementsInLogTable(true) was called.
constexpr int kStatementLevel = 4;
constexpr int kPrivilegeUser = 1;
constexpr int kPrivilegeWorkstation = 2;
// Privilege codes of Sys_UserParameters.Privilege; rows of the system privilege are read with
// UserID 0.
constexpr int kPrivilegeSystem = 0;
} // namespace

HostSession::HostSession(qndb::ConnectionSettings settings, QString scriptFolder, QObject* parent)
    : QObject(parent), db_(std::make_unique<qndb::Connection>(std::move(settings))),
      scripts_(std::move(scriptFolder)) {}

// Entries still queued are written here, because the pending zero-delay timer is tied to this
// object and never fires once it is gone.
HostSession::~HostSession() {
    if (db_->IsOpen())
        FlushLog();
}

void HostSession::Open() {
    qndb::InstallDatabaseProcedures();
    db_->Open();
    qndb::Migrator(*db_).Migrate();
}

void HostSession::OpenWithoutMigrating() {
    qndb::InstallDatabaseProcedures();
    qndb::RegisterSchemaColumns();
    db_->Open();
    // Only an equal version is accepted; 0 means no schema at all. For example, installed 5
    // against latest 7 is refused with the advice to run --init, and 8 against 7 asks for a newer
    // program.
    const int installed = qndb::Migrator(*db_).InstalledVersion();
    const int latest = qndb::Migrator::LatestVersion();
    if (installed == 0)
        throw EHostError(QStringLiteral("数据库尚未建立, 请由数据库的所有者运行 quinel --init."));
    if (installed < latest)
        throw EHostError(QStringLiteral("数据库结构版本[%1]低于本程序要求的版本[%2], 请由数据库的所有者运行 "
                                        "quinel --init 升级后再启动.")
                             .arg(installed)
                             .arg(latest));
    if (installed > latest)
        throw EHostError(QStringLiteral("数据库结构版本[%1]高于本程序的版本[%2], 请先升级本程序.")
                             .arg(installed)
                             .arg(latest));
}

void HostSession::SetUser(const IQnUserInfo& user, const QHash<QString, QString>& values) {
    user_ = user;
    values_ = values;
    db_->SetActor(user.UserName);
}

// Linear search with case-blind comparison: "hostid" finds the value stored as "HostId", and a
// missing key gives an empty string.
QString HostSession::UserValue(const QString& key) const {
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    return QString();
}

// A missing or non-numeric HostId value gives 0.
int HostSession::HostId() const {
    return UserValue(QStringLiteral("HostId")).toInt();
}

int HostSession::UserIdFor(int kind) const {
    switch (kind) {
    case kPrivilegeUser:
        return user_.UserId;
    case kPrivilegeWorkstation:
        return HostId();
    default:
        return 0;
    }
}

QString HostSession::ReadUserParameter(int productId, int programId, int paramNo, int kind) {
    const QString sql =
        QStringLiteral("SELECT PValue FROM Sys_UserParameters WHERE ProductID = ? AND ProgramID = ? "
                       "AND ParamNo = ? AND Privilege = ? AND UserID = ?");
    // Any kind other than 1 or 2 becomes the system privilege; kind 7, for example, reads
    // privilege 0, and UserIdFor gives 0 for it.
    const int privilege = kind == kPrivilegeUser || kind == kPrivilegeWorkstation ? kind : kPrivilegeSystem;
    qndb::RowSet rows = db_->Run(sql, {productId, programId, paramNo, privilege, UserIdFor(kind)});
    // Only a missing row falls back to the system row with UserID 0; a stored empty value is a row
    // and is returned as it is.
    if (rows.IsEmpty() && privilege != kPrivilegeSystem)
        rows = db_->Run(sql, {productId, programId, paramNo, kPrivilegeSystem, 0});
    return rows.IsEmpty() ? QString() : rows.Value(0, 0).toString();
}

void HostSession::WriteUserParameter(int productId, int programId, int paramNo, int kind, const QString& name,
                                     const QString& value, const QString& description) {
    const int privilege = kind == kPrivilegeUser || kind == kPrivilegeWorkstation ? kind : kPrivilegeSystem;
    // The name is cut to 128 characters; the value and the description are passed unchanged.
    qndb::SaveUserParameterRow(*db_, {productId, programId, paramNo, privilege, UserIdFor(kind)},
                               name.left(128), value, description, {user_.UserName, false});
}

qint64 HostSession::NewId(const QString& table, const QString& column) {
    return qndb::DrawIdentifier(*db_, table, column);
}

qint64 HostSession::NextNumber(const QString& table, const QString& column, int count) {
    return qndb::DrawNumbers(*db_, table, column, count);
}

void HostSession::QueueLog(const LogEntry& entry) {
    if (entry.level == kStatementLevel && !statementsInTable_)
        return;
    queue_.append(entry);
    // One timer covers a whole batch: five entries queued before control returns to the event loop
    // lead to a single FlushLog call.
    if (!flushScheduled_) {
        flushScheduled_ = true;
        QTimer::singleShot(0, this, &HostSession::FlushLog);
    }
}

void HostSession::FlushLog() {
    flushScheduled_ = false;
    // Inside a transaction the queue is kept, not lost; since flushScheduled_ is already cleared,
    // the next QueueLog schedules another attempt.
    if (queue_.isEmpty() || !db_->IsOpen() || db_->TransactionDepth() > 0)
        return;
    // The queue is emptied before writing, so entries of a failed transaction are dropped rather
    // than retried.
    const QList<LogEntry> entries = std::exchange(queue_, {});
    const QString host = ThisWorkstation().name;
    try {
        db_->InTransaction([&] {
            for (const LogEntry& e : entries)
                db_->Run(
                    QStringLiteral("INSERT INTO Sys_Log(LogTime, LogLevel, Module, Category, Action, Detail, "
                                   "UserID, HostName) VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
                    {e.time.isValid() ? e.time : QDateTime::currentDateTime(), e.level, e.module.left(64),
                     e.category.left(128), e.action.left(128), e.detail, user_.UserId, host});
        });
    } catch (const qndb::EDbError&) {
        // The entries are in the log file already; the table is a convenience for searching.
        qWarning("quinel: the log table could not be written");
    }
}

} // namespace qnhost
