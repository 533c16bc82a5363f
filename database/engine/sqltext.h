#pragma once
// Reading statement texts the way the server does: string literals, quoted names and comments
// are left alone; parameters, idioms and names are found only in the code around them.

#include "database/engine/connectionsettings.h"

#include <QHash>
#include <QList>
#include <QString>

namespace qndb::sqltext {

struct Piece {
    enum Kind { Code, Literal, QuotedName, Comment };
    Kind kind;
    QString text;
};

// The text cut into code, 'literals', "quoted" or [bracketed] names, and comments.
QList<Piece> Split(const QString& sql);
QString Join(const QList<Piece>& pieces);

// ":Name" parameters of the code in order of appearance (a name may repeat).
// "::" casts and clock times such as 10:30 are not parameters.
QStringList ParameterNames(const QString& sql);
// The text with each ":Name" parameter replaced by "?".
QString WithPositionalParameters(const QString& sql);

// A statement marked "--UseSlave" anywhere runs on the read connection.
bool UsesReplica(const QString& sql);

// The few T-SQL idioms the package writes, in the backend's own words: Isnull( -> COALESCE(,
// getdate() -> the server's local time, dbo.[Name]( and dbo.Name( -> Name(, [Name] -> Name.
QString Translate(const QString& sql, Backend backend);
// The statement without its comments. A comment says nothing to the engine, and a driver that
// finds placeholders by scanning may take a quote in it for the start of a string.
QString WithoutComments(const QString& sql);

// The names written in the code, keyed by their lower-case form; a server that folds the case of
// result columns gets them back as the statement wrote them.
QHash<QString, QString> NamesAsWritten(const QString& sql);

// A name taken from data that is to be spliced into a statement: letters, digits and "_" only.
bool IsPlainIdentifier(const QString& name);

// A text that can only be one query: a single statement beginning with SELECT or WITH, with no
// ";" in its code (a hospital's own look-up statements are held to this before they run).
bool IsSingleQuery(const QString& sql);

} // namespace qndb::sqltext
