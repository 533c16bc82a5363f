/*
 * Wraps one Qt SQL connection to SQLite or PostgreSQL and runs statement text on it. Open
 * registers the database under a process-unique name and applies the backend's session settings.
 * Run, RunReadOnly and RunTranslated pass text through Split, which cuts it into statements and
 * counts each statement's placeholders, and then through RunOne, which executes each statement and
 * builds a RowSet typed by the column catalogue. Texts with values use prepared queries cached in
 * the Handle beside the open database. Begin, Commit and Rollback keep a depth counter: a real
 * transaction at depth zero, numbered save points above it, with AfterCommit work run after the
 * outermost commit. Every failure passes through Fail, which counts it, tells listeners, closes a
 * lost server connection and throws.
 */
#include "database/engine/connection.h"

#include "database/engine/columncatalogue.h"
#include "database/engine/sqltext.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>
#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>

namespace qndb {

namespace {
// The file's device and inode; (0, 0) when there is none (an in-memory database, a missing file).
std::pair<quint64, quint64> FileIdentity(const QString& path) {
    // Paths starting with ':', such as ":memory:", and paths that stat cannot reach all give (0,
    // 0), which CheckSameFile takes as nothing to check.
    struct stat info {};
    if (path.isEmpty() || path.startsWith(u':') || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {0, 0};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}
} // namespace

// A statement of a text, with the number of its placeholders.
struct SplitStatement {
    QString sql;
    // Counted over code pieces only, so a '?' inside a literal or comment is no placeholder; Run
    // uses it to slice the value list.
    int placeholders = 0;
};

// Destroying the Handle frees every prepared QSqlQuery along with the database copy; both caches
// are keyed by the exact statement text.
struct Connection::Handle {
    QSqlDatabase db;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> prepared;
    std::unordered_map<QString, QList<SplitStatement>> split; // texts already taken apart
};

namespace {
// Shared by every Connection; each constructor takes the next number.
std::atomic<int> g_connectionCount{0};

// Makes a value bindable: invalid or null becomes a null QVariant, Money its integer units, a
// date-time DateTimeToText's text, a date ISO text, a bool 1 or 0, anything else as it is.
QVariant Bindable(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        return QVariant(value.value<qn::Money>().Units());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return DateTimeToText(value.toDateTime());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return value;
    }
}

// Any one of these fragments, in any case, counts as a lost connection; ErrorOf asks this only on
// PostgreSQL.
bool LooksLost(const QString& text) {
    static const char* const signs[] = {"server closed the connection", "terminating connection",
                                        "no connection to the server",  "connection to server",
                                        "could not receive data",       "could not send data"};
    for (const char* sign : signs)
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

// Cuts ';' only inside code pieces from sqltext::Split, so literals and comments are appended
// whole. Example: "a; ;b" splits into "a", " ", "b"; the blank middle never sets hasCode, giving
// two statements.
QStringList SplitStatements(const QString& sql) {
    QStringList statements;
    QString current;
    QString code;         // the statement's code alone, to tell a trigger's body
    bool hasCode = false; // a piece holding nothing but blanks and comments is no statement
    // Emits the statement only when it held code, then resets all three so the next one starts
    // empty.
    auto finish = [&] {
        if (hasCode)
            statements.append(current);
        current.clear();
        code.clear();
        hasCode = false;
    };
    // The statements of a trigger's BEGIN ... END body belong to the trigger.
    static const QRegularExpression triggerHead(
        QStringLiteral(R"(^\s*CREATE\s+(?:TEMP(?:ORARY)?\s+)?TRIGGER\b[\s\S]*\bBEGIN\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // END as the last word of the code so far closes the body, so the next ';' cuts again.
    static const QRegularExpression bodyEnd(QStringLiteral(R"(\bEND\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto inTriggerBody = [&] {
        return triggerHead.match(code).hasMatch() && !bodyEnd.match(code).hasMatch();
    };
    for (const sqltext::Piece& piece : sqltext::Split(sql)) {
        if (piece.kind != sqltext::Piece::Code) {
            current += piece.text;
            // A comment alone never makes a statement, but any other non-code piece, such as a
            // literal, does.
            hasCode = hasCode || piece.kind != sqltext::Piece::Comment;
            continue;
        }
        // Empty parts are kept, so "x;" yields "x" and "", and the trailing empty part is dropped
        // by hasCode.
        const QStringList parts = piece.text.split(u';');
        for (int i = 0; i < parts.size(); ++i) {
            // For "CREATE TRIGGER t ... BEGIN INSERT ...; END;" the first ';' falls inside the
            // body and is kept; the second follows END and cuts.
            if (i > 0 && inTriggerBody()) {
                current += u';';
                code += u';';
            } else if (i > 0) {
                finish();
            }
            current += parts[i];
            code += parts[i];
            hasCode = hasCode || !parts[i].trimmed().isEmpty();
        }
    }
    finish();
    return statements;
}

Connection::Connection(ConnectionSettings settings)
    // The name is the process's: the host and the package each count their own connections, so
    // the count alone would have the package's first connection take over the host's.
    : settings_(std::move(settings)), name_(QStringLiteral("qn_db_%1_%2")
                                                .arg(++g_connectionCount)
                                                .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))) {}

Connection::~Connection() {
    Close();
    handle_.reset(); // no handle may outlive the database's removal
    QSqlDatabase::removeDatabase(name_);
}

// Reuses the registration left by an earlier Open and Close of this name, else adds one with the
// backend's driver; an invalid result means the driver is unavailable.
void Connection::Open() {
    if (IsOpen())
        return;
    const bool sqlite = settings_.backend == Backend::SQLite;
    QSqlDatabase db =
        QSqlDatabase::contains(name_)
            ? QSqlDatabase::database(name_, false)
            : QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name_);
    if (!db.isValid())
        throw EDbError(QStringLiteral("数据库驱动[%1]不可用.").arg(sqlite ? "QSQLITE" : "QPSQL"));
    db.setDatabaseName(settings_.database);
    if (sqlite) {
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(settings_.busyTimeoutMs);
        if (!settings_.createIfMissing) {
            // Without createIfMissing the path opens as a URI with mode=rw, so a missing file
            // fails instead of being created; '/' stays unencoded to keep the separators.
            db.setDatabaseName(QStringLiteral("file:") +
                               QString::fromLatin1(QUrl::toPercentEncoding(settings_.database, "/")) +
                               QStringLiteral("?mode=rw"));
            options += QStringLiteral(";QSQLITE_OPEN_URI");
        }
        db.setConnectOptions(options);
    } else {
        db.setHostName(settings_.host);
        if (settings_.port)
            db.setPort(settings_.port);
        db.setUserName(settings_.user);
        db.setPassword(settings_.password);
        // With no options given, connecting to the server waits at most 10 seconds.
        db.setConnectOptions(settings_.options.isEmpty() ? QStringLiteral("connect_timeout=10")
                                                         : settings_.options);
    }
    // Thrown directly and marked lost, not through Fail, so OnError is not told and FailureCount
    // does not rise.
    if (!db.open()) {
        const EDbError error = ErrorOf(db.lastError());
        throw EDbError(QStringLiteral("连接数据库失败: ") + error.Message(), error.Number(), error.Source(),
                       true);
    }
    // Set before the statements below, since Exec runs on handle_->db.
    handle_ = std::make_unique<Handle>();
    handle_->db = db;
    depth_ = 0;
    if (sqlite) {
        // Recorded once per open; each outermost Begin compares against it.
        file_ = FileIdentity(settings_.database);
        Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        Exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else {
        Exec(QStringLiteral("SET client_min_messages TO WARNING"));
        // Reapplies the stored time-out, which may have been set while closed.
        SetCommandTimeout(commandTimeout_);
    }
}

// The autonomous connection closes first, prepared queries are freed before the database closes,
// and depth and queued after-commit work are dropped without running. Calling it when closed is
// harmless.
void Connection::Close() {
    autonomous_.reset();
    ForgetPrepared();
    if (handle_) {
        if (handle_->db.isOpen())
            handle_->db.close();
        handle_.reset();
    }
    depth_ = 0;
    afterCommit_.clear();
}

bool Connection::IsOpen() const {
    return handle_ && handle_->db.isOpen();
}

// Only prepared queries go; the split cache stays.
void Connection::ForgetPrepared() {
    if (handle_)
        handle_->prepared.clear();
}

// Keeps up to 512 texts; a new text arriving when 512 are held clears them all first. Each
// statement is stripped of comments and its code '?' counted: "SELECT ? WHERE x = '?'" has one
// placeholder.
const QList<SplitStatement>& Connection::Split(const QString& sql) {
    constexpr size_t kKept = 512;
    auto found = handle_->split.find(sql);
    if (found != handle_->split.end())
        return found->second;
    if (handle_->split.size() >= kKept)
        handle_->split.clear();
    QList<SplitStatement> statements;
    for (const QString& text : SplitStatements(sql)) {
        const QString statement = sqltext::WithoutComments(text);
        int placeholders = 0;
        for (const sqltext::Piece& piece : sqltext::Split(statement))
            if (piece.kind == sqltext::Piece::Code)
                placeholders += int(piece.text.count(u'?'));
        statements.append({statement, placeholders});
    }
    return handle_->split.emplace(sql, std::move(statements)).first->second;
}

// A cached text returns with ok true and is not prepared again. Otherwise a forward-only query is
// prepared and cached even when preparing fails, so RunOne can read its error and then erase it.
QSqlQuery& Connection::Prepared(const QString& sql, bool& ok) {
    // A session's statements are few; a runaway of distinct texts starts the store afresh.
    constexpr size_t kKept = 256;
    auto found = handle_->prepared.find(sql);
    if (found != handle_->prepared.end()) {
        ok = true;
        return *found->second;
    }
    if (handle_->prepared.size() >= kKept)
        handle_->prepared.clear();
    auto query = std::make_unique<QSqlQuery>(handle_->db);
    query->setForwardOnly(true);
    ok = query->prepare(sql);
    return *handle_->prepared.emplace(sql, std::move(query)).first->second;
}

// The seconds are always stored, but only an open PostgreSQL connection gets statement_timeout, in
// milliseconds with negatives as 0: 30 sends 30000.
void Connection::SetCommandTimeout(int seconds) {
    commandTimeout_ = seconds;
    if (IsOpen() && settings_.backend == Backend::PostgreSQL)
        Exec(QStringLiteral("SET statement_timeout = %1").arg(qMax(0, seconds) * 1000));
}

// Runs text directly, without splitting or binding, and returns the first column of the first row
// as text, or an empty string when there are no rows.
QString Connection::Exec(const QString& sql) {
    QSqlQuery q(handle_->db);
    if (!q.exec(sql))
        Fail(ErrorOf(q.lastError()));
    return q.next() ? q.value(0).toString() : QString();
}

// Prefers the backend's own message over Qt's combined text.
EDbError Connection::ErrorOf(const QSqlError& error) const {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    // Qt's SQLite driver calls every failing step a connection error (a constraint, a trigger's
    // RAISE, a busy file): an embedded file has no connection to lose, only a server's has.
    const bool lost = settings_.backend == Backend::PostgreSQL &&
                      (error.type() == QSqlError::ConnectionError || LooksLost(error.text()));
    return EDbError(text.trimmed(), error.nativeErrorCode(), error.driverText(), lost);
}

// OnError hears before any close, and OnConnectionLost is told only when this call did the
// closing.
void Connection::Fail(const EDbError& error) {
    ++failures_;
    if (OnError)
        OnError(error);
    if (error.ConnectionLost() && IsOpen()) {
        Close();
        if (OnConnectionLost)
            OnConnectionLost();
    }
    throw error;
}

// The text is split before the depth check, so more than one statement is refused inside a
// transaction as well.
RowSet Connection::RunReadOnly(const QString& sql, const QVariantList& values) {
    if (!IsOpen())
        Fail(EDbError(QStringLiteral("数据库连接已关闭."), QString(), QString(), true));
    const QList<SplitStatement>& statements = Split(sql);
    // An empty text fails here too, since it has zero statements.
    if (statements.size() != 1)
        Fail(EDbError(QStringLiteral("只读查询只能是一条语句.")));
    // A read-only transaction cannot start inside another one.
    if (depth_ > 0) {
        // Repeats the call on the autonomous connection, whose depth is zero, so the read-only
        // state never touches this transaction.
        Connection* own = Autonomous();
        if (!own)
            Fail(EDbError(QStringLiteral("只读查询不能在事务中进行.")));
        return own->RunReadOnly(sql, values);
    }
    const bool sqlite = settings_.backend == Backend::SQLite;
    Exec(sqlite ? QStringLiteral("PRAGMA query_only = ON") : QStringLiteral("START TRANSACTION READ ONLY"));
    const QString statement = statements.first().sql;
    RowSet rows;
    // EndReadOnly runs on both paths, so a failed query never leaves the connection read-only, and
    // the query's own error is what is rethrown.
    try {
        rows = RunOne(statement, values, nullptr);
    } catch (...) {
        EndReadOnly();
        throw;
    }
    EndReadOnly();
    return rows;
}

// Leaves the read-only state; a failure to leave it is not hidden behind the query's own.
void Connection::EndReadOnly() {
    // Skips when Fail has already closed a lost connection; it uses a fresh query and only warns,
    // so listeners never hear of it.
    if (!IsOpen())
        return;
    const bool sqlite = settings_.backend == Backend::SQLite;
    QSqlQuery q(handle_->db);
    if (!q.exec(sqlite ? QStringLiteral("PRAGMA query_only = OFF") : QStringLiteral("ROLLBACK")))
        qWarning().noquote() << QStringLiteral("只读查询结束失败: ") + q.lastError().text();
}

// Translation runs on every call; the split cache is keyed by the translated text.
RowSet Connection::RunTranslated(const QString& sql, const QVariantList& values, int* rowsAffected) {
    return Run(sqltext::Translate(sql, settings_.backend), values, rowsAffected);
}

// Values are consumed in statement order: for "A ?; B ? ?" with (1, 2, 3), A gets (1) and B gets
// (2, 3); values past the last placeholder are not bound.
RowSet Connection::Run(const QString& sql, const QVariantList& values, int* rowsAffected) {
    if (!IsOpen())
        Fail(EDbError(QStringLiteral("数据库连接已关闭."), QString(), QString(), true));
    RowSet rows;
    int affected = 0;
    int valueIndex = 0;
    // The list is copied: a statement that changes the schema starts the kept texts afresh.
    const QList<SplitStatement> statements = Split(sql);
    for (const SplitStatement& statement : statements) {
        // Hand each statement the values of its own placeholders, in order.
        const QVariantList own = values.mid(valueIndex, statement.placeholders);
        valueIndex += statement.placeholders;
        int n = 0;
        RowSet result = RunOne(statement.sql, own, &n);
        // A negative count from the driver adds nothing.
        affected += qMax(0, n);
        // The last statement that returned columns wins; a later statement without a result set
        // leaves those rows in place.
        if (!result.columns.isEmpty())
            rows = std::move(result);
    }
    if (rowsAffected)
        *rowsAffected = affected;
    return rows;
}

namespace {
// A statement that changes the schema: the kept statements may read what it changed.
bool ChangesSchema(const QString& sql) {
    // Only the first eight characters are upper-cased and checked, so "create table" counts while
    // "WITH x AS ..." does not.
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("ALTER")) ||
           head.startsWith(QLatin1String("DROP"));
}
} // namespace

// Texts without values run as a fresh direct query; texts with values bind by position into a
// cached prepared query. Result columns are then named and typed, and each row's Money and
// DateTime cells converted.
RowSet Connection::RunOne(const QString& sql, const QVariantList& values, int* rowsAffected) {
    if (BeforeExecute)
        BeforeExecute(sql);
    std::optional<QSqlQuery> direct;
    bool ok;
    QSqlQuery* used;
    if (values.isEmpty()) {
        // Only a schema change without values drops the prepared cache.
        if (ChangesSchema(sql))
            ForgetPrepared();
        direct.emplace(handle_->db);
        direct->setForwardOnly(true);
        used = &*direct;
        ok = used->exec(sql);
    } else {
        // If preparing failed, ok is false and nothing is bound or run.
        used = &Prepared(sql, ok);
        if (ok) {
            for (int i = 0; i < values.size(); ++i)
                used->bindValue(i, Bindable(values[i]));
            ok = used->exec();
        }
    }
    QSqlQuery& q = *used;
    if (!ok) {
        const EDbError error = ErrorOf(q.lastError());
        if (!direct)
            handle_->prepared.erase(sql); // a statement that failed is prepared afresh next time
        Fail(error);
    }
    // A kept statement lets go of its rows (and SQLite of its read lock) once they are read.
    const auto release = qScopeGuard([&] {
        if (!direct)
            q.finish();
    });
    // Taken before rows are read and also for result sets, where the driver may report -1; Run
    // clamps it.
    if (rowsAffected)
        *rowsAffected = q.numRowsAffected();
    RowSet rows;
    // No result set yields a RowSet without columns, which Run treats as returning no rows.
    if (!q.isSelect())
        return rows;
    const QSqlRecord record = q.record();
    const bool foldsCase = settings_.backend == Backend::PostgreSQL;
    // PostgreSQL returns unquoted names in lower case; a name is restored from the text's own
    // spelling, then the catalogue, else kept, so vbl13 comes back as VBL13.
    const QHash<QString, QString> written =
        foldsCase ? sqltext::NamesAsWritten(sql) : QHash<QString, QString>();
    const ColumnCatalogue& catalogue = ColumnCatalogue::Instance();
    for (int i = 0; i < record.count(); ++i) {
        QString name = record.fieldName(i);
        if (foldsCase) {
            const QString canonical = catalogue.CanonicalName(name);
            name = written.value(name.toLower(), canonical.isEmpty() ? name : canonical);
        }
        // PostgreSQL's name for an unnamed expression becomes an empty name.
        if (name == u"?column?")
            name.clear();
        // The catalogue's type overrides the driver's, so a catalogued money column reads as Money
        // whatever the driver reports; a length the driver does not know becomes 0.
        const FieldType known = catalogue.TypeOf(name);
        const QSqlField field = record.field(i);
        rows.columns.append({name, known != FieldType::Unknown ? known : FieldTypeOf(field.metaType()),
                             field.length() > 0 ? field.length() : 0});
    }
    const int columns = int(rows.columns.size());
    // A flat copy of the types for the cell loop; up to 64 columns need no heap allocation.
    QVarLengthArray<FieldType, 64> types;
    for (const Column& column : std::as_const(rows.columns))
        types.append(column.type);
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            QVariant v = q.value(i);
            // Nulls stay null whatever the column's type.
            if (!v.isNull()) {
                switch (types[i]) {
                case FieldType::Money:
                    v = QVariant::fromValue(MoneyFromStored(v));
                    break;
                case FieldType::DateTime:
                    v = ToDateTime(v);
                    break;
                default:
                    break;
                }
            }
            row.append(std::move(v));
        }
        rows.rows.append(std::move(row));
    }
    return rows;
}

// Tries once: a success is kept until Close, and a failure sets autonomousFailed_, which nothing
// here resets. The new connection takes the current actor; later SetActor calls are not passed on.
Connection* Connection::Autonomous() {
    if (!autonomous_ && !autonomousFailed_) {
        try {
            auto own = std::make_unique<Connection>(settings_);
            own->Open();
            own->SetActor(actor_);
            autonomous_ = std::move(own);
        } catch (const EDbError&) {
            // The server takes no more connections: the caller does the work in its own
            // transaction, as it would without one.
            autonomousFailed_ = true;
        }
    }
    return autonomous_.get();
}

QVariant Connection::NativeHandle() const {
    if (!handle_ || !handle_->db.isOpen())
        return {};
    return handle_->db.driver()->handle();
}

// PostgreSQL and an unrecorded identity skip the check; a different device or inode, or a file
// stat can no longer find, throws without going through Fail.
void Connection::CheckSameFile() const {
    if (settings_.backend != Backend::SQLite || file_ == std::pair<quint64, quint64>{0, 0})
        return;
    if (FileIdentity(settings_.database) != file_)
        throw EDbError(
            QStringLiteral("数据库文件[%1]已被移走或替换(例如恢复了备份), 本次保存没有进行, 请重新启动程序.")
                .arg(settings_.database));
}

// Only the outermost level checks the file and really begins; BEGIN IMMEDIATE takes SQLite's write
// lock at once. Save points are named by the depth before it rises: the second Begin makes
// qn_sp_1. depth_ rises only once the statement succeeds.
void Connection::Begin() {
    if (depth_ == 0)
        CheckSameFile();
    if (depth_ == 0)
        Exec(settings_.backend == Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                  : QStringLiteral("BEGIN"));
    else
        Exec(QStringLiteral("SAVEPOINT qn_sp_%1").arg(depth_));
    ++depth_;
}

// Extra calls at depth 0 are ignored. Depth drops before the statement, so Commit at depth 3
// releases qn_sp_2, the name the third Begin made; at depth 1 it commits, then runs the queued
// work.
void Connection::Commit() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (depth_ == 0) {
        Exec(QStringLiteral("COMMIT"));
        RunAfterCommit();
    } else {
        Exec(QStringLiteral("RELEASE SAVEPOINT qn_sp_%1").arg(depth_));
    }
}

