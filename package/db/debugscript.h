#pragma once
// The pieces of a pasteable statement: how a parameter is declared and set in T-SQL.

#include "database/engine/dbparam.h"

// The parameter's type, taken from its value when it was bound without one.
qndb::FieldType EffectiveType(const qndb::Param& param);
// "DECLARE @Debug_X Int\r\n" and the like; empty for kinds without a declaration.
QString DebugDeclaration(const QString& variable, qndb::FieldType type);
// "SET @Debug_X =5\r\n", "SET @Debug_X = 'text'\r\n" or "SET @Debug_X = NULL\r\n".
QString DebugAssignment(const QString& variable, qndb::FieldType type, const QVariant& value);
// A value as the text the windows show and compare.
QString ValueText(const QVariant& value);
