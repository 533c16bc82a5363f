// A stay's credit: the alarm value, the credit limit and the fee limit its fees may reach, and the
// log of every change of them (who, when, the guarantor and the guarantee amount, before and
// after). The three values are columns of the stay itself: every stay has them from its
// registration on, a change locks the stay's row that deposits and the registration lock too, and
// the admission work list reads them without a join.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
ALTER TABLE VAE1 ADD COLUMN BEP05 {MONEY};
ALTER TABLE VAE1 ADD COLUMN BEP06 {MONEY};
ALTER TABLE VAE1 ADD COLUMN BEP07 {MONEY};
CREATE TABLE VBW1 (
    VBW01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAE01 INTEGER NOT NULL REFERENCES VAE1(VAE01),
    ACF01 INTEGER NOT NULL DEFAULT 2,
    BEP05A {MONEY},
    BEP05B {MONEY},
    BEP06A {MONEY},
    BEP06B {MONEY},
    BEP07A {MONEY},
    BEP07B {MONEY},
    VAA54A {MONEY},
    VAA54B {MONEY},
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    UserName VARCHAR(32),
    VBW08 {DATETIME} NOT NULL,
    VBW10 VARCHAR(64),
    VBW14 VARCHAR(255),
    VBW15 {MONEY}
);
CREATE INDEX IX_VBW1_VAE01 ON VBW1(VAE01, VBW08);
)SQL";

} // namespace

Migration CreditStep() {
    return {32, QStringLiteral("stay credit and its log"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
