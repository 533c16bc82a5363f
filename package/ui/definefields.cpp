/*
 * Builds and drives the custom-field rows of a vertical editor grid. CreateUI reads the field
 * groups of a table code and hands every field and the values JSON to the TCustomFieldSet. It then
 * adds a heading per group and one row per field, each row shaped by RowDefOf from the field's
 * kind. The constructor binds the grid to the set's table, so the rows show and edit the set's
 * values, and Reload redraws them after the set changes outside the grid. Export and validation
 * first post the open editor, so text still being typed reaches the set before it is read.
 */
#include "package/ui/definefields.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/db/customfieldlookup.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/gridstyles.h"
#include "package/ui/showmsg.h"

#include <QLabel>
#include <QScopeGuard>

namespace {

// Date-only text: a four-digit year, then a one- or two-digit month and day, joined by hyphens.
const char* const kDateMask = R"(\d{4}-\d{1,2}-\d{1,2})";
// The same date, optionally followed by a space and hour:minute, with an optional :second.
const char* const kDateTimeMask = R"(\d{4}-\d{1,2}-\d{1,2}( \d{1,2}:\d{1,2}(:\d{1,2})?)?)";

// Turns each choice into a key/value item, in choice order, for the value-list editor of an
// image-list field; a field with no choices gives an empty list.
TValueList PictureList(const TCustomField& field) {
    TValueList list;
    for (const TCustomChoice& choice : field.Choices)
        list.items.append({choice.Key, choice.Value});
    return list;
}

// How a field's row edits it.
TEditorRowDef RowDefOf(const TCustomField& field) {
    TEditorRowDef def;
    // The row is named after the field's value column in the set; AddGroup, Search and
    // ValidateFields find the row again by this name.
    def.FieldName = TCustomFieldSet::ValueName(field);
    def.Caption = field.Caption;
    def.Required = field.Required();
    switch (field.Kind) {
    case TCustomFieldKind::Memo:
        def.Kind = TEditorKind::Memo;
        def.Lines = field.MemoLines();
        break;
    case TCustomFieldKind::Date:
        // Editor kind and mask are picked together from DateOnly, so a date-only field never
        // accepts a time part.
        def.Kind = field.DateOnly() ? TEditorKind::Date : TEditorKind::DateTime;
        def.Mask = QString::fromLatin1(field.DateOnly() ? kDateMask : kDateTimeMask);
        break;
    case TCustomFieldKind::List:
        def.Kind = TEditorKind::FixedList;
        def.Items = field.ChoiceValues();
        break;
    case TCustomFieldKind::ImageList:
        def.Kind = TEditorKind::ValueList;
        def.Values = PictureList(field);
        break;
    case TCustomFieldKind::Lookup:
        // The button's handler is attached in AddGroup, which has the instance that performs the
        // search.
        def.Kind = TEditorKind::Button;
        break;
    case TCustomFieldKind::Radio:
    case TCustomFieldKind::Check:
        def.Kind = field.Kind == TCustomFieldKind::Radio ? TEditorKind::Radio : TEditorKind::CheckGroup;
        def.Items = field.ChoiceValues();
        def.Columns = field.Columns();
        break;
    default:
        // Any other kind edits as plain text, with no mask and no choices.
        def.Kind = TEditorKind::Text;
        break;
    }
    // A value the choices do not hold never reaches the row.
    def.Validate = [field](const QVariant& value) { field.CheckValue(value.toString()); };
    return def;
}

} // namespace

TQNDefineFields::TQNDefineFields(TQnEditorGrid* grid) : QObject(grid), grid_(grid) {
    // Read only here, so the setting holds for the lifetime of this object.
    parameterOn_ = QnApplication().ReadUserParameter(9999, 9999, 114, 1).trimmed() == QLatin1String("1");
    // Bound before any rows exist; CreateUI later adds rows whose names are columns of this same
    // table.
    grid_->SetDataSet(&set_.Table());
    // An edit the grid rejects is shown to the user as a warning carrying the grid's message.
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
}

bool TQNDefineFields::CreateUI(const QString& tableCode, const QString& valuesJson) {
    // With the parameter off, nothing is built, yet success is reported so the caller carries on
    // normally.
    if (!parameterOn_)
        return true;
    TQnApplication& gateway = QnApplication();
    gateway.WriteLog(0, QStringLiteral("自定义字段"), tableCode, QStringLiteral("CreateUI"));
    // Stored before the try, so ValuesJson reports the last JSON handed in even when building
    // fails.
    valuesJson_ = valuesJson;
    try {
        // Any std::exception from here on is logged with the table code and turns into false.
        const QList<TCustomFieldGroup> groups = ReadCustomFieldGroups(tableCode);
        QList<TCustomField> fields;
        for (const TCustomFieldGroup& group : groups)
            fields.append(group.Fields);
        // The grid is drawn once, with every row in place.
        grid_->setUpdatesEnabled(false);
        // The guard turns painting back on at every exit from the try, a throw included, so a
        // failure never leaves the grid frozen.
        const auto draw = qScopeGuard([this] { grid_->setUpdatesEnabled(true); });
        // The set takes the fields of all groups and the values JSON in one call, before the rows
        // that show them are added.
        set_.Add(fields, valuesJson);
        for (const TCustomFieldGroup& group : groups)
            AddGroup(group);
        // Runs after the rows exist and gathers look-up fields from the whole set, so look-up rows
        // from an earlier CreateUI keep their Enter behaviour.
        UpdateEntryKeys();
        return true;
    } catch (const std::exception& e) {
        gateway.WriteLog(0, QStringLiteral("自定义字段创建失败"), tableCode, QString::fromUtf8(e.what()));
        return false;
    }
}

