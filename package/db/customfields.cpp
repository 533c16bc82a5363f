/*
 * Reads custom field definitions from the database and keeps their values in a one-row TMemTable.
 * Each column is named table code "." field name, with a ".ID" column beside each look-up. Add
 * lays out the columns and fills them from a values JSON or from defaults. SetValue, SetPicked,
 * Clear and Load all write through Write, which puts the row into edit, and then post it
 * themselves. ToJson lays the row back over the JSON last loaded for a table code. Until Add has
 * run, every read gives empty text.
 */
#include "package/db/customfields.h"

#include "package/core/qnerror.h"
#include "package/db/coredm.h"

#include <QJsonDocument>

QList<TCustomFieldGroup> ReadCustomFieldGroups(const QString& tableCode) {
    // One query fetches the groups, then one more query per group fetches that group's fields.
    TCoreDM& dm = RequireCoreDM();
    TMemTable groups;
    dm.OpenSqlToTable(groups, dm.GetScriptFmt(17983, {tableCode}), false, true, false);
    QList<TCustomFieldGroup> result;
    for (groups.First(); !groups.Eof(); groups.Next()) {
        TCustomFieldGroup group{groups.FieldByName(QStringLiteral("GroupName")).AsString(), {}};
        TMemTable rows;
        dm.OpenSqlToTable(rows, dm.GetScriptFmt(17985, {tableCode, group.Name}), false, true, false);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            group.Fields.append(TCustomField::FromRow(rows, tableCode));
            // The group's name from the first query overrides whatever GroupName the field row
            // held.
            group.Fields.last().GroupName = group.Name;
        }
        result.append(group);
    }
    return result;
}

QJsonObject ParseCustomValues(const QString& json) {
    if (json.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw EQnError(QStringLiteral("自定义字段的值不是有效的JSON."));
    return doc.object();
}

namespace {
// A member as text: a hospital's own tools may have written a number without quotes.
QString MemberText(const QJsonObject& object, const QString& name) {
    const QJsonValue value = object.value(name);
    return value.isString() ? value.toString() : value.toVariant().toString();
}
} // namespace

// Field names hold no ".": the table code before it keeps two records' fields apart.
QString TCustomFieldSet::ValueName(const TCustomField& field) {
    // For example, "VAA1" and "Height" give the column "VAA1.Height".
    return field.TableCode + u'.' + field.FieldName;
}

QString TCustomFieldSet::IdName(const TCustomField& field) {
    // This gives "VAA1.Height.ID", the row's column name, which differs from the JSON member
    // "Height_ID" that TCustomField::IdName gives.
    return ValueName(field) + QStringLiteral(".ID");
}

void TCustomFieldSet::Add(const QList<TCustomField>& fields, const QString& valuesJson) {
    const QJsonObject values = ParseCustomValues(valuesJson);
    // The row is laid out again with the new fields; the values it held stay.
    QHash<QString, QString> kept;
    // On the first Add the table is not yet active, so nothing is kept.
    for (int i = 0; table_.Active() && i < table_.FieldCount(); ++i)
        kept.insert(table_.Field(i).FieldName(), table_.Field(i).AsString());
    // Columns are added while the table is closed. Reopening starts with no row, so a fresh row is
    // appended and the kept values are copied back into it.
    table_.Close();
    for (const TCustomField& field : fields) {
        table_.AddField(ValueName(field), ftMemo);
        if (field.IsLookup())
            table_.AddField(IdName(field), ftMemo);
    }
    fields_.append(fields);
    table_.Open();
    table_.Append();
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        table_.FieldByName(it.key()).SetAsString(it.value());
    for (const TCustomField& field : fields) {
        const QString stored = MemberText(values, field.FieldName);
        // An empty or missing member falls back to the field's default, and a look-up's id is read
        // only when its value was stored.
        Write(ValueName(field), stored.isEmpty() ? field.DefValue : stored);
        if (field.IsLookup() && !stored.isEmpty())
            Write(IdName(field), MemberText(values, field.IdName()));
    }
    // All of the values are posted together in a single post.
    table_.Post();
    // An empty list records no loaded JSON.
    if (!fields.isEmpty())
        loaded_.insert(fields.first().TableCode, values);
}

bool TCustomFieldSet::Holds(const QString& tableCode) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const TCustomField& field) { return field.TableCode == tableCode; });
}

