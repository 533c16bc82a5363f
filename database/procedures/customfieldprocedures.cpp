// The definitions of the hospital's own fields (BPO1): added, changed and deleted by the
// administrator, each change with its audit row. A definition must hold together before it is
// kept: the windows build their rows from it without asking again.

#include "database/engine/sqltext.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qndb {

namespace {

// These are the values of ArgAction. Any other value is refused in CustomFieldUpdate, but only
// after RequireDefinition has run.
enum Action { Add = 1, Change = 2, Remove = 3 };
// These are the FieldShow values, accepted from 0 to 7. Kinds 1 and 2 have no name here and pass
// CheckFields with no extra rule.
enum Kind { FirstKind = 0, ListKind = 3, ImageListKind = 4, LookupKind = 5, RadioKind = 6, CheckKind = 7 };

// The arguments by position, as QNPatient_BPO1_Update declares them.
enum Arg {
    // This order must match the parameter list registered in RegisterCustomFieldProcedures, since
    // call.Arg reads by position. ArgId is the BPO01 out parameter.
    ArgAction,
    ArgId,
    ArgTableCode,
    ArgGroupName,
    ArgFieldOrder,
    ArgFieldShow,
    ArgDefinition,
    ArgFieldName,
    ArgFieldCaption,
    ArgDefValue,
    ArgSearchSql,
    ArgKeyId,
    ArgKeyValue,
    ArgDataRows,
    ArgDateProperty,
    ArgMustInput,
    ArgEmpName
};

// The record columns and the arguments they come from.
const std::pair<const char*, Arg> kColumns[] = {
    {"TableCode", ArgTableCode},       {"GroupName", ArgGroupName},
    {"FieldOrder", ArgFieldOrder},     {"FieldShow", ArgFieldShow},
    {"BPO02", ArgDefinition},          {"FieldName", ArgFieldName},
    {"FieldCaption", ArgFieldCaption}, {"DefValue", ArgDefValue},
    {"SearchSql", ArgSearchSql},       {"KeyID", ArgKeyId},
    {"KeyValue", ArgKeyValue},         {"DataRows", ArgDataRows},
    {"DateProperty", ArgDateProperty}, {"MustInput", ArgMustInput},
};

// These kinds must carry DataList items. LookupKind is checked through its query and key columns
// instead.
bool HasChoices(int kind) {
    return kind == ListKind || kind == ImageListKind || kind == RadioKind || kind == CheckKind;
}

// The choices of the definition JSON: {"DataList": [{"key": .., "value": ..}, ..]}; how many.
int CheckDefinition(ProcedureCall& call, const QString& text) {
    // A blank definition is allowed and counts as zero choices. It only fails later, in
    // CheckFields, for a kind that needs choices.
    if (text.trimmed().isEmpty())
        return 0;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        call.Raise(QStringLiteral("字段定义不是有效的JSON."));
    // A JSON object without DataList also counts zero choices, not an error.
    const QJsonValue list = doc.object().value(QStringLiteral("DataList"));
    if (list.isUndefined())
        return 0;
    if (!list.isArray())
        call.Raise(QStringLiteral("字段定义的DataList必须是数组."));
    // Each item must be an object that holds "value". The presence of "key" is not checked,
    // although the message names it.
    for (const QJsonValue& item : list.toArray())
        if (!item.isObject() || !item.toObject().contains(QStringLiteral("value")))
            call.Raise(QStringLiteral("字段定义的DataList的每一项必须有key和value."));
    // For example, {"DataList":[{"key":1,"value":"A"},{"value":"B"}]} gives 2.
    return int(list.toArray().size());
}

void CheckFields(ProcedureCall& call) {
    // The comparison is exact and case-sensitive: "vaa1" is refused.
    const QString table = call.ArgText(ArgTableCode);
    if (table != u"VAA1" && table != u"VAE1")
        call.Raise(QStringLiteral("自定义字段的表[%1]不存在.").arg(table));
    const QString name = call.ArgText(ArgFieldName);
    // The name becomes a member of the record's JSON and a name in the window: plain only.
    if (!sqltext::IsPlainIdentifier(name) || name.size() > 64)
        call.Raise(QStringLiteral("字段名[%1]只能由字母、数字和下划线组成.").arg(name));
    if (call.ArgText(ArgGroupName).trimmed().isEmpty())
        call.Raise(QStringLiteral("分组名称不能为空."));
    if (call.ArgText(ArgFieldCaption).trimmed().isEmpty())
        call.Raise(QStringLiteral("字段标题不能为空."));
    // The value is range-checked while still 64-bit, before the int casts below, so a huge value
    // cannot wrap into range.
    const qint64 kind = call.ArgInt(ArgFieldShow);
    if (kind < FirstKind || kind > CheckKind)
        call.Raise(QStringLiteral("显示方式[%1]不存在.").arg(kind));
    const int choices = CheckDefinition(call, call.ArgText(ArgDefinition));
    if (HasChoices(int(kind)) && choices == 0)
        call.Raise(QStringLiteral("字段[%1]没有可选项目.").arg(name));
    // A lookup needs both key columns to be non-blank, and its SearchSql must pass IsSingleQuery.
    if (kind == LookupKind) {
        if (call.ArgText(ArgKeyId).trimmed().isEmpty() || call.ArgText(ArgKeyValue).trimmed().isEmpty())
            call.Raise(QStringLiteral("检索字段[%1]必须有ID字段和值字段.").arg(name));
        if (!sqltext::IsSingleQuery(call.ArgText(ArgSearchSql)))
            call.Raise(QStringLiteral("检索字段[%1]的检索语句只能是一条查询语句.").arg(name));
    }
}

// The name match ignores case within one table, and the row being changed is excluded. An add
// passes 0, which excludes no definition unless one has BPO01 0.
void CheckNameFree(ProcedureCall& call, qint64 id) {
    const RowSet holder = call.Db().Run(
        QStringLiteral(
            "SELECT BPO01 FROM BPO1 WHERE TableCode = ? AND UPPER(FieldName) = UPPER(?) AND BPO01 <> ?"),
        {call.ArgText(ArgTableCode), call.ArgText(ArgFieldName), id});
    if (!holder.IsEmpty())
        call.Raise(QStringLiteral("字段名[%1]已经存在.").arg(call.ArgText(ArgFieldName)));
}

void RequireDefinition(ProcedureCall& call, qint64 id) {
    if (call.Db().Run(QStringLiteral("SELECT 1 FROM BPO1 WHERE BPO01 = ?"), {id}).IsEmpty())
        call.Raise(QStringLiteral("自定义字段[%1]不存在.").arg(id));
}

// The stored columns are read before deletion to become the audit's before-values. Value(0, i)
// maps to names[i] because the SELECT lists them in the same order. The row exists, as
// CustomFieldUpdate checked it first.
void Delete(ProcedureCall& call, qint64 id) {
    Connection& db = call.Db();
    QStringList names;
    for (const auto& [column, arg] : kColumns)
        names.append(QString::fromLatin1(column));
    const RowSet before = db.Run(
        QStringLiteral("SELECT %1 FROM BPO1 WHERE BPO01 = ?").arg(names.join(QStringLiteral(", "))), {id});
    // The audit user is EmpName cut to 20 characters, as on add and change.
    AuditEntry entry{QStringLiteral("BPO1"),
                     QString::number(id),
                     QStringLiteral("delete"),
                     {},
                     {},
                     call.ArgText(ArgEmpName).left(20),
                     QString()};
    for (int i = 0; i < names.size(); ++i)
        entry.before.insert(names[i], before.Value(0, i));
    db.Run(QStringLiteral("DELETE FROM BPO1 WHERE BPO01 = ?"), {id});
    WriteAudits(db, {entry});
}

// QNPatient_BPO1_Update :Action, :BPO01 out, :TableCode, :GroupName, :FieldOrder, :FieldShow,
// :BPO02, :FieldName, :FieldCaption, :DefValue, :SearchSql, :KeyID, :KeyValue, :DataRows,
// :DateProperty, :MustInput, :EmpName — Action 1 adds a definition (its id out), 2 changes the
// one of BPO01, 3 deletes it.
void CustomFieldUpdate(ProcedureCall& call) {
    // Change and Remove first require the row, Remove stops after deleting, and Add and Change
    // validate everything before any write.
    const qint64 action = call.ArgInt(ArgAction);
    qint64 id = call.ArgInt(ArgId);
    if (action != Add)
        RequireDefinition(call, id);
    if (action == Remove) {
        Delete(call, id);
        return;
    }
    if (action != Change && action != Add)
        call.Raise(QStringLiteral("自定义字段的操作[%1]不存在.").arg(action));
    CheckFields(call);
    CheckNameFree(call, action == Add ? 0 : id);
    RecordColumns record;
    // The values are stored as given, untrimmed, in kColumns order.
    for (const auto& [column, arg] : kColumns)
        record.Add(QString::fromLatin1(column), call.Arg(arg));
    if (action == Add)
        id = DrawIdentifier(call.Db(), QStringLiteral("BPO1"), QStringLiteral("BPO01"));
    WriteAudits(call.Db(), {WriteRecordAudited(call.Db(), QStringLiteral("BPO1"), QStringLiteral("BPO01"), id,
                                               record, action == Add, call.ArgText(ArgEmpName).left(20))});
    // On Add this gives back the new id; on Change it gives back the same id.
    call.SetOut(ArgId, id);
}

} // namespace

void RegisterCustomFieldProcedures(ProcedureRegistry& registry) {
    // The parameters follow the Arg enum order exactly: Action first, then the BPO01 out
    // parameter.
    const auto text = [](const char* name) { return ProcParam{QString::fromLatin1(name), FieldType::Text}; };
    const auto number = [](const char* name) {
        return ProcParam{QString::fromLatin1(name), FieldType::Integer};
    };
    registry.AddProcedure(QStringLiteral("QNPatient_BPO1_Update"),
                          {number("Action"),
                           {QStringLiteral("BPO01"), FieldType::Integer, true},
                           text("TableCode"),
                           text("GroupName"),
                           number("FieldOrder"),
                           number("FieldShow"),
                           text("BPO02"),
                           text("FieldName"),
                           text("FieldCaption"),
                           text("DefValue"),
                           text("SearchSql"),
                           text("KeyID"),
                           text("KeyValue"),
                           text("DataRows"),
                           text("DateProperty"),
                           text("MustInput"),
                           text("EmpName")},
                          CustomFieldUpdate);
}

} // namespace qndb
