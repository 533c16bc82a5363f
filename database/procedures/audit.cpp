#include "database/procedures/audit.h"

#include "common/money.h"
#include "database/engine/schemainfo.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSysInfo>

#include <algorithm>

namespace qndb {

namespace {

const char* const kTime = "yyyy-MM-dd HH:mm:ss.zzz";

bool IsSecret(const QString& field) {
    const QString f = field.toLower();
    for (const char* word : {"password", "passwd", "apikey", "signkey", "secret", "pwd"})
        if (f.contains(QLatin1String(word)))
            return true;
    return false;
}

QString Text(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        return value.value<qn::Money>().ToText();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QLatin1String(kTime));
    return value.toString();
}

// The fields that changed, each with [old, new]; keys in order, so the text is the same each time.
QString Changes(const AuditEntry& entry) {
    QJsonObject changes;
    QStringList fields = entry.before.keys() + entry.after.keys();
    fields.removeDuplicates();
    for (const QString& field : fields) {
        const QString before = Text(entry.before.value(field));
        const QString after = Text(entry.after.value(field));
        if (IsSecret(field) || entry.secretFields.contains(field)) {
            // That it changed is for the audit; what it is, never.
            const QString hidden = QString::fromLatin1(kAuditSecret);
            if (before != after)
                changes.insert(field, QJsonArray{before.isEmpty() ? QString() : hidden,
                                                 after.isEmpty() ? QString() : hidden});
            continue;
        }
        if (before != after || (entry.operation != QLatin1String("update") && !after.isEmpty()))
            changes.insert(field, QJsonArray{before, after});
    }
    return changes.isEmpty() ? QString()
                             : QString::fromUtf8(QJsonDocument(changes).toJson(QJsonDocument::Compact));
}

// The patient the entry concerns: named, or the record's own VAA01.
qint64 PatientOf(const AuditEntry& entry) {
    if (entry.patient > 0)
        return entry.patient;
    if (entry.table == QLatin1String("VAA1"))
        return entry.key.toLongLong();
    const QString field = QStringLiteral("VAA01");
    const QVariant value = entry.after.contains(field) ? entry.after.value(field) : entry.before.value(field);
    return value.toLongLong();
}

// Whether the database links the audit itself (PostgreSQL, from the migration that made the
// functions on); asked once per connection's database.
bool HasAuditFunctions(Connection& db) {
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString key = db.Settings().ToString();
    {
        QMutexLocker lock(&mutex);
        const auto it = known.constFind(key);
        if (it != known.constEnd() && *it)
            return true;
    }
    const bool has =
        !db.Run(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'qn_audit_seal'")).IsEmpty();
    QMutexLocker lock(&mutex);
    known.insert(key, has);
    return has;
}

} // namespace

QString AuditHash(qint64 id, const QString& table, const QString& key, const QString& operation,
                  const QString& changes, const QString& user, const QString& workstation,
                  const QString& changedAt, const QString& prevHash, qint64 patient) {
    QStringList parts = {QString::number(id), table,     key,     operation, changes, user,
                         workstation,         changedAt, prevHash};
    if (patient > 0)
        parts.append(QString::number(patient));
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join(QChar(0x1F)).toUtf8(), QCryptographicHash::Sha256).toHex());
}

int WriteAudit(Connection& db, const AuditEntry& entry) {
    return WriteAudits(db, {entry});
}

