/*
 * Writes a memory table's pending changes back to one base table, running one generated Insert,
 * Update or Delete per changed row. The constructor checks every name that will be pasted into SQL
 * text. Written picks the non-key columns, and ApplyUpdates binds values as parameters: V_ for the
 * values to write and K_ for the key as first read. The change log is merged only after every row
 * has executed.
 */
#include "package/db/tableupdater.h"

#include "database/engine/sqltext.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"

namespace {

// Names are pasted into the statement text, not bound, so anything but a plain identifier is
// refused before any SQL is built.
void CheckName(const QString& name) {
    if (!qndb::sqltext::IsPlainIdentifier(name))
        throw EQnError(QStringLiteral("名称[%1]不能用于更新语句.").arg(name));
}

// Builds "name = :prefixname" for each name; keys ID and NO with prefix K_ and " And " give "ID =
// :K_ID And NO = :K_NO".
QString Assignments(const QStringList& names, const QString& prefix, const QString& separator) {
    QStringList parts;
    for (const QString& n : names)
        parts.append(n + QStringLiteral(" = :") + prefix + n);
    return parts.join(separator);
}

} // namespace

TTableUpdater::TTableUpdater(QString baseTable, QStringList keyFields, QStringList fields)
    : baseTable_(std::move(baseTable)), keyFields_(std::move(keyFields)), fields_(std::move(fields)) {
    CheckName(baseTable_);
    if (keyFields_.isEmpty())
        throw EQnError(QStringLiteral("表[%1]没有指定主键.").arg(baseTable_));
    for (const QString& n : keyFields_ + fields_)
        CheckName(n);
}

QStringList TTableUpdater::Written(const TMemTable& table) const {
    if (!fields_.isEmpty())
        return fields_;
    QStringList names;
    for (int i = 0; i < table.FieldCount(); ++i) {
        const QString name = table.Field(i).FieldName();
        // Keys are skipped case-insensitively, and a field whose name is not a plain identifier is
        // left out here instead of raising as in the constructor.
        if (!keyFields_.contains(name, Qt::CaseInsensitive) && qndb::sqltext::IsPlainIdentifier(name))
            names.append(name);
    }
    return names;
}

int TTableUpdater::ApplyUpdates(TCoreDM& dm, TMemTable& table) const {
    const QStringList fields = Written(table);
    QList<int> keyIndex, fieldIndex;
    // Indexes are resolved once before the loop, so each row's values are read by position.
    for (const QString& k : keyFields_)
        keyIndex.append(table.FieldByName(k).Index());
    for (const QString& f : fields)
        fieldIndex.append(table.FieldByName(f).Index());

    int written = 0;
    for (const TMemRow& row : table.Changes()) {
        std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
        const QString keyCondition = Assignments(keyFields_, QStringLiteral("K_"), QStringLiteral(" And "));
        switch (row.status) {
        case usInserted: {
            const QStringList columns = keyFields_ + fields;
            QStringList values;
            for (const QString& c : columns)
                values.append(QStringLiteral(":V_") + c);
            query->SetSql(
                QStringLiteral("Insert Into %1(%2) Values(%3)")
                    .arg(baseTable_, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            const QList<int> indexes = keyIndex + fieldIndex;
            for (int i = 0; i < columns.size(); ++i)
                query->Parameters().ByName(QStringLiteral("V_") + columns[i]).Set(row.values[indexes[i]]);
            break;
        }
        case usModified:
            // The key columns are set from V_ too, so a changed key is written while the Where
            // clause still finds the row by its old key. With key ID and field NAME this gives
            // "Update T Set ID = :V_ID, NAME = :V_NAME Where ID = :K_ID".
            query->SetSql(
                QStringLiteral("Update %1 Set %2 Where %3")
                    .arg(baseTable_,
                         Assignments(keyFields_ + fields, QStringLiteral("V_"), QStringLiteral(", ")),
                         keyCondition));
            for (int i = 0; i < keyFields_.size(); ++i)
                query->Parameters().ByName(QStringLiteral("V_") + keyFields_[i]).Set(row.values[keyIndex[i]]);
            for (int i = 0; i < fields.size(); ++i)
                query->Parameters().ByName(QStringLiteral("V_") + fields[i]).Set(row.values[fieldIndex[i]]);
            break;
        case usDeleted:
            query->SetSql(QStringLiteral("Delete From %1 Where %2").arg(baseTable_, keyCondition));
            break;
        case usUnmodified:
            continue;
        }
        if (row.status != usInserted) {
            // K_ parameters take the values as first read; a row with no recorded original uses
            // its current values.
            const QVariantList& old = row.original.isEmpty() ? row.values : row.original;
            for (int i = 0; i < keyFields_.size(); ++i)
                query->Parameters().ByName(QStringLiteral("K_") + keyFields_[i]).Set(old[keyIndex[i]]);
        }
        dm.ExecQuery(*query, false, 0, QStringLiteral("更新") + baseTable_, true, true, false);
        // No affected row means the row was changed or removed since it was read; inserts are
        // exempt. The raise comes before MergeChangeLog, so the whole change log stays in place.
        if (query->RowsAffected() == 0 && row.status != usInserted)
            throw EQnError(QStringLiteral("表[%1]中的记录已被他人修改或删除, 请刷新后重试.").arg(baseTable_));
        ++written;
    }
    table.MergeChangeLog();
    return written;
}
