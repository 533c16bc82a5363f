// Member cards and their accounts. VBU1 is a member account: its balance (VBU14) never goes
// below zero and moves only with a row of VBV1, so the movements of an account always add up to
// its balance. VCB1 is a member card (its number VCB04, the patient's VAA02) with the amount
// prepaid when it was recorded (VBM04). VBT1 is a spend from an account by the member card
// service, recorded before the service is asked (the payment intent): the money is held on the
// account from then on, given back when the service made nothing, and booked once by the deposit
// it paid.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE VBU1 (
    VBU01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL UNIQUE REFERENCES VAA1(VAA01),
    VBU07 INTEGER NOT NULL DEFAULT 0,
    VBU14 {MONEY} NOT NULL DEFAULT 0,
    VBU15 {MONEY} NOT NULL DEFAULT 0,
    VBU30 {MONEY} NOT NULL DEFAULT 0,
    VBU10 {DATETIME} NOT NULL,
    CHECK (VBU14 >= 0)
);
CREATE TABLE VCB1 (
    VCB01 INTEGER NOT NULL PRIMARY KEY,
    VCB04 VARCHAR(64) NOT NULL UNIQUE,
    VBU01 INTEGER NOT NULL REFERENCES VBU1(VBU01),
    VAA01 INTEGER NOT NULL,
    VBM04 {MONEY} NOT NULL DEFAULT 0,
    VCB10 {DATETIME} NOT NULL
);
CREATE INDEX IX_VCB1_VAA01 ON VCB1(VAA01);
CREATE TABLE VBT1 (
    VBT01 INTEGER NOT NULL PRIMARY KEY,
    VBU01 INTEGER NOT NULL,
    VAA01 INTEGER NOT NULL,
    VAA07 INTEGER NOT NULL,
    VBT05 {MONEY} NOT NULL,
    VBT06 {MONEY} NOT NULL DEFAULT 0,
    VBT07 INTEGER NOT NULL DEFAULT 0,
    VBT08 VARCHAR(64),
    VBT09 VARCHAR(255),
    VBL01 INTEGER NOT NULL DEFAULT 0,
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    VBT10 {DATETIME} NOT NULL,
    VBT11 {DATETIME} NOT NULL
);
CREATE INDEX IX_VBT1_VAA07 ON VBT1(VAA07, VBT07);
CREATE TABLE VBV1 (
    VBV01 INTEGER NOT NULL PRIMARY KEY,
    VBU01 INTEGER NOT NULL,
    VBV03 INTEGER NOT NULL,
    VBV04 {MONEY} NOT NULL,
    VBV05 {MONEY} NOT NULL,
    VBT01 INTEGER NOT NULL DEFAULT 0,
    VBL01 INTEGER NOT NULL DEFAULT 0,
    VAA01 INTEGER NOT NULL DEFAULT 0,
    VAA07 INTEGER NOT NULL DEFAULT 0,
    BCE03 VARCHAR(20),
    VBV10 {DATETIME} NOT NULL
);
CREATE INDEX IX_VBV1_VBU01 ON VBV1(VBU01, VBV01);
)SQL";

} // namespace

Migration MemberCardsStep() {
    return {41, QStringLiteral("member cards"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
