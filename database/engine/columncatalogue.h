#pragma once
// The types of the schema's columns by name. Field codes name a column the same way in every
// table and statement, so a result column called VBL13 is money wherever it comes from; the
// engine turns stored values of catalogued money and date-time columns into their kinds.

#include "database/engine/fieldtype.h"

#include <QHash>
#include <QString>

namespace qndb {

class ColumnCatalogue {
public:
    static ColumnCatalogue& Instance();

    void Add(const QString& column, FieldType type);
    FieldType TypeOf(const QString& column) const;
    // The name as the schema writes it, for a server that hands names back in lower case.
    QString CanonicalName(const QString& column) const;

private:
    struct Entry {
        QString name;
        FieldType type;
    };
    QHash<QString, Entry> columns_; // keyed by lower-case name
};

} // namespace qndb
