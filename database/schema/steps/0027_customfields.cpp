// The hospital's own fields of the patient (VAA1) and stay (VAE1) records: each defined once per
// table code, shown under its group's heading in the records' windows, its value kept with the
// record in the record's ATTRS column (one JSON text per record). BPO02 is the field's
// definition (the choices of its lists); SearchSql the look-up of a look-up field, "%s" standing
// for the typed text, bound when it runs.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE BPO1 (
    BPO01 INTEGER NOT NULL PRIMARY KEY,
    TableCode VARCHAR(20) NOT NULL,
    GroupName VARCHAR(64) NOT NULL,
    FieldOrder INTEGER NOT NULL DEFAULT 0,
    FieldShow INTEGER NOT NULL DEFAULT 0,
    BPO02 TEXT,
    FieldName VARCHAR(64) NOT NULL,
    FieldCaption VARCHAR(64) NOT NULL,
    DefValue VARCHAR(255),
    SearchSql TEXT,
    KeyID VARCHAR(64),
    KeyValue VARCHAR(64),
    DataRows VARCHAR(10),
    DateProperty VARCHAR(10),
    MustInput VARCHAR(10)
);
CREATE UNIQUE INDEX UX_BPO1_Field ON BPO1(TableCode, FieldName);
CREATE INDEX IX_BPO1_Group ON BPO1(TableCode, GroupName, FieldOrder);
)SQL";

} // namespace

Migration CustomFieldsStep() {
    return {27, QStringLiteral("custom fields"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