void TQNDefineFields::AddGroup(const TCustomFieldGroup& group) {
    // Each group's rows go under the heading index returned here.
    const int heading = grid_->AddCategory(group.Name);
    grid_->SetCategoryStyle(heading, QnGridStyles().S_Preview);
    for (const TCustomField& field : group.Fields) {
        TEditorRowDef def = RowDefOf(field);
        // Captures a copy of the field, so the button still searches the right field after the
        // group list is gone.
        if (field.IsLookup())
            def.OnButton = [this, field] { Search(field); };
        grid_->AddRow(heading, def);
        const QString name = def.FieldName;
        QLabel* caption = grid_->CaptionLabel(name);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Caption and editor both carry kCustomFieldTag in the "Tag" property, the same property
        // TDForm::KeepEnter reads.
        caption->setProperty("Tag", kCustomFieldTag);
        grid_->Editor(name)->setProperty("Tag", kCustomFieldTag);
    }
}

// Enter in a look-up row searches when its text was typed (or is empty), as the button does.
void TQNDefineFields::UpdateEntryKeys() {
    QStringList lookups;
    for (const TCustomField& field : set_.Fields())
        if (field.IsLookup())
            lookups.append(TCustomFieldSet::ValueName(field));
    grid_->SetEntryKeys(lookups, {}, {});
}

void TQNDefineFields::Search(const TCustomField& field) {
    const QString name = TCustomFieldSet::ValueName(field);
    // The trimmed current value is the search text given to both the SQL builder and the picker.
    const QString text = set_.Value(field).trimmed();
    QnApplication().WriteLog(0, QStringLiteral("扩展字段检索"), QStringLiteral("SQL:"), field.SearchSql);
    // Produces the final SQL and its argument values from the field's SearchSql and the text; the
    // arguments are passed on as strings.
    const TCustomFieldLookup lookup = BuildCustomFieldLookup(field.SearchSql, text);
    TArgList values;
    for (const QVariant& value : lookup.Values)
        values.append(value.toString());
    // Only a confirmed pick changes the value. The key and the display text come from the picker's
    // columns named by KeyId and KeyValue, and the grid then reloads to show them.
    if (DataPicker().PickBySql(grid_->Editor(name), 0, lookup.Sql, text, values)) {
        grid_->setFocus();
        set_.SetPicked(field, DataPicker().PickedText(field.KeyId), DataPicker().PickedText(field.KeyValue));
        grid_->Reload();
    }
    // Posted whether or not anything was picked, so the editor's text is committed either way.
    grid_->PostEditor();
}

bool TQNDefineFields::ValidateFields() {
    // Inactive means nothing to check, so callers can validate without testing Active first.
    if (!Active())
        return true;
    // Commits the open editor first; otherwise a value just typed into a required row would still
    // count as empty.
    grid_->PostEditor();
    // -1 when every required field has a value. Otherwise it is the index into Fields() of the
    // first empty one, which names the row to focus.
    const int index = set_.FirstEmptyRequired();
    if (index < 0)
        return true;
    grid_->setFocus();
    grid_->FocusRow(TCustomFieldSet::ValueName(set_.Fields().at(index)));
    // Raises instead of returning false, so the return value is only ever true.
    throw EQnError(QStringLiteral("必须项目不能为空."));
}

void TQNDefineFields::ClearFields(bool useDefaults, const QString& tableCode) {
    if (!Active())
        return;
    // The set does the clearing; Reload then redraws the rows from it.
    set_.Clear(useDefaults, tableCode);
    grid_->Reload();
}

void TQNDefineFields::FieldsToJson(QString& json, const QString& tableCode) {
    // Cleared first, so an inactive instance leaves the caller's string empty rather than stale.
    json.clear();
    if (!Active())
        return;
    // Posts the open editor, so the JSON includes a value still being typed.
    grid_->PostEditor();
    json = set_.ToJson(tableCode);
}

QString TQNDefineFields::FieldsToJson(const QString& tableCode) {
    QString json;
    FieldsToJson(json, tableCode);
    return json;
}

void TQNDefineFields::LoadFieldsJson(const QString& tableCode, const QString& json) {
    if (!Active())
        return;
    try {
        set_.Load(tableCode, json);
    } catch (const EQnError& e) {
        // The record's stored text is not ours to read: its rows show nothing rather than
        // another record's values.
        QnApplication().WriteLog(1, QStringLiteral("自定义字段"), tableCode, e.Message());
        set_.Clear(false, tableCode);
    }
    // Reloads in both cases, so the rows show either the loaded values or the cleared ones.
    grid_->Reload();
}
