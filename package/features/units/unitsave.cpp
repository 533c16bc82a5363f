/*
 * Posts any pending edit, binds the key (-1 when appending), lets the record bind its own values,
 * runs the procedure, and then writes the answered identifier back into the key field and posts
 * again.
 */
#include "package/features/units/unitsave.h"

#include "package/db/coredm.h"

void SaveUnitRow(TMemTable& row, const QString& key, const QString& sql, bool appending,
                 const std::function<void(qndb::Params&)>& bind) {
    if (row.Editing())
        row.Post();
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(sql);
    qndb::Params& p = query->Parameters();
    p.ByName(key).SetInteger(appending ? -1 : row.FieldByName(key).AsInteger());
    bind(p);
    dm.ExecQuery(*query, false, 14, QString(), true, true, false);
    // The value is read after the run because the key is an out parameter. On "Modify" it answers
    // the record's own identifier.
    const qint64 id = p.ByName(key).value.toLongLong();
    row.Edit();
    row.FieldByName(key).SetAsLargeInt(id);
    row.Post();
}
