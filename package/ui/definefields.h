#pragma once
// The hospital's own fields in a window: editor rows in a vertical grid of the window, built
// from the definitions of one or more records (table codes), checked, cleared and carried as
// one values JSON per record, which the window stores with the record. The values and their
// rules are TCustomFieldSet's; this shows them and asks.
//
// Active: the user parameter (product 9999, program 9999, number 114, privilege 1) is "1" and
// custom rows exist. CreateUI builds only while the parameter is on; a record without groups
// adds no rows and leaves the rows of another record as they are, so a window that builds two
// records is active exactly when either has fields. Every other operation does nothing (or
// answers success) while Active is false.

#include "package/db/customfields.h"

#include <QObject>

class TQnEditorGrid;

class TQNDefineFields : public QObject {
    Q_OBJECT
public:
    explicit TQNDefineFields(TQnEditorGrid* grid);

    bool Active() const { return parameterOn_ && !set_.IsEmpty(); }
    bool ParameterOn() const { return parameterOn_; }
    // The values JSON handed to the last CreateUI.
    const QString& ValuesJson() const { return valuesJson_; }
    TQnEditorGrid* Grid() const { return grid_; }
    TCustomFieldSet& Fields() { return set_; }

    // A heading per group of the record and its field rows; false after a logged failure.
    bool CreateUI(const QString& tableCode, const QString& valuesJson);
    // True, or raises "必须项目不能为空." with the first empty required row focused.
    bool ValidateFields();
    // Every custom row (of the table code, or all) to its default (useDefaults) or empty.
    void ClearFields(bool useDefaults, const QString& tableCode = QString());
    void FieldsToJson(QString& json, const QString& tableCode);
    QString FieldsToJson(const QString& tableCode);
    // A JSON that cannot be read is logged and empties the record's rows.
    void LoadFieldsJson(const QString& tableCode, const QString& json);
    // The look-up of a look-up row (its button, or Enter in it).
    void Search(const TCustomField& field);

private:
    void AddGroup(const TCustomFieldGroup& group);
    void UpdateEntryKeys();

    TQnEditorGrid* grid_;
    TCustomFieldSet set_;
    bool parameterOn_ = false;
    QString valuesJson_;
};
