/*
 * Owns the package's single data module. Its constructor registers it in a file-wide pointer, and
 * CoreDMListener creates or frees it as the host library attaches and releases. Connections must
 * be configured main first: setting the main string drops the read connection, and a read string
 * is ignored without a main one. Hook gives each new connection the stored timeout, actor and
 * logging callbacks, and Connect opens them. Every statement goes through ExecQuery, which
 * defaults a query to the main connection, reroutes it by its text, logs it, runs it and can roll
 * back all transactions on failure, while a ConnectionKeeper puts the query's own connection back
 * afterwards.
 */
#include "package/db/coredm.h"

#include "database/engine/router.h"
#include "database/procedures/registration.h"
#include "package/core/format.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/data/rowsettable.h"
#include "package/db/debugscript.h"

namespace {
// Set only by the constructor and cleared only by the destructor of the instance it points to.
// CoreDM and RequireCoreDM read it.
TCoreDM* g_coreDM = nullptr;
const QString kCategory = QStringLiteral("CoreDm");
// Because @@TRANCOUNT is checked first, the statement does nothing when no transaction is open, so
// RollbackAll can follow any failure.
const QString kRollbackStatement = QStringLiteral("IF @@TRANCOUNT>0 ROLLBACK TRAN");

// Restores a query's connection when the statement is done, however it ends.
class ConnectionKeeper {
public:
    // Remembers the connection the query had on entry, possibly null, so that the defaulting and
    // routing done for one statement do not outlast it. A query made with no connection is handed
    // back with none.
    explicit ConnectionKeeper(qndb::Query& query) : query_(query), kept_(query.GetConnection()) {}
    ~ConnectionKeeper() { query_.SetConnection(kept_); }

private:
    qndb::Query& query_;
    qndb::Connection* kept_;
};
// The package uses the database the host prepared; it never creates one.
qndb::ConnectionSettings Existing(const QString& text) {
    qndb::ConnectionSettings settings = qndb::ConnectionSettings::Parse(text);
    settings.createIfMissing = false;
    return settings;
}
} // namespace

TCoreDM* CoreDM() {
    return g_coreDM;
}

TCoreDM& RequireCoreDM() {
    if (!g_coreDM)
        throw EQnError(QStringLiteral("数据库未连接"));
    return *g_coreDM;
}

// The constructor registers the new object itself, so the result of new needs no keeping. A second
// attach while a module exists creates nothing, and a release with none deletes a null pointer.
void CoreDMListener(int event) {
    if (event == qn::EventAttached && !g_coreDM)
        new TCoreDM;
    else if (event == qn::EventReleased)
        delete g_coreDM;
}

TCoreDM::TCoreDM() {
    g_coreDM = this;
}

TCoreDM::~TCoreDM() {
    // The saved handlers are dropped, not put back: their tables may be gone already.
    savedEvents_.clear();
    // The global is cleared only when it still points here, so destroying some other instance
    // leaves the registered module in place.
    if (g_coreDM == this)
        g_coreDM = nullptr;
}

// ---- connections ------------------------------------------------------------------------

void TCoreDM::SetConnectionString(const QString& text) {
    // The read connection goes too, since it is only kept alongside a main one. After a new main
    // string, the read string has to be set again.
    replica_.reset();
    main_.reset();
    if (text.trimmed().isEmpty())
        return;
    main_ = std::make_unique<qndb::Connection>(Existing(text));
    Hook(*main_);
}

void TCoreDM::SetReadConnectionString(const QString& text) {
    replica_.reset();
    // Without a main connection a read string is ignored, so this must follow SetConnectionString.
    if (text.trimmed().isEmpty() || !main_)
        return;
    replica_ = std::make_unique<qndb::Connection>(Existing(text));
    Hook(*replica_);
}

void TCoreDM::SetCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    // The value is stored first so that connections hooked later get it through Hook, and existing
    // ones are updated here.
    for (qndb::Connection* c : {main_.get(), replica_.get()})
        if (c)
            c->SetCommandTimeout(seconds);
}

void TCoreDM::SetActor(const QString& actor) {
    actor_ = actor;
    for (qndb::Connection* c : {main_.get(), replica_.get()})
        if (c)
            c->SetActor(actor);
}

