#pragma once
// The administrator's side of the hospital's own fields: a record's definitions listed, and one
// added, changed or deleted through QNPatient_BPO1_Update, which checks it (a plain field name,
// unique in its record, a kind, its choices or its look-up) and keeps the change's audit.

#include "package/db/customfield.h"

class TCustomFieldDefinitions {
public:
    // The record codes that take custom fields, with their names.
    static QList<std::pair<QString, QString>> TableCodes();
    // The editors' names, by kind (FieldShow).
    static QStringList KindNames();
    // Every definition of the record, in the window's order.
    static QList<TCustomField> List(const QString& tableCode);
    // Adds the definition (Id 0) or changes the one of its Id; answers its id. Raises with the
    // database's reason.
    static int Save(const TCustomField& field);
    static void Remove(int id);
};
