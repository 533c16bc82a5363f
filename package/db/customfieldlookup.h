#pragma once
// The look-up of a custom look-up field: its SearchSql with the clerk's typed text. The stored
// statement writes "%s" where the text goes (and "%%" for a percent sign), as it always did; the
// text is never put into the statement: each "%s" becomes a "?" placeholder bound to it. A "%s"
// inside a string literal ('%%%s%%') becomes the literal's pieces joined around the placeholder
// ('%' || CAST(? AS TEXT) || '%'). Only one query is ever run: the statement must be a single
// SELECT (or WITH), and the database runs it read-only besides.

#include <QString>
#include <QVariantList>

struct TCustomFieldLookup {
    QString Sql;         // the statement with "?" placeholders
    QVariantList Values; // the typed text, once a placeholder
};

// Raises "检索语句只能是一条查询语句." for a statement that is not one query.
TCustomFieldLookup BuildCustomFieldLookup(const QString& searchSql, const QString& text);