void TCoreDM::Hook(qndb::Connection& connection) {
    connection.SetCommandTimeout(commandTimeout_);
    connection.SetActor(actor_);
    connection.BeforeExecute = [this](const QString& sql) {
        // The log gets the text only up to the first NUL character: for "select 1" followed by a
        // NUL and more text, just "select 1" is logged.
        const int zero = int(sql.indexOf(QChar(0)));
        Log(4, QStringLiteral("SQL执行"), zero < 0 ? sql : sql.left(zero));
    };
    connection.OnError = [this](const qndb::EDbError& e) {
        Log(5, QStringLiteral("SQL执行失败"),
            QStringLiteral("错误ID:") + e.Number() + QStringLiteral("\r\n来源:") + e.Source() +
                QStringLiteral("\r\n描述:") + e.Message());
    };
    // The lambda captures nothing, so it does not depend on the module still existing. The host is
    // told only once one is set.
    connection.OnConnectionLost = [] {
        if (QnApplication().HostSet())
            QnApplication().ReportConnectionLost();
    };
}

void TCoreDM::Connect() {
    // The database procedures are installed before any connection opens. A failing Open of the
    // main connection raises before the read one is tried.
    qndb::InstallDatabaseProcedures();
    if (main_)
        main_->Open();
    if (replica_)
        replica_->Open();
}

void TCoreDM::Reconnect() {
    for (qndb::Connection* c : {main_.get(), replica_.get()}) {
        if (!c)
            continue;
        // Each connection is closed and reopened in turn, so a failure on the main one does not
        // stop the read one from being reopened.
        c->Close();
        try {
            c->Open();
        } catch (const qndb::EDbError&) {
            // Reported by the first statement that needs the connection.
        }
    }
}

qndb::Connection& TCoreDM::Require(std::unique_ptr<qndb::Connection>& connection) {
    if (!connection)
        throw EQnError(QStringLiteral("数据库未连接"));
    return *connection;
}

qndb::Connection& TCoreDM::MainConnection() {
    return Require(main_);
}

qndb::Connection& TCoreDM::ReplicaConnection() {
    // Without a read connection, reads go to the main one, which raises "数据库未连接" when that is
    // missing too.
    return replica_ ? *replica_ : MainConnection();
}

void TCoreDM::Log(int level, const QString& action, const QString& detail) {
    // Logging needs the host; before one is set, messages are dropped rather than raised.
    if (QnApplication().HostSet())
        QnApplication().WriteLog(level, kCategory, action, detail);
}

// ---- execution --------------------------------------------------------------------------

std::unique_ptr<qndb::Query> TCoreDM::NewQuery(bool paramCheck) {
    // The query starts on the main connection, or on none when no database is configured.
    // ExecQuery and RunSql then fall back to MainConnection, which raises.
    return std::make_unique<qndb::Query>(main_.get(), paramCheck);
}

void TCoreDM::RouteByText(qndb::Query& query) {
    qndb::Connection* current = query.GetConnection();
    // A query on a connection other than main or read keeps it. Otherwise the statement text
    // decides between the main connection and the read one, with ConnectionFor given null when
    // there is no read connection.
    if (!current || (current != main_.get() && current != replica_.get()))
        return; // a query on a connection of its own keeps it
    query.SetConnection(&qndb::ConnectionFor(query.Sql(), *main_, replica_.get()));
}

void TCoreDM::ExecQuery(qndb::Query& query, bool open, int logLevel, const QString& remark, bool logScript,
                        bool rollbackOnError, bool direct) {
    // Declared first so that the original connection is restored even when a step below throws.
    ConnectionKeeper keeper(query);
    if (!query.GetConnection())
        query.SetConnection(&MainConnection());
    RouteByText(query);
    if (logScript)
        Log(logLevel, QStringLiteral("执行详情"), DebugScript(query) + QStringLiteral("\r\n备注:") + remark);
    try {
        // Direct mode bypasses the query's own Open and parameters and stores the rows the router
        // returns into the query, so parameter markers in a direct statement get no values.
        if (direct) {
            // Straight to the connection: the text as it stands, no parameters.
            query.Close();
            qndb::Params none;
            query.SetRows(qndb::StatementRouter::Run(*query.GetConnection(), query.Sql(), none, false).rows);
        } else if (open) {
            query.Open();
        } else {
            query.Execute();
        }
    } catch (const std::exception&) {
        // RollbackAll runs through this method with rollbackOnError false, so a failing roll-back
        // does not recurse. If the roll-back throws, its exception leaves here in place of the
        // original one.
        if (rollbackOnError) {
            Log(logLevel, QStringLiteral("回滚事物"),
                DebugScript(query) + QStringLiteral("\r\n备注:") + remark);
            RollbackAll();
        }
        throw;
    }
}

