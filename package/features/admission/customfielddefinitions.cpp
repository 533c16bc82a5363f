/*
 * Lists the custom field definitions of a record through ReadCustomFieldGroups and writes one
 * through the stored procedure QNPatient_BPO1_Update. Both Save and Remove go through Run. Run
 * binds every column of the definition, sets the Action that chooses add, change or remove, and
 * reads back the definition's id.
 */
#include "package/features/admission/customfielddefinitions.h"

#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/customfields.h"

namespace {

// These values are passed as the procedure's Action parameter.
enum Action { Add = 1, Change = 2, Remove = 3 };

const char* const kStatement =
    "Exec QNPatient_BPO1_Update :Action, :BPO01 out, :TableCode, :GroupName, :FieldOrder, :FieldShow, "
    ":BPO02, :FieldName, :FieldCaption, :DefValue, :SearchSql, :KeyID, :KeyValue, :DataRows, "
    ":DateProperty, :MustInput, :EmpName";

int Run(int action, const TCustomField& field) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QString::fromLatin1(kStatement));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("Action")).SetInteger(action);
    // BPO01 is in-out. The definition's id goes in, 0 for a new one, and the procedure's id is
    // read back from the same parameter after execution.
    p.ByName(QStringLiteral("BPO01")).SetInteger(field.Id).direction = qndb::ParamDirection::InOut;
    p.ByName(QStringLiteral("TableCode")).SetText(field.TableCode);
    p.ByName(QStringLiteral("GroupName")).SetText(field.GroupName);
    p.ByName(QStringLiteral("FieldOrder")).SetInteger(field.Order);
    p.ByName(QStringLiteral("FieldShow")).SetInteger(int(field.Kind));
    p.ByName(QStringLiteral("BPO02")).SetText(field.Definition);
    p.ByName(QStringLiteral("FieldName")).SetText(field.FieldName);
    p.ByName(QStringLiteral("FieldCaption")).SetText(field.Caption);
    p.ByName(QStringLiteral("DefValue")).SetText(field.DefValue);
    p.ByName(QStringLiteral("SearchSql")).SetText(field.SearchSql);
    p.ByName(QStringLiteral("KeyID")).SetText(field.KeyId);
    p.ByName(QStringLiteral("KeyValue")).SetText(field.KeyValue);
    p.ByName(QStringLiteral("DataRows")).SetText(field.DataRows);
    p.ByName(QStringLiteral("DateProperty")).SetText(field.DateProperty);
    p.ByName(QStringLiteral("MustInput")).SetText(field.MustInput);
    // The current employee's name goes with every add, change and remove.
    p.ByName(QStringLiteral("EmpName")).SetText(QNUserInfo::EmpName(), 20);
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("自定义字段"), true, true, false);
    return p.ByName(QStringLiteral("BPO01")).value.toInt();
}

} // namespace

QList<std::pair<QString, QString>> TCustomFieldDefinitions::TableCodes() {
    return {{QStringLiteral("VAA1"), QStringLiteral("病人信息")},
            {QStringLiteral("VAE1"), QStringLiteral("住院信息")}};
}

QStringList TCustomFieldDefinitions::KindNames() {
    return {QStringLiteral("文本"),     QStringLiteral("备注"),     QStringLiteral("日期"),
            QStringLiteral("下拉列表"), QStringLiteral("图片下拉"), QStringLiteral("检索"),
            QStringLiteral("单选"),     QStringLiteral("多选")};
}

// Groups are flattened in the order they are read, so each group's fields stay together and keep
// their order within it.
QList<TCustomField> TCustomFieldDefinitions::List(const QString& tableCode) {
    QList<TCustomField> fields;
    for (const TCustomFieldGroup& group : ReadCustomFieldGroups(tableCode))
        fields.append(group.Fields);
    return fields;
}

// An Id above 0 changes that definition; an Id of 0 or below adds a new one.
int TCustomFieldDefinitions::Save(const TCustomField& field) {
    return Run(field.Id > 0 ? Change : Add, field);
}

// Only the id is set here. Every other parameter carries the default-constructed field's values,
// and the id Run answers is dropped.
void TCustomFieldDefinitions::Remove(int id) {
    TCustomField field;
    field.Id = id;
    Run(Action::Remove, field);
}
