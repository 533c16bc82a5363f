#pragma once
// Rows written in bulk into one table: on SQLite one prepared insert a row (inside the caller's
// transaction), on PostgreSQL gathered and sent by one COPY through the connection at Finish, so
// that several tables can be filled side by side. Values as the engine binds
// them: texts, integers, money (ten-thousandths), dates and date-times; invalid is NULL.

#include "database/engine/connection.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

namespace qndemo {

class RowSink {
public:
    RowSink(qndb::Connection& db, QString table, QStringList columns);
    RowSink(const RowSink&) = delete;
    RowSink& operator=(const RowSink&) = delete;

    void Add(const QVariantList& row);
    // Ends the COPY (PostgreSQL); rows are in the database afterwards. Raises qndb::EDbError.
    void Finish();

private:
    void Copy();

    qndb::Connection& db_;
    QString table_;
    QStringList columns_;
    QString insert_;
    QByteArray buffer_;
};

} // namespace qndemo
