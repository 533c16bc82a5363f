/*
 * Reads the audit table for the administrators' view. Find turns a filter into a parameterised
 * WHERE clause, runs one query newest first, and decodes each row's Changes text into field,
 * before and after triples. Tables lists the table names the audit holds rows of. The two caption
 * methods map table and operation names to the clerks' words, falling back to the name itself. The
 * connection is held by reference, so it must outlive the AuditLog.
 */
#include "host/services/audit/auditlog.h"

#include "host/services/session/hosterror.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qnhost {

namespace {

// Changes holds a JSON object from field name to a [before, after] array. Text that is not an
// object gives no changes. A value that is not an array reads as empty before and after. Fields
// come out in QJsonObject's key order, which is sorted by name.
QList<AuditChange> ChangesOf(const QString& text) {
    QList<AuditChange> changes;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QJsonArray pair = it.value().toArray();
        changes.append({it.key(), pair.at(0).toString(), pair.at(1).toString()});
    }
    return changes;
}

} // namespace

QList<AuditRow> AuditLog::Find(const AuditFilter& filter) {
    // An inverted range is refused before any query is built. Equal dates are allowed and select
    // that single day.
    if (filter.from.isValid() && filter.to.isValid() && filter.to < filter.from)
        throw EHostError(QStringLiteral("结束日期不能早于开始日期."));
    QStringList where;
    QVariantList values;
    const QString patient = filter.patient.trimmed();
    // The trimmed text decides the match: "1024" parses as a number and matches VAA01 = 1024,
    // while "12a" or a name goes through the subquery and matches every patient with that VAA05.
    if (!patient.isEmpty()) {
        bool number = false;
        const qint64 id = patient.toLongLong(&number);
        if (number) {
            where.append(QStringLiteral("VAA01 = ?"));
            values.append(id);
        } else {
            where.append(QStringLiteral("VAA01 IN (SELECT VAA01 FROM VAA1 WHERE VAA05 = ?)"));
            values.append(patient);
        }
    }
    if (!filter.user.trimmed().isEmpty()) {
        where.append(QStringLiteral("UserName = ?"));
        values.append(filter.user.trimmed());
    }
    // The table is compared exactly as given, without trimming, unlike patient and user.
    if (!filter.table.isEmpty()) {
        where.append(QStringLiteral("TableName = ?"));
        values.append(filter.table);
    }
    // The bounds are half-open. From starts at midnight of its day, inclusive. To = the 3rd
    // becomes ChangedAt < the 4th at 00:00, so the whole last day is included.
    if (filter.from.isValid()) {
        where.append(QStringLiteral("ChangedAt >= ?"));
        values.append(filter.from.startOfDay());
    }
    if (filter.to.isValid()) {
        where.append(QStringLiteral("ChangedAt < ?"));
        values.append(filter.to.addDays(1).startOfDay());
    }
    // The LIMIT value is appended last because its placeholder follows every WHERE placeholder.
    // Zero or negative limits become 1.
    values.append(qMax(1, filter.limit));
    // Only fixed clause text is spliced into the SQL. Every user value is bound positionally, in
    // the order appended above.
    const qndb::RowSet rows = db_.Run(
        QStringLiteral("SELECT AuditID, ChangedAt, TableName, RecordKey, Operation, UserName, Workstation, "
                       "VAA01, Changes FROM Sys_Audit %1 ORDER BY AuditID DESC LIMIT ?")
            .arg(where.isEmpty() ? QString()
                                 : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "))),
        values);
    QList<AuditRow> found;
    found.reserve(rows.RowCount());
    // The indexes follow the SELECT's column order. The ninth column is decoded by ChangesOf.
    for (const QVariantList& r : rows.rows)
        found.append({r[0].toLongLong(), r[1].toDateTime(), r[2].toString(), r[3].toString(), r[4].toString(),
                      r[5].toString(), r[6].toString(), r[7].toLongLong(), ChangesOf(r[8].toString())});
    return found;
}

// Distinct names come back sorted, so the filter's list is stable.
QStringList AuditLog::Tables() {
    QStringList tables;
    for (const QVariantList& r :
         db_.Run(QStringLiteral("SELECT DISTINCT TableName FROM Sys_Audit ORDER BY TableName")).rows)
        tables.append(r[0].toString());
    return tables;
}

// A table missing from the map comes back as its own name.
QString AuditLog::TableCaption(const QString& table) {
    static const QHash<QString, QString> captions = {
        {QStringLiteral("VAA1"), QStringLiteral("病人")},
        {QStringLiteral("VAE1"), QStringLiteral("住院登记")},
        {QStringLiteral("VAB1"), QStringLiteral("身份证")},
        {QStringLiteral("IAR1"), QStringLiteral("医保登记")},
        {QStringLiteral("VBL1"), QStringLiteral("预交款")},
        {QStringLiteral("VBM1"), QStringLiteral("预交款账户")},
        {QStringLiteral("FAF1"), QStringLiteral("终端交易")},
        {QStringLiteral("FHN1"), QStringLiteral("网络支付")},
        {QStringLiteral("Sys_Users"), QStringLiteral("用户")},
        {QStringLiteral("Sys_Roles"), QStringLiteral("角色")},
        {QStringLiteral("Sys_RoleRights"), QStringLiteral("角色权限")},
        {QStringLiteral("Sys_UserRoles"), QStringLiteral("用户角色")},
        {QStringLiteral("Sys_UserParameters"), QStringLiteral("参数")},
    };
    return captions.value(table, table);
}

// Any other operation string is returned unchanged.
QString AuditLog::OperationCaption(const QString& operation) {
    if (operation == QLatin1String("insert"))
        return QStringLiteral("新增");
    if (operation == QLatin1String("update"))
        return QStringLiteral("修改");
    if (operation == QLatin1String("delete"))
        return QStringLiteral("删除");
    return operation;
}

} // namespace qnhost
