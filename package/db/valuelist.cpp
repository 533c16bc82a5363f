/*
 * Builds drop-down items from a memory table's rows or from a statement run through the data
 * module. Value and description come from named fields, and optionally the first row whose flag
 * field reads "1" gives the default.
 */
#include "package/db/valuelist.h"

#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"

TValueList ValueListFromTable(TMemTable& table, const QString& valueField, const QString& textField,
                              const QString& defaultFlagField) {
    TValueList list;
    TMemField& value = table.FieldByName(valueField);
    TMemField& text = table.FieldByName(textField);
    TMemField* flag = defaultFlagField.isEmpty() ? nullptr : &table.FieldByName(defaultFlagField);
    // Controls are detached while the loop moves the cursor. The row that was current is restored
    // afterwards unless RecNo was 0 or less.
    table.DisableControls();
    const int remembered = table.RecNo();
    for (table.First(); !table.Eof() && !table.IsEmpty(); table.Next()) {
        list.items.append({value.AsString(), text.AsString()});
        // Only the first flagged row counts: if rows A and B both carry "1", the default is A's
        // value.
        if (flag && flag->AsString() == u"1" && !list.defaultValue)
            list.defaultValue = value.AsString();
    }
    if (remembered > 0)
        table.SetRecNo(remembered);
    table.EnableControls();
    return list;
}

TValueList ValueListFromSql(const QString& sql, const QString& valueField, const QString& textField,
                            const QString& defaultFlagField) {
    TMemTable table;
    RequireCoreDM().OpenSqlToTable(table, sql, true, true, false);
    return ValueListFromTable(table, valueField, textField, defaultFlagField);
}
