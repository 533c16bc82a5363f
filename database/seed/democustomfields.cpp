/*
 * Seeds the demo custom-field definitions into BPO1 from kFields, only when BPO1 has no rows,
 * numbering them from 1 inside one transaction. Each entry names the table it extends, its group,
 * its order within that group and its display kind. A list field carries its choices as JSON in
 * definition, and the look-up field carries a SQL query plus the names of its key and value
 * columns.
 */
#include "database/seed/democustomfields.h"

#include "database/engine/connection.h"

namespace qndb {

namespace {

struct DemoField {
    const char* table;
    const char* group;
    int order;
    // Stored as FieldShow; the entries use 3 for the list, 5 for the look-up and 0 for plain text.
    int kind;
    const char* definition;
    const char* name;
    const char* caption;
    const char* defValue;
    const char* searchSql;
    const char* keyId;
    const char* keyValue;
    // Stored as text, "TRUE" or "FALSE", not as a boolean.
    const char* mustInput;
};

// The look-up's "%s" is the clerk's typed text, bound when it runs.
const DemoField kFields[] = {
    {"VAE1", "入院补充信息", 1, 3,
     R"({"DataList":[{"key":"1","value":"门诊"},{"key":"2","value":"急诊"},{"key":"3","value":"转院"}]})",
     "AdmitRoute", "入院途径", "门诊", "", "", "", "TRUE"},
    {"VAE1", "入院补充信息", 2, 5, "", "Referrer", "介绍医生", "",
     "SELECT BCE01 AS ID, BCE03 AS 姓名 FROM BCE1 WHERE BCE03 LIKE '%%%s%%'", "ID", "姓名", "FALSE"},
    {"VAA1", "病人补充信息", 1, 0, "", "WeChat", "微信号", "", "", "", "", "FALSE"},
};

} // namespace

bool SeedDemoCustomFields(Connection& db) {
    // Any row at all counts as already seeded, so definitions that were edited by hand are never
    // overwritten.
    if (!db.Run(QStringLiteral("SELECT 1 FROM BPO1")).IsEmpty())
        return false;
    db.InTransaction([&] {
        int id = 0;
        // Every value is bound as text decoded from UTF-8, including the empty ones, and DataRows
        // and DateProperty are written as empty strings for every field.
        for (const DemoField& f : kFields)
            db.Run(QStringLiteral(
                       "INSERT INTO BPO1 (BPO01, TableCode, GroupName, FieldOrder, FieldShow, BPO02, "
                       "FieldName, FieldCaption, DefValue, SearchSql, KeyID, KeyValue, DataRows, "
                       "DateProperty, MustInput) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', ?)"),
                   {++id, QString::fromUtf8(f.table), QString::fromUtf8(f.group), f.order, f.kind,
                    QString::fromUtf8(f.definition), QString::fromUtf8(f.name), QString::fromUtf8(f.caption),
                    QString::fromUtf8(f.defValue), QString::fromUtf8(f.searchSql), QString::fromUtf8(f.keyId),
                    QString::fromUtf8(f.keyValue), QString::fromUtf8(f.mustInput)});
    });
    return true;
}

} // namespace qndb
