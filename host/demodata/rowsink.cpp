/*
 * Collects rows for one table and writes them. On any backend other than PostgreSQL, Add runs a
 * parameterised INSERT at once. On PostgreSQL, Add only appends the row to a byte buffer in COPY
 * text format. Finish then sends the whole buffer through libpq in one COPY FROM STDIN. Each
 * RowSink holds its own buffer, so several tables can be gathered side by side before their Finish
 * calls.
 */
#include "host/demodata/rowsink.h"

#include "common/money.h"
#include "database/engine/dberror.h"
#include "database/engine/fieldtype.h"

#include <QDate>
#include <QDateTime>
#include <libpq-fe.h>

namespace qndemo {

namespace {

// Takes the libpq connection out of the engine's native handle. It throws EDbError when the handle
// is not a PostgreSQL connection.
PGconn* PostgresHandle(qndb::Connection& db) {
    const QVariant handle = db.NativeHandle();
    // The driver names the type "PGconn*" or, by its struct, "pg_conn*".
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw qndb::EDbError(QStringLiteral("没有 PostgreSQL 连接, 无法批量写入."));
    // The variant stores the pointer itself, so its data is read as a pointer to PGconn*.
    return *static_cast<PGconn* const*>(handle.constData());
}

// A value in COPY's text format: \N for NULL, backslash, tab and line breaks escaped.
void AppendCopyValue(QByteArray& out, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        out += "\\N";
        return;
    }
    QString text;
    // Money is written as its integer unit count, not as a decimal text.
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        text = QString::number(value.value<qn::Money>().Units());
    else if (value.metaType().id() == QMetaType::QDateTime)
        text = qndb::DateTimeToText(value.toDateTime());
    else if (value.metaType().id() == QMetaType::QDate)
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    else
        text = value.toString();
    // Escaping works on UTF-8 bytes. Bytes of multi-byte characters are never one of these ASCII
    // values, so they pass through unchanged.
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

// The INSERT has one placeholder per column. It is built once and used only off PostgreSQL.
RowSink::RowSink(qndb::Connection& db, QString table, QStringList columns)
    : db_(db), table_(std::move(table)), columns_(std::move(columns)) {
    QStringList marks;
    for (qsizetype i = 0; i < columns_.size(); ++i)
        marks.append(QStringLiteral("?"));
    insert_ = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(table_, columns_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

void RowSink::Add(const QVariantList& row) {
    if (db_.GetBackend() != qndb::Backend::PostgreSQL) {
        db_.Run(insert_, row);
        return;
    }
    // Values are matched to columns by position, so a row must list them in the order of columns_.
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (i > 0)
            buffer_ += '\t';
        AppendCopyValue(buffer_, row.at(i));
    }
    buffer_ += '\n';
}

void RowSink::Finish() {
    // An empty buffer starts no COPY. Off PostgreSQL this is always the case, because Add never
    // buffers there.
    if (!buffer_.isEmpty())
        Copy();
}

void RowSink::Copy() {
    PGconn* conn = PostgresHandle(db_);
    // Failing also drops the buffer, so a later Finish does not send the same rows again.
    const auto failed = [this](const QString& reason) {
        buffer_.clear();
        return qndb::EDbError(QStringLiteral("批量写入[%1]失败: %2").arg(table_, reason));
    };
    const QByteArray sql =
        QStringLiteral("COPY %1(%2) FROM STDIN").arg(table_, columns_.join(QStringLiteral(", "))).toUtf8();
    PGresult* started = PQexec(conn, sql.constData());
    // Only PGRES_COPY_IN means the server is waiting for data. The error text is taken before
    // PQclear frees the result.
    const bool ready = PQresultStatus(started) == PGRES_COPY_IN;
    const QString refusal = QString::fromUtf8(PQresultErrorMessage(started));
    PQclear(started);
    if (!ready)
        throw failed(refusal);
    // The whole buffer goes in one PQputCopyData call.
    const bool sent = PQputCopyData(conn, buffer_.constData(), int(buffer_.size())) == 1;
    // The COPY is ended either way, so that the connection can go on (and roll back).
    const bool ended = PQputCopyEnd(conn, sent ? nullptr : "not sent") == 1;
    QString error = sent && ended ? QString() : QString::fromUtf8(PQerrorMessage(conn));
    // Every pending result must be read before the connection takes another command. The first
    // failing result supplies the message unless sending already failed.
    while (PGresult* r = PQgetResult(conn)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    if (!error.isEmpty())
        throw failed(error);
    buffer_.clear();
}

} // namespace qndemo