void TCoreDM::RollbackAll() {
    // Uses a query without parameter checking, on the main connection, and does not log its
    // script.
    std::unique_ptr<qndb::Query> query = NewQuery(false);
    query->SetSql(kRollbackStatement);
    ExecQuery(*query, false, 0, QStringLiteral("取消事务"), false, false, false);
}

int TCoreDM::RunSql(qndb::Query* query, const QString& sql, bool execOnly) {
    // Without a caller's query, a temporary one runs the text with script logging and roll-back on
    // error, and is freed on return.
    if (!query) {
        std::unique_ptr<qndb::Query> own = NewQuery(false);
        own->SetSql(sql);
        ExecQuery(*own, false, 0, QString(), true, true, false);
        return 0;
    }
    // With a caller's query there is no roll-back on failure, and the query keeps its rows open
    // for the caller. The keeper still restores its connection.
    ConnectionKeeper keeper(*query);
    query->Close();
    if (!query->GetConnection())
        query->SetConnection(&MainConnection());
    query->SetSql(sql);
    RouteByText(*query);
    Log(0, QStringLiteral("执行详情"), DebugScript(*query) + QStringLiteral("\r\n备注:"));
    if (execOnly)
        query->Execute();
    else
        query->Open();
    // Returns 0 on every path; failures arrive as exceptions.
    return 0;
}

QString TCoreDM::DebugScript(const qndb::Query& query) {
    const QString heading = QStringLiteral("--脚本:\r\n");
    QString text = query.Sql();
    // Without parameter checking the parameters are not substituted, so only the heading and the
    // text come back.
    if (!query.ParamCheck())
        return heading + text;
    QString declarations;
    QString assignments;
    for (const qndb::Param& p : query.Parameters()) {
        const QString variable = QStringLiteral("@Debug_") + p.name;
        // Each :Name marker becomes a variable that is declared and assigned ahead of the text.
        // With parameter ID, "where ID = :ID" turns into "where ID = @Debug_ID", preceded by the
        // declaration and assignment of @Debug_ID.
        text.replace(u':' + p.name, variable);
        const qndb::FieldType type = EffectiveType(p);
        declarations += DebugDeclaration(variable, type);
        assignments += DebugAssignment(variable, type, p.value);
    }
    return heading + declarations + assignments + text;
}

// ---- scripts and tables -----------------------------------------------------------------

QString TCoreDM::GetScript(int scriptNo) {
    return QnApplication().ReadScript(scriptNo);
}

QString TCoreDM::GetScriptFmt(int scriptNo, const TArgList& args) {
    return QnApplication().FormatScript(scriptNo, args);
}

void TCoreDM::PrepareScript(qndb::Query& query, int scriptNo, const TArgList& args, int mode) {
    query.SetSql(GetScriptFmt(scriptNo, args));
    // Mode 1 opens the query and mode 2 executes it; any other mode only sets its text for the
    // caller to run.
    if (mode == 1 || mode == 2)
        ExecQuery(query, mode == 1, 0, QString(), true, true, false);
}

void TCoreDM::OpenSqlToTable(TMemTable& table, const QString& sql, bool keepReadOnly, bool load, bool direct,
                             const TTableProc& beforeLoad) {
    std::unique_ptr<qndb::Query> query = NewQuery(false);
    query->SetSql(sql);
    // The statement is logged, with no roll-back on failure, and direct is passed through to
    // ExecQuery.
    ExecQuery(*query, true, 0, QString(), true, false, direct);
    // The rows move out of the query into the table, and the query is freed on return.
    LoadRows(table, query->TakeRows(), keepReadOnly, load, beforeLoad);
}