void TCustomFieldSet::Write(const QString& name, const QString& value) {
    // Only the browse state starts an edit; a row already in insert or edit keeps collecting
    // writes until someone posts.
    if (table_.State() == dsBrowse)
        table_.Edit();
    table_.FieldByName(name).SetAsString(value);
}

QString TCustomFieldSet::Read(const QString& name) const {
    // Before the first Add, or for an unknown column, the result is empty text.
    const TMemField* field = table_.Active() ? table_.FindField(name) : nullptr;
    return field ? field->AsString() : QString();
}

QString TCustomFieldSet::Value(const TCustomField& field) const {
    return Read(ValueName(field));
}

QString TCustomFieldSet::IdValue(const TCustomField& field) const {
    return Read(IdName(field));
}

void TCustomFieldSet::SetValue(const TCustomField& field, const QString& value) {
    // A value the field refuses raises before anything is written.
    field.CheckValue(value);
    Write(ValueName(field), value);
    table_.Post();
}

void TCustomFieldSet::SetPicked(const TCustomField& field, const QString& id, const QString& value) {
    // The id and the shown value go into the same edit and are posted together; the value is not
    // checked against the choices here.
    Write(IdName(field), id);
    Write(ValueName(field), value);
    table_.Post();
}

int TCustomFieldSet::FirstEmptyRequired() const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].Required() && Value(fields_[i]).trimmed().isEmpty())
            return i;
    return -1;
}

void TCustomFieldSet::Clear(bool useDefaults, const QString& tableCode) {
    // Before any Add there is nothing to clear, and the loaded JSON is left as it was.
    if (!table_.Active())
        return;
    for (const TCustomField& field : fields_) {
        if (!tableCode.isEmpty() && field.TableCode != tableCode)
            continue;
        // An empty tableCode matches every field.
        Write(ValueName(field), useDefaults ? field.DefValue : QString());
        if (field.IsLookup())
            Write(IdName(field), QString());
    }
    // When no field matched, nothing opened an edit and the row stays in browse.
    if (table_.Editing())
        table_.Post();
    // Dropping the loaded JSON means a later ToJson no longer carries members of fields that are
    // not defined.
    if (tableCode.isEmpty())
        loaded_.clear();
    else
        loaded_.remove(tableCode);
}

QString TCustomFieldSet::ToJson(const QString& tableCode) const {
    if (!Holds(tableCode))
        return QString();
    // Starting from the last loaded members keeps those without a defined field, while defined
    // fields overwrite theirs.
    QJsonObject object = loaded_.value(tableCode);
    for (const TCustomField& field : fields_) {
        if (field.TableCode != tableCode)
            continue;
        object.insert(field.FieldName, Value(field));
        if (field.IsLookup())
            object.insert(field.IdName(), IdValue(field));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

void TCustomFieldSet::Load(const QString& tableCode, const QString& json) {
    // Empty text changes neither the row nor the loaded members.
    if (json.trimmed().isEmpty() || !table_.Active())
        return;
    const QJsonObject values = ParseCustomValues(json);
    for (const TCustomField& field : fields_) {
        if (field.TableCode != tableCode)
            continue;
        // A missing member writes empty text here, unlike Add, which falls back to the default.
        Write(ValueName(field), MemberText(values, field.FieldName));
        if (field.IsLookup())
            Write(IdName(field), MemberText(values, field.IdName()));
    }
    if (table_.Editing())
        table_.Post();
    loaded_.insert(tableCode, values);
}
