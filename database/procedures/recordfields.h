#pragma once
// The columns a save procedure takes from record XML: their names, captions for messages, kinds
// and sizes, and the conversion of an attribute's text into the column's value.

#include "database/engine/procedureregistry.h"
#include "database/procedures/audit.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace qndb {

struct RecordField {
    const char* name;
    const char* caption;
    enum Kind { Integer, Text, Money, Date } kind;
    int size; // texts: the longest value the column takes
};

// A date as the client writes it: "yyyy-MM-dd", optionally with a time "HH:mm:ss" (seconds and
// milliseconds optional, the milliseconds after "." or, as record XML writes them, ":"); months,
// days and hours may lack their leading zero, since editors build some dates from numbers. "/"
// is taken for "-".
std::optional<QDateTime> ParseRecordDate(const QString& text);

// The attribute's text as the column's value; empty text is null. Raises the procedure's failure
// with the field's caption when the text is not of the field's kind or too long.
QVariant ConvertField(ProcedureCall& call, const RecordField& field, const QString& value);

// The columns a save writes and their values, in order.
struct RecordColumns {
    QStringList columns;
    QVariantList values;

    void Add(const QString& column, const QVariant& value) {
        columns.append(column);
        values.append(value);
    }
    bool Has(const QString& column) const { return columns.contains(column); }
    // The value given for the column; null when it is not written.
    QVariant Value(const QString& column) const;
};

// Writes the columns into the row of that key (a column left out keeps its value), or into a new
// row with the key. Table and column names come from the procedures' own lists.
void WriteRecord(Connection& db, const QString& table, const QString& key, qint64 id,
                 const RecordColumns& record, bool insert);
// WriteRecord, answering what it changed for the audit: the columns' values before (none for a
// new row) and after.
AuditEntry WriteRecordAudited(Connection& db, const QString& table, const QString& key, qint64 id,
                              const RecordColumns& record, bool insert, const QString& user);

} // namespace qndb