void TCoreDM::LoadRows(TMemTable& table, qndb::RowSet rows, bool keepReadOnly, bool load,
                       const TTableProc& beforeLoad) {
    const TFieldDefs defs = FieldDefsOf(rows);
    // Appending keeps the table's fields and state as they are. The computed definitions go
    // unused, and an empty result changes nothing.
    if (!load) {
        if (!rows.IsEmpty())
            table.AppendRows(rows.Names(), rows.rows, true);
        return;
    }
    table.Close();
    table.ClearFields();
    // A callback is honoured only when the table is to be writable. It sees the defined but still
    // closed table, so it can add fields or handlers before Open; after that the rows are appended
    // and the cursor is put on the first row.
    if (beforeLoad && !keepReadOnly) {
        table.SetFieldDefs(defs);
        table.SetAllWritable(true);
        beforeLoad(table);
        table.Open();
        table.AppendRows(rows.Names(), rows.rows, true);
        table.First();
        return;
    }
    // Without a callback, or when keepReadOnly is set, the table is loaded in one step and left
    // read-only if asked.
    table.LoadFrom(defs, rows.rows, true);
    if (!keepReadOnly)
        table.SetAllWritable(true);
}

void TCoreDM::OpenScriptToTable(TMemTable& table, int scriptNo, bool keepReadOnly, bool load, bool direct,
                                const TTableProc& beforeLoad) {
    OpenSqlToTable(table, GetScript(scriptNo), keepReadOnly, load, direct, beforeLoad);
}

void TCoreDM::OpenScriptFmtToTable(TMemTable& table, const TArgList& args, int scriptNo, bool keepReadOnly,
                                   bool load, bool direct, const TTableProc& beforeLoad) {
    // Unlike GetScriptFmt, which asks the host to format, this fills in the arguments with the
    // package's own Format.
    OpenSqlToTable(table, Format(GetScript(scriptNo), args), keepReadOnly, load, direct, beforeLoad);
}

// ---- values -----------------------------------------------------------------------------

void TCoreDM::QueryValue(const QString& sql, const QString& fieldName, bool allRows, const QString& separator,
                         QString& value) {
    // Parameter checking is on for this query, unlike in the table loaders.
    std::unique_ptr<qndb::Query> query = NewQuery(true);
    query->SetSql(sql);
    ExecQuery(*query, true, 0, QString(), true, true, false);
    const qndb::RowSet& rows = query->Rows();
    // An empty field name means the first column. An unknown name, or a result with no columns,
    // raises the error below.
    const int column = fieldName.isEmpty() ? 0 : rows.IndexOf(fieldName);
    if (column < 0 || column >= rows.ColumnCount())
        throw EQnError(Format(QStringLiteral("字段名称 %s 不存在."), {fieldName}));
    value.clear();
    // Values are joined with the separator, or CR LF when it is empty: rows "a" and "b" give
    // "a\r\nb". With allRows false only the first row is read, and no rows give an empty text.
    const QString between = separator.isEmpty() ? QStringLiteral("\r\n") : separator;
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (row > 0)
            value += between;
        value += ValueText(rows.Value(row, column));
        if (!allRows)
            break;
    }
    query->Close();
}

void TCoreDM::QueryScriptValue(int scriptNo, const TArgList& args, const QString& fieldName, bool allRows,
                               QString& value) {
    QueryValue(GetScriptFmt(scriptNo, args), fieldName, allRows, QString(), value);
}

int TCoreDM::QueryInt(const QString& sql, const QString& fieldName) {
    QString value;
    QueryValue(sql, fieldName, false, QString(), value);
    // The text is converted to a double and then truncated, so "12.9" gives 12 and an empty result
    // gives 0.
    return value.isEmpty() ? 0 : int(value.toDouble());
}

bool TCoreDM::HasRows(const QString& sql) {
    std::unique_ptr<qndb::Query> query = NewQuery(false);
    query->SetSql(sql);
    // A failure is raised without a roll-back; only whether any row came back is reported.
    ExecQuery(*query, true, 0, QString(), true, false, false);
    return !query->Rows().IsEmpty();
}

