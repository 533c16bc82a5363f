#pragma once
// The package's one data module: its database connections, the one place where SQL runs (with
// logging, roll-back after failures and the read connection for "--UseSlave" statements), server
// scripts by number, query results copied into in-memory tables, server time and ages, stored
// user parameters and identifiers. What a feature saves belongs to the feature, not here.

#include "database/engine/connection.h"
#include "database/engine/query.h"
#include "package/core/varrec.h"

#include <QList>
#include <functional>
#include <memory>

class TMemTable;

class TCoreDM {
public:
    using TTableProc = std::function<void(TMemTable&)>;

    TCoreDM();
    ~TCoreDM();
    TCoreDM(const TCoreDM&) = delete;
    TCoreDM& operator=(const TCoreDM&) = delete;

    // --- Connections ---
    // The main connection's settings, as the host's connection string gives them; an empty text
    // leaves the module without a database (every statement then fails with "数据库未连接").
    void SetConnectionString(const QString& text);
    // A read connection for "--UseSlave" statements; empty: the main connection serves them.
    void SetReadConnectionString(const QString& text);
    void SetCommandTimeout(int seconds);
    // The logged-in user, named by the audit of the saves made on these connections.
    void SetActor(const QString& actor);
    int CommandTimeout() const { return commandTimeout_; }
    // Opens the connections (a no-op without settings). Raises qndb::EDbError.
    void Connect();
    // Closes and opens again; a failure to open is ignored (the next statement reports it).
    void Reconnect();
    bool HasDatabase() const { return static_cast<bool>(main_); }
    qndb::Connection& MainConnection();
    qndb::Connection& ReplicaConnection();

    // --- Execution ---
    std::unique_ptr<qndb::Query> NewQuery(bool paramCheck);
    void ExecQuery(qndb::Query& query, bool open, int logLevel, const QString& remark, bool logScript,
                   bool rollbackOnError, bool direct);
    int RunSql(qndb::Query* query, const QString& sql, bool execOnly);
    void RollbackAll();
    // A statement that can be pasted into a query tool, with the parameters declared and set.
    static QString DebugScript(const qndb::Query& query);

    // --- Scripts and tables ---
    QString GetScript(int scriptNo);
    QString GetScriptFmt(int scriptNo, const TArgList& args);
    void PrepareScript(qndb::Query& query, int scriptNo, const TArgList& args, int mode);
    void OpenSqlToTable(TMemTable& table, const QString& sql, bool keepReadOnly, bool load, bool direct,
                        const TTableProc& beforeLoad = {});
    void OpenScriptToTable(TMemTable& table, int scriptNo, bool keepReadOnly, bool load, bool direct,
                           const TTableProc& beforeLoad = {});
    void OpenScriptFmtToTable(TMemTable& table, const TArgList& args, int scriptNo, bool keepReadOnly,
                              bool load, bool direct, const TTableProc& beforeLoad = {});

    // --- Values ---
    // separator: empty means CR LF.
    void QueryValue(const QString& sql, const QString& fieldName, bool allRows, const QString& separator,
                    QString& value);
    void QueryScriptValue(int scriptNo, const TArgList& args, const QString& fieldName, bool allRows,
                          QString& value);
    int QueryInt(const QString& sql, const QString& fieldName);
    bool HasRows(const QString& sql);

    // --- Time ---
    QDateTime ServerNow();
    QDateTime ServerDateBack(int count, const QString& unit);
    void CalcAge(int& number, QString& unit, const QDateTime& birthDate, int mode);
    // The workstation's clock and, when set, a stand-in for the server's (tests set both).
    std::function<QDateTime()> LocalClock;
    std::function<QDateTime()> ServerClock;
    QDateTime LocalNow() const;

    // --- Table events ---
    void MuteTableEvents(TMemTable& table);
    // Bits: 1 after-scroll, 2 before-scroll, 4 after-post, 8 before-post, 16 after-delete,
    // 32 before-delete.
    void RestoreTableEvents(TMemTable& table, int fireMask);

    // --- User parameters and identifiers ---
    void SaveUserParameter(int productId, int programId, int paramNo, const QString& name,
                           const QString& value, const QString& descrip, int privilege, int userId);
    void LoadUserParameters(TMemTable& table, int productId, int programId, int paramNo);
    void LoadParametersForUser(TMemTable& table, int productId, int programId, int privilege, int userId);
    int NewRecordId(const QString& table, const QString& column, const QString& extra);
    // The formats in force, in the log (the package reports them once connected).
    void LogEnvironment();

private:
    struct TSavedEvents;

    qndb::Connection& Require(std::unique_ptr<qndb::Connection>& connection);
    void Hook(qndb::Connection& connection);
    void RouteByText(qndb::Query& query);
    void LoadRows(TMemTable& table, qndb::RowSet rows, bool keepReadOnly, bool load,
                  const TTableProc& beforeLoad);
    void Log(int level, const QString& action, const QString& detail);

    std::unique_ptr<qndb::Connection> main_;
    std::unique_ptr<qndb::Connection> replica_;
    int commandTimeout_ = 30;
    QString actor_;
    QList<std::shared_ptr<TSavedEvents>> savedEvents_;
};

// The module of the running package; null before the host library is attached and after it is
// released.
TCoreDM* CoreDM();
// The module, or "数据库未连接" when there is none.
TCoreDM& RequireCoreDM();
// Creates the module when the host library is attached and frees it when the library goes.
void CoreDMListener(int event);