// With no transaction open the work is queued and run at once, along with anything still queued.
// Inside one, a key already queued keeps its first work: three saves queuing the same key run it
// once.
void Connection::AfterCommit(const QString& key, std::function<void()> work) {
    if (depth_ == 0) {
        afterCommit_.append({key, std::move(work)});
        RunAfterCommit();
        return;
    }
    for (const auto& [queued, _] : afterCommit_)
        if (queued == key)
            return;
    afterCommit_.append({key, std::move(work)});
}

void Connection::RunAfterCommit() {
    // The queue is emptied before running, so work that queues more work does not alter the list
    // being walked; a failure derived from std::exception is logged and the rest still run.
    const auto pending = std::exchange(afterCommit_, {});
    for (const auto& [key, work] : pending) {
        try {
            work();
        } catch (const std::exception& e) {
            // The save has committed: telling its caller it failed would have it saved twice.
            qWarning().noquote()
                << QStringLiteral("提交后的工作[%1]失败: %2").arg(key, QString::fromUtf8(e.what()));
        }
    }
}

// Mirrors Commit: the outermost level discards queued work and rolls back, and an inner level
// rolls back to its save point and releases it, so the next Begin at that depth can reuse the
// name.
void Connection::Rollback() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (depth_ == 0) {
        afterCommit_.clear();
        Exec(QStringLiteral("ROLLBACK"));
    } else {
        Exec(QStringLiteral("ROLLBACK TO SAVEPOINT qn_sp_%1").arg(depth_));
        Exec(QStringLiteral("RELEASE SAVEPOINT qn_sp_%1").arg(depth_));
    }
}

// One ROLLBACK ends every level and save point; depth and queue are reset before it, so they stay
// reset if it fails.
void Connection::RollbackAll() {
    if (depth_ <= 0 || !IsOpen())
        return;
    depth_ = 0;
    afterCommit_.clear();
    Exec(QStringLiteral("ROLLBACK"));
}

// A failing Begin escapes before work runs. A throw from work rolls back only while the connection
// is open, since Fail closes a lost one, and the original exception is rethrown; Commit runs only
// after a normal return.
void Connection::InTransaction(const std::function<void()>& work) {
    Begin();
    try {
        work();
    } catch (...) {
        if (IsOpen()) {
            try {
                Rollback();
            } catch (const EDbError&) {
                depth_ = 0; // the server ended the transaction itself
                afterCommit_.clear();
            }
        }
        throw;
    }
    Commit();
}

} // namespace qndb