int WriteAudits(Connection& db, const QList<AuditEntry>& entries) {
    static const QString thisMachine = QSysInfo::machineHostName();
    // Hashed when linked, from the value stored: no need to round it here.
    const QDateTime when = QDateTime::currentDateTime();
    QStringList rows;
    QVariantList values;
    for (const AuditEntry& entry : entries) {
        const QString changes = Changes(entry);
        if (changes.isEmpty())
            continue;
        const QString user = (entry.user.isEmpty() ? db.Actor() : entry.user).left(64);
        const QString workstation = (entry.workstation.isEmpty() ? thisMachine : entry.workstation).left(128);
        const qint64 patient = PatientOf(entry);
        rows.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"));
        values << entry.table << entry.key << entry.operation << changes << user << workstation << when
               << (patient > 0 ? QVariant(patient) : QVariant());
    }
    if (rows.isEmpty())
        return 0;
    if (db.GetBackend() == Backend::PostgreSQL && HasAuditFunctions(db)) {
        // Through the owner's function: the server stamps the time and the login; the workstations'
        // role may not write the queue itself.
        QStringList calls;
        QVariantList args;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            calls.append(QStringLiteral("(?, ?, ?, ?, ?, ?, CAST(? AS BIGINT))"));
            for (int column : {0, 1, 2, 3, 4, 5, 7})
                args.append(values.at(i * 8 + column));
        }
        db.Run(QStringLiteral("SELECT qn_audit_enqueue(v.t, v.k, v.o, v.c, v.u, v.w, v.p) FROM (VALUES ") +
                   calls.join(QStringLiteral(", ")) + QStringLiteral(") AS v(t, k, o, c, u, w, p)"),
               args);
    } else {
        db.Run(
            QStringLiteral("INSERT INTO Sys_AuditQueue(TableName, RecordKey, Operation, Changes, UserName, "
                           "Workstation, ChangedAt, VAA01) VALUES ") +
                rows.join(QStringLiteral(", ")),
            values);
    }
    if (db.GetBackend() == Backend::SQLite)
        SealAudit(db); // one writer at a time: linking inside the save keeps nobody waiting
    else
        db.AfterCommit(QStringLiteral("audit"), [&db] { SealAudit(db); });
    return int(rows.size());
}

namespace {

const int kSealBatch = 1000;

// Links one batch of the queued rows onto the chain. Answers how many it linked, or -1 when another
// workstation holds the head (it looks at the queue again once it has let go).
int SealBatch(Connection& db) {
    const bool pg = db.GetBackend() == Backend::PostgreSQL;
    if (pg && HasAuditFunctions(db)) {
        // The owner's function links them: the workstations' role may not touch the head.
        int sealed = 0;
        db.InTransaction([&] {
            sealed = db.Run(QStringLiteral("SELECT qn_audit_seal(?)"), {kSealBatch}).Value(0, 0).toInt();
        });
        return sealed;
    }
    int sealed = 0;
    db.InTransaction([&] {
        const RowSet head =
            db.Run(pg ? QStringLiteral(
                            "SELECT LastID, LastHash FROM Sys_AuditHead WHERE ID = 1 FOR UPDATE SKIP LOCKED")
                      : QStringLiteral("SELECT LastID, LastHash FROM Sys_AuditHead WHERE ID = 1"));
        if (head.IsEmpty()) {
            sealed = -1;
            return;
        }
        RowSet queued = db.Run(
            QStringLiteral("DELETE FROM Sys_AuditQueue WHERE QueueID IN (SELECT QueueID FROM Sys_AuditQueue "
                           "ORDER BY QueueID LIMIT ?) RETURNING QueueID, TableName, RecordKey, Operation, "
                           "Changes, UserName, Workstation, ChangedAt, VAA01"),
            {kSealBatch});
        if (queued.IsEmpty())
            return;
        std::sort(queued.rows.begin(), queued.rows.end(), [](const QVariantList& a, const QVariantList& b) {
            return a.at(0).toLongLong() < b.at(0).toLongLong();
        });
        qint64 id = head.Value(0, 0).toLongLong();
        QString prev = head.Value(0, 1).toString();
        QStringList rows;
        QVariantList values;
        for (const QVariantList& row : std::as_const(queued.rows)) {
            ++id;
            const QDateTime changedAt = row.at(7).toDateTime();
            const qint64 patient = row.at(8).toLongLong();
            const QString hash =
                AuditHash(id, row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                          row.at(4).toString(), row.at(5).toString(), row.at(6).toString(),
                          changedAt.toString(QLatin1String(kTime)), prev, patient);
            rows.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            values << id << row.at(1) << row.at(2) << row.at(3) << row.at(4) << row.at(5) << row.at(6)
                   << changedAt << prev << hash << (patient > 0 ? QVariant(patient) : QVariant());
            prev = hash;
        }
        const QString insert =
            QStringLiteral(
                "INSERT INTO Sys_Audit(AuditID, TableName, RecordKey, Operation, Changes, UserName, "
                "Workstation, ChangedAt, PrevHash, RowHash, VAA01) VALUES ") +
            rows.join(QStringLiteral(", "));
        const QString newHead =
            QStringLiteral("UPDATE Sys_AuditHead SET LastID = ?, LastHash = ? WHERE ID = 1");
        if (pg) {
            // One round trip for the rows and the chain's new head.
            db.Run(QStringLiteral("WITH written AS (%1 RETURNING 1) %2").arg(insert, newHead),
                   values << id << prev);
        } else {
            db.Run(insert, values);
            db.Run(newHead, {id, prev});
        }
        sealed = int(queued.RowCount());
    });
    return sealed;
}

} // namespace