// ---- user parameters, identifiers -------------------------------------------------------

void TCoreDM::SaveUserParameter(int productId, int programId, int paramNo, const QString& name,
                                const QString& value, const QString& descrip, int privilege, int userId) {
    std::unique_ptr<qndb::Query> query = NewQuery(true);
    query->SetSql(
        QStringLiteral("Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, "
                       ":PValue, :PDescrip, :Privilege"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("ProductID")).SetInteger(productId);
    p.ByName(QStringLiteral("ProgramID")).SetInteger(programId);
    p.ByName(QStringLiteral("ParamNo")).SetInteger(paramNo);
    // Privilege 0 is the system's value, every user's: stored under user 0, where the readers
    // (the host's ReadUserParameter, script 1052) look for it.
    int user = userId;
    // Privilege 2 stores under the host's identifier, 3 under the userId given, and any other
    // value under the logged-in user.
    if (privilege == 0)
        user = 0;
    else if (privilege == 2)
        user = QNUserInfo::HostId();
    else if (privilege != 3)
        user = QnApplication().GetUserInfo().UserId;
    p.ByName(QStringLiteral("UserID")).SetInteger(user);
    p.ByName(QStringLiteral("PName")).SetText(name);
    p.ByName(QStringLiteral("PValue")).SetText(value);
    // A blank description is replaced by the parameter's name.
    p.ByName(QStringLiteral("PDescrip")).SetText(descrip.trimmed().isEmpty() ? name : descrip);
    p.ByName(QStringLiteral("Privilege")).SetInteger(privilege);
    ExecQuery(*query, false, 0, QString(), true, true, false);
}

void TCoreDM::LoadUserParameters(TMemTable& table, int productId, int programId, int paramNo) {
    // Always read for the logged-in user, into a table kept read-only.
    const int user = QnApplication().GetUserInfo().UserId;
    OpenSqlToTable(table, Format(GetScript(1052), {user, productId, programId, paramNo}), true, true, false);
}

void TCoreDM::LoadParametersForUser(TMemTable& table, int productId, int programId, int privilege,
                                    int userId) {
    // Privilege 1 with user 0 means the logged-in user; any other combination uses userId as
    // given.
    const int user = privilege == 1 && userId == 0 ? QnApplication().GetUserInfo().UserId : userId;
    OpenSqlToTable(table, Format(GetScript(2094), {user, productId, programId, privilege}), true, true,
                   false);
}

int TCoreDM::NewRecordId(const QString& table, const QString& column, const QString& extra) {
    // Allocation is left entirely to the host application.
    return QnApplication().NewId(table, column, extra);
}

void TCoreDM::LogEnvironment() {
    const TFormatSettings& f = QnApplication().FormatSettings();
    // Both reports read the same settings object, taken by reference, so each shows the values in
    // force when it runs. The editors' date and date-time formats are logged as the short and long
    // date formats.
    auto report = [&](const QString& stage) {
        const QString text =
            QStringLiteral("CurrencyString:") + f.CurrencyString + QStringLiteral("\r\nCurrencyDecimals:") +
            QString::number(f.CurrencyDecimals) + QStringLiteral("\r\nDateSeparator:") + f.DateSeparator +
            QStringLiteral("\r\nTimeSeparator:") + f.TimeSeparator + QStringLiteral("\r\nLongDateFormat:") +
            f.LongDateFormat + QStringLiteral("\r\nShortDateFormat") + f.ShortDateFormat +
            QStringLiteral("\r\nLongTimeFormat:") + f.LongTimeFormat +
            QStringLiteral("\r\nShortTimeFormat:") + f.ShortTimeFormat +
            QStringLiteral("\r\n编辑器格式:\r\nDateFormat:") + f.ShortDateFormat +
            QStringLiteral("\r\nDateTimeFormat:") + f.LongDateFormat;
        Log(0, QStringLiteral("(") + stage + QStringLiteral(")系统环境变量"), text);
    };
    // The editors take the process-wide formats; the second report shows them taken.
    report(QStringLiteral("系统"));
    report(QStringLiteral("修正后"));
}
