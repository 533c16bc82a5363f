#pragma once
// The items of a key/display drop-down: one per row of a table or a statement, the value from
// one field and the description from another. The widgets that show them live with the windows.

#include <QList>
#include <QString>
#include <optional>

class TMemTable;

struct TValueItem {
    QString value;
    QString description;
};

struct TValueList {
    QList<TValueItem> items;
    // The value of the row whose default flag was "1", when asked for.
    std::optional<QString> defaultValue;
};

// From the first row on; with a flag field, the row whose flag reads "1" gives the default.
TValueList ValueListFromTable(TMemTable& table, const QString& valueField, const QString& textField,
                              const QString& defaultFlagField = QString());
// Opens the statement through the data module and reads its rows.
TValueList ValueListFromSql(const QString& sql, const QString& valueField, const QString& textField,
                            const QString& defaultFlagField = QString());