int SealAudit(Connection& db) {
    int total = 0;
    for (;;) {
        const int sealed = SealBatch(db);
        if (sealed < 0)
            return total; // the holder of the head looks again after it lets go
        total += sealed;
        if (db.TransactionDepth() > 0)
            return total; // inside a save (SQLite): its own rows are linked, the rest follow
        // Rows committed while this one linked: whoever took the head after it has seen them, or
        // nobody has, and this one goes on.
        if (db.Run(QStringLiteral("SELECT 1 FROM Sys_AuditQueue LIMIT 1")).IsEmpty())
            return total;
    }
}

AuditCheck VerifyAudit(Connection& db) {
    AuditCheck check;
    // A check reads only: rows a workstation queued and could not link (cut off after its save)
    // are counted, and the next save anywhere links them.
    if (HasTable(db, QStringLiteral("Sys_AuditQueue")))
        check.queued = db.Run(QStringLiteral("SELECT COUNT(*) FROM Sys_AuditQueue")).Value(0, 0).toLongLong();
    const RowSet rows =
        db.Run(QStringLiteral("SELECT AuditID, TableName, RecordKey, Operation, Changes, UserName, "
                              "Workstation, ChangedAt, PrevHash, RowHash, VAA01 FROM Sys_Audit ORDER BY "
                              "AuditID"));
    QString prev;
    qint64 expected = 1;
    for (int i = 0; i < rows.RowCount(); ++i) {
        const qint64 id = rows.Value(i, 0).toLongLong();
        const auto broken = [&](const QString& reason) {
            check.ok = false;
            check.brokenAt = id;
            check.reason = reason;
        };
        if (id != expected) {
            broken(QStringLiteral("第%1条之前缺少记录").arg(id));
            return check;
        }
        if (rows.Value(i, 8).toString() != prev) {
            broken(QStringLiteral("第%1条与前一条不相连").arg(id));
            return check;
        }
        const QString hash = AuditHash(id, rows.Value(i, 1).toString(), rows.Value(i, 2).toString(),
                                       rows.Value(i, 3).toString(), rows.Value(i, 4).toString(),
                                       rows.Value(i, 5).toString(), rows.Value(i, 6).toString(),
                                       rows.Value(i, 7).toDateTime().toString(QLatin1String(kTime)), prev,
                                       rows.Value(i, 10).toLongLong());
        if (hash != rows.Value(i, 9).toString()) {
            broken(QStringLiteral("第%1条的内容被改动").arg(id));
            return check;
        }
        prev = hash;
        ++expected;
        ++check.rows;
    }
    const RowSet head = db.Run(QStringLiteral("SELECT LastID, LastHash FROM Sys_AuditHead WHERE ID = 1"));
    if (!head.IsEmpty() && head.Value(0, 0).toLongLong() != check.rows) {
        check.ok = false;
        check.brokenAt = check.rows + 1;
        check.reason = QStringLiteral("最后%1条记录缺失").arg(head.Value(0, 0).toLongLong() - check.rows);
    }
    return check;
}

} // namespace qndb
