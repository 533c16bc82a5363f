// Visit cards. A patient's card number (VAA65) and the salted hash of its password (VAA67: never
// the password). VBR1 keeps every card issued: the way (VBR06: 1 issued, 2 replacing a lost card,
// 3 changing a card), its state (VBR07: 0 held, 1 taken back, 2 given up for a replacement or a
// change), the bill (VAI04), the fee (VAJ36, BBY01) and its charge record (VAK01, cash only). A
// card number is held by one card record at a time: the unique index on the held rows refuses a
// second, also when two desks issue the same number at the same moment; a card taken back may be
// issued again. BBY1 is the fee catalogue; BBY40 1 marks the visit card's fee. VAK1 holds the
// cash charges of card fees.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
ALTER TABLE VAA1 ADD COLUMN VAA67 VARCHAR(255);
CREATE TABLE BBY1 (
    BBY01 INTEGER NOT NULL PRIMARY KEY,
    BBY02 VARCHAR(20) NOT NULL,
    BBY05 VARCHAR(64) NOT NULL,
    BBY06 VARCHAR(10),
    BBY25 {MONEY} NOT NULL,
    BBY40 INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_BBY1_BBY02 ON BBY1(BBY02);
INSERT INTO BBY1(BBY01, BBY02, BBY05, BBY06, BBY25, BBY40) VALUES
 (1, 'KF001', '就诊卡工本费', '张', 50000, 1),
 (2, 'KF002', '病历本工本费', '本', 20000, 0),
 (3, 'KF003', '挂号费', '次', 10000, 0),
 (4, 'KF004', '诊查费', '次', 150000, 0);
CREATE TABLE VAK1 (
    VAK01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAA07 INTEGER NOT NULL DEFAULT 0,
    BBY01 INTEGER,
    VAK04 {MONEY} NOT NULL,
    VAI04 VARCHAR(30) NOT NULL,
    BCK01 INTEGER,
    BCE01 INTEGER,
    BCE03 VARCHAR(20),
    VAK08 {DATETIME} NOT NULL
);
CREATE INDEX IX_VAK1_VAA01 ON VAK1(VAA01);
CREATE TABLE VBR1 (
    VBR01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAA07 INTEGER NOT NULL DEFAULT 0,
    VAA65 VARCHAR(64) NOT NULL,
    VBR05 {DATETIME} NOT NULL,
    VBR06 INTEGER NOT NULL DEFAULT 1,
    VBR07 INTEGER NOT NULL DEFAULT 0,
    VAI04 VARCHAR(30) NOT NULL,
    VAJ36 {MONEY} NOT NULL DEFAULT 0,
    BBY01 INTEGER,
    VAK01 INTEGER NOT NULL DEFAULT 0,
    ACF01 INTEGER NOT NULL DEFAULT 0,
    BCK01 INTEGER,
    BCE01 INTEGER,
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    VBR10 {DATETIME},
    VBR11 VARCHAR(20)
);
CREATE UNIQUE INDEX UX_VBR1_Held ON VBR1(VAA65) WHERE VBR07 = 0;
CREATE UNIQUE INDEX UX_VBR1_VAI04 ON VBR1(VAI04);
CREATE INDEX IX_VBR1_VAA01 ON VBR1(VAA01, VBR07);
CREATE INDEX IX_VBR1_List ON VBR1(VBR05, VBR01);
)SQL";

} // namespace

Migration VisitCardsStep() {
    return {35, QStringLiteral("visit cards"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
