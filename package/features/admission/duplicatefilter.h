#pragma once
// The filter of the duplicate-patient search before a new patient is saved (global parameter
// 108 lists field codes, each followed by ";"): "CODE='value' and CODE='value'" for the codes that
// are fields of the visit record, every value quoted as a SQL string (inner quotes doubled). A code
// that is no field of the record is left out, so nothing but the record's own names reaches the
// statement. Empty when no code is a field.

#include <QString>

class TMemTable;

QString DuplicatePatientFilter(const QString& codes, const TMemTable& record);
