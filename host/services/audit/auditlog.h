#pragma once
// The audit as the administrators read it: rows found by patient, user, table and date range,
// each with its changed fields old and new side by side.

#include "database/engine/connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>

namespace qnhost {

struct AuditFilter {
    QString patient; // a patient id, or a name (every patient of that name); empty: all
    QString user;    // as the rows name him; empty: all
    QString table;   // empty: all
    QDate from, to;  // days, both included; null: open
    int limit = 500; // the newest rows first
};

struct AuditChange {
    QString field, before, after;
};

struct AuditRow {
    qint64 id = 0;
    QDateTime changedAt;
    QString table, key, operation, user, workstation;
    qint64 patient = 0;
    QList<AuditChange> changes;
};

class AuditLog {
public:
    explicit AuditLog(qndb::Connection& db) : db_(db) {}

    // Raises EHostError for a date range that ends before it starts.
    QList<AuditRow> Find(const AuditFilter& filter);
    // The tables the audit holds rows of, for the filter's list.
    QStringList Tables();

    // What a table holds, in the clerks' words ("病人", "预交款", ...); the name itself when unknown.
    static QString TableCaption(const QString& table);
    static QString OperationCaption(const QString& operation);

private:
    qndb::Connection& db_;
};

} // namespace qnhost
