#pragma once
// The columns a save procedure takes from record XML: their names, captions for messages, kinds
// and sizes, and the conversion of an attribute's text into the column's value.

#include "database/engine/procedureregistry.h"

#include <QDateTime>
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

} // namespace qndb
