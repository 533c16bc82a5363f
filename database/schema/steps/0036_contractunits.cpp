// Contract units kept in a tree of classes: the classes (BEC1, the root level's parent is -1), a
// unit's class, its fax, contact person and contact data, remark, creation and validity dates and
// taxpayer number. Codes are unique, of units as of classes, so two desks saving the same code at
// once cannot both keep it. Units kept before there were classes are put in one class "未分类"
// (code empty, so every unit code fits it).

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE BEC1 (
    BEC01 INTEGER NOT NULL PRIMARY KEY,
    BEC01A INTEGER NOT NULL DEFAULT -1,
    BEC02 VARCHAR(20) NOT NULL,
    BEC03 VARCHAR(64) NOT NULL
);
CREATE UNIQUE INDEX UX_BEC1_BEC02 ON BEC1(BEC02);
CREATE INDEX IX_BEC1_BEC01A ON BEC1(BEC01A);
ALTER TABLE BAQ1 ADD COLUMN BEC01 INTEGER;
ALTER TABLE BAQ1 ADD COLUMN BAQ09 VARCHAR(30);
ALTER TABLE BAQ1 ADD COLUMN BAQ15 VARCHAR(20);
ALTER TABLE BAQ1 ADD COLUMN BAQ16 VARCHAR(30);
ALTER TABLE BAQ1 ADD COLUMN BAQ17 VARCHAR(11);
ALTER TABLE BAQ1 ADD COLUMN BAQ18 VARCHAR(64);
ALTER TABLE BAQ1 ADD COLUMN BAQ19 VARCHAR(255);
ALTER TABLE BAQ1 ADD COLUMN BAQ20 {DATETIME};
ALTER TABLE BAQ1 ADD COLUMN BAQ21 {DATETIME};
ALTER TABLE BAQ1 ADD COLUMN BAQ22 VARCHAR(30);
CREATE UNIQUE INDEX UX_BAQ1_BAQ02 ON BAQ1(BAQ02);
CREATE INDEX IX_BAQ1_BEC01 ON BAQ1(BEC01, BAQ02);
INSERT INTO BEC1(BEC01, BEC01A, BEC02, BEC03) SELECT 1, -1, '', '未分类' WHERE EXISTS (SELECT 1 FROM BAQ1);
UPDATE BAQ1 SET BEC01 = 1 WHERE BEC01 IS NULL;
UPDATE BAQ1 SET BAQ21 = '9999-12-31 00:00:00.000' WHERE BAQ21 IS NULL;
)SQL";

} // namespace

Migration ContractUnitsStep() {
    return {36, QStringLiteral("contract units"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
