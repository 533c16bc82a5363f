#pragma once
// The values of a window's custom fields, without widgets: the definitions of one or more
// records (table codes), and one in-memory row holding a text per field (and the picked id of a
// look-up field) for the window's grid to edit. The rules of the fields live here: defaults,
// clearing, the first required field left empty, a list's values, and each record's values JSON
// (one string member per FieldName, FieldName + "_ID" for a look-up's id; indented, non-ASCII as
// it is).

#include "package/data/memtable.h"
#include "package/db/customfield.h"

#include <QHash>
#include <QJsonObject>

// A heading and its fields, as scripts 17983 and 17985 give them.
struct TCustomFieldGroup {
    QString Name;
    QList<TCustomField> Fields;
};

// The groups and fields of a table code, in order.
QList<TCustomFieldGroup> ReadCustomFieldGroups(const QString& tableCode);

// The object of a values JSON; an empty text is an empty object. Raises
// "自定义字段的值不是有效的JSON." otherwise.
QJsonObject ParseCustomValues(const QString& json);

class TCustomFieldSet {
public:
    // The row's field that holds a field's value, and its look-up id.
    static QString ValueName(const TCustomField& field);
    static QString IdName(const TCustomField& field);

    // Adds the fields of one record: each takes its member of the values JSON when that is not
    // empty (a look-up its id too), otherwise its default.
    void Add(const QList<TCustomField>& fields, const QString& valuesJson);
    const QList<TCustomField>& Fields() const { return fields_; }
    bool IsEmpty() const { return fields_.isEmpty(); }
    bool Holds(const QString& tableCode) const;
    // The one row the grid edits.
    TMemTable& Table() { return table_; }

    QString Value(const TCustomField& field) const;
    QString IdValue(const TCustomField& field) const;
    // A value the field does not accept is refused (see TCustomField::CheckValue).
    void SetValue(const TCustomField& field, const QString& value);
    // A look-up's pick: the id and the shown value.
    void SetPicked(const TCustomField& field, const QString& id, const QString& value);

    // The index of the first required field left empty, -1 when all are filled.
    int FirstEmptyRequired() const;
    // Every field (of the table code, or all) to its default (useDefaults) or empty.
    void Clear(bool useDefaults, const QString& tableCode = QString());
    // The values JSON of a record: its fields' values over the members the loaded JSON had
    // (members of fields no longer defined stay). Empty when the set has no field of it.
    QString ToJson(const QString& tableCode) const;
    // A record's values JSON into its fields: a missing member empties the field. An empty text
    // changes nothing.
    void Load(const QString& tableCode, const QString& json);

private:
    void Write(const QString& name, const QString& value);
    QString Read(const QString& name) const;

    QList<TCustomField> fields_;
    TMemTable table_;
    QHash<QString, QJsonObject> loaded_; // per table code, the members last loaded
};
