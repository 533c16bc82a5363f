#pragma once
// The audit of saves, written by the procedures in the transaction of the save: one row per
// changed record with the fields that changed (old and new values), chained by hash. Secrets
// (passwords, keys) never enter it.

#include "database/engine/connection.h"

#include <QStringList>
#include <QVariantMap>

namespace qndb {

struct AuditEntry {
    QString table;
    QString key;
    QString operation;  // "insert", "update", "delete"
    QVariantMap before; // empty for an insert
    QVariantMap after;  // empty for a delete
    QString user;
    QString workstation;        // empty: this machine's name (the procedures run on the workstation)
    QStringList secretFields{}; // fields whose change is told but whose values never enter
    qint64 patient = 0;         // 0: the record's VAA01 (the key of a patient record)
};

// The text that stands for a secret's value in a row.
inline const char* const kAuditSecret = "******";

// Writes the entry's row (nothing when no field changed); answers 1, or 0 when nothing changed.
int WriteAudit(Connection& db, const AuditEntry& entry);
// Writes the rows of one save; answers how many. They wait in the queue and are linked onto the
// chain as soon as the save commits (on SQLite, which has one writer at a time, inside the save),
// so a save never holds the chain's head while it works.
int WriteAudits(Connection& db, const QList<AuditEntry>& entries);
// Links the queued rows onto the chain in turn; answers how many it linked. A workstation that
// finds another one linking leaves its rows to it.
int SealAudit(Connection& db);

// The chain walked from its first row.
struct AuditCheck {
    bool ok = true;
    qint64 rows = 0;
    qint64 brokenAt = 0; // the first row that does not follow, or where one is missing
    QString reason;
    qint64 queued = 0; // rows saved and not linked onto the chain yet (the next save links them)
};
// Walks the chain; reads only.
AuditCheck VerifyAudit(Connection& db);

// The hash of a row: its content and the previous row's hash. The patient (0 for none, as rows
// written before rows named their patient) is covered when there is one.
QString AuditHash(qint64 id, const QString& table, const QString& key, const QString& operation,
                  const QString& changes, const QString& user, const QString& workstation,
                  const QString& changedAt, const QString& prevHash, qint64 patient);

} // namespace qndb
