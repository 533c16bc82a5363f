// A patient category's credit values (the alarm value and the credit limit a stay of that category
// starts with), and each insurance institution's catalogue of diseases for the insured admission.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
ALTER TABLE BDP1 ADD COLUMN BEP05 {MONEY};
ALTER TABLE BDP1 ADD COLUMN BEP06 {MONEY};
CREATE TABLE IAD1 (
    IAA01 INTEGER NOT NULL REFERENCES IAA1(IAA01),
    IAD03 VARCHAR(20) NOT NULL,
    IAD04 VARCHAR(128) NOT NULL,
    ABBRP VARCHAR(64),
    PRIMARY KEY (IAA01, IAD03)
);
)SQL";

} // namespace

Migration CategoryCreditAndDiseasesStep() {
    return {29, QStringLiteral("category credit, insurance diseases"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
