// The payments and refunds asked of the network payment services (scanned WeChat and Alipay codes,
// the patient's own payment code, payment interface commands, the WeChat scan refund): each one is
// written here before the service is asked, keyed by the merchant order number it is given (FHP02)
// and by the stay and, for a refund, the deposit it gives back (VBL01); what the service answered
// (FHP06 amount, FHP08 its transaction number) and the deposit that booked it follow. States: 0
// sent, answer unknown; 1 paid and confirmed; 2 booked; 3 failed; 5 answered without a matching
// confirmation (kept open for the cashier, FHP09 says why).

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE FHP1 (
    FHP01 INTEGER NOT NULL PRIMARY KEY,
    FHP02 VARCHAR(40) NOT NULL,
    FHP03 INTEGER NOT NULL,
    AAO01 VARCHAR(2) NOT NULL,
    BBP02 VARCHAR(32),
    VAA01 INTEGER NOT NULL,
    VAA07 INTEGER NOT NULL,
    VBL01 INTEGER NOT NULL DEFAULT 0,
    FHP05 {MONEY} NOT NULL,
    FHP06 {MONEY} NOT NULL DEFAULT 0,
    FHP07 INTEGER NOT NULL DEFAULT 0,
    FHP08 VARCHAR(64),
    FHP09 VARCHAR(255),
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    FHP10 {DATETIME} NOT NULL,
    FHP11 {DATETIME} NOT NULL
);
CREATE UNIQUE INDEX UX_FHP1_FHP02 ON FHP1(FHP02);
CREATE INDEX IX_FHP1_VAA07 ON FHP1(VAA07, FHP07);
CREATE INDEX IX_FHP1_VBL01 ON FHP1(VBL01, FHP03);
CREATE INDEX IX_FHP1_FHP08 ON FHP1(FHP08);
)SQL";

} // namespace

Migration NetPayIntentsStep() {
    return {40, QStringLiteral("netpayintents"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
