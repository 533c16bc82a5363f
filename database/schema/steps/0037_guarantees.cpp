// The guarantees of a stay (VBN1): who answers for the patient's bill, up to how much (999999999:
// without limit), and whether only until a date.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE VBN1 (
    VBN01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL,
    VAA07 INTEGER NOT NULL,
    VBN04 VARCHAR(64) NOT NULL,
    VBN05 {MONEY} NOT NULL,
    VBN06 INTEGER NOT NULL DEFAULT 0,
    VBN07 INTEGER,
    BCK02 VARCHAR(20),
    BCK03 VARCHAR(64),
    VBN10 {DATETIME},
    VBN11 {DATETIME}
);
CREATE INDEX IX_VBN1_VAA07 ON VBN1(VAA07, VBN01);
CREATE INDEX IX_VBN1_VAA01 ON VBN1(VAA01);
)SQL";

} // namespace

Migration GuaranteesStep() {
    return {37, QStringLiteral("guarantees"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
