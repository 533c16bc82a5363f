#include "database/procedures/audit.h"

#include "common/money.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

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

qint64 WriteAudit(Connection& db, const AuditEntry& entry) {
    return WriteAudits(db, {entry});
}

qint64 WriteAudits(Connection& db, const QList<AuditEntry>& entries) {
    QList<std::pair<const AuditEntry*, QString>> changed;
    for (const AuditEntry& entry : entries) {
        const QString changes = Changes(entry);
        if (!changes.isEmpty())
            changed.append({&entry, changes});
    }
    if (changed.isEmpty())
        return 0;
    // The head row is taken in turn: a save waits here for another one's links.
    const RowSet head =
        db.Run(QStringLiteral("UPDATE Sys_AuditHead SET LastID = LastID + ? WHERE ID = 1 RETURNING "
                              "LastID, LastHash"),
               {int(changed.size())});
    qint64 id = head.Value(0, 0).toLongLong() - changed.size();
    QString prev = head.Value(0, 1).toString();
    static const QString thisMachine = QSysInfo::machineHostName();
    const QString when = QDateTime::currentDateTime().toString(QLatin1String(kTime));
    const QDateTime stamp = QDateTime::fromString(when, QLatin1String(kTime));
    QStringList rows;
    QVariantList values;
    for (const auto& [entry, changes] : changed) {
        ++id;
        const QString user = (entry->user.isEmpty() ? db.Actor() : entry->user).left(64);
        const QString workstation =
            (entry->workstation.isEmpty() ? thisMachine : entry->workstation).left(128);
        const qint64 patient = PatientOf(*entry);
        const QString hash = AuditHash(id, entry->table, entry->key, entry->operation, changes, user,
                                       workstation, when, prev, patient);
        rows.append(QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        values << id << entry->table << entry->key << entry->operation << changes << user << workstation
               << stamp << prev << hash << (patient > 0 ? QVariant(patient) : QVariant());
        prev = hash;
    }
    const QString insert =
        QStringLiteral("INSERT INTO Sys_Audit(AuditID, TableName, RecordKey, Operation, Changes, UserName, "
                       "Workstation, ChangedAt, PrevHash, RowHash, VAA01) VALUES ") +
        rows.join(QStringLiteral(", "));
    const QString newHead = QStringLiteral("UPDATE Sys_AuditHead SET LastHash = ? WHERE ID = 1");
    if (db.GetBackend() == Backend::PostgreSQL) {
        // One round trip to the server for the rows and the chain's new head.
        db.Run(QStringLiteral("WITH written AS (%1 RETURNING 1) %2").arg(insert, newHead), values << prev);
    } else {
        db.Run(insert, values);
        db.Run(newHead, {prev});
    }
    return id;
}

AuditCheck VerifyAudit(Connection& db) {
    AuditCheck check;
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
