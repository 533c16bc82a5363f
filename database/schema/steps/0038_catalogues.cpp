// The coding catalogues beside the diagnoses. Operations (ICD-9-CM-3) are rows of the diagnosis
// catalogue BAK1 of kind O: the operation picker reads the same code and name fields (BAK02,
// BAK05) as the diagnosis pickers, the kind letter keeps them out of those, and one code is then
// one entry across both, so an import cannot give two entries the same code. Allergens (kind G)
// and anaesthesia methods (kind A) are the clinical items BBX1 the allergy and anaesthesia pickers
// read (BBX01, BBX05). CAM1 holds the hospital's own diagnosis names, each optionally tied to a
// catalogue entry.
//
// The pickers look entries up by input-code prefix, code prefix and name: indexed on both
// backends (PostgreSQL needs the pattern operator class for a LIKE 'x%' prefix to use an index).

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE UNIQUE INDEX UX_BAK1_Code ON BAK1(BAK02);
CREATE INDEX IX_BAK1_Initials ON BAK1(ABBRP);
CREATE INDEX IX_BAK1_Wubi ON BAK1(ABBRW);
CREATE INDEX IX_BAK1_Name ON BAK1(BAK05);
CREATE TABLE BBX1 (
    BBX01 INTEGER NOT NULL PRIMARY KEY,
    BBX02 VARCHAR(32),
    BBX05 VARCHAR(128) NOT NULL,
    Kind VARCHAR(1) NOT NULL,
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64),
    Stopped INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_BBX1_Code ON BBX1(BBX02);
CREATE INDEX IX_BBX1_Kind ON BBX1(Kind, Stopped, BBX05);
CREATE INDEX IX_BBX1_Initials ON BBX1(ABBRP);
CREATE TABLE CAM1 (
    CAM01 INTEGER NOT NULL PRIMARY KEY,
    CAM04 VARCHAR(128) NOT NULL,
    BAK01 INTEGER,
    BAK02 VARCHAR(32),
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64),
    Stopped INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_CAM1_Name ON CAM1(CAM04);
CREATE INDEX IX_CAM1_Initials ON CAM1(ABBRP);
)SQL";

const char* const kPostgres = R"SQL(
CREATE INDEX IX_BAK1_CodePrefix ON BAK1(BAK02 varchar_pattern_ops);
CREATE INDEX IX_BAK1_InitialsPrefix ON BAK1(ABBRP varchar_pattern_ops);
CREATE INDEX IX_BAK1_WubiPrefix ON BAK1(ABBRW varchar_pattern_ops);
CREATE INDEX IX_BAK1_NamePrefix ON BAK1(BAK05 varchar_pattern_ops);
CREATE INDEX IX_BBX1_InitialsPrefix ON BBX1(ABBRP varchar_pattern_ops);
CREATE INDEX IX_BBX1_NamePrefix ON BBX1(BBX05 varchar_pattern_ops);
)SQL";

} // namespace

Migration CataloguesStep() {
    return {38, QStringLiteral("catalogues"), QString::fromUtf8(kStatements), QString(),
            QString::fromUtf8(kPostgres)};
}

} // namespace qndb
