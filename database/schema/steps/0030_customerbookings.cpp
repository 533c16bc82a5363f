// The customers the hospital's customer service keeps (a person may be a customer before he is a
// patient) with their customer manager, and the admissions they book with a consultant: the
// registration takes a booking by its number.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE SCA1 (
    SCA01 INTEGER NOT NULL PRIMARY KEY,
    SCA06 VARCHAR(64) NOT NULL,
    VAA01 INTEGER,
    ABW01 VARCHAR(4),
    SCA11 {DATETIME},
    SCA12 INTEGER,
    SCA22 VARCHAR(20),
    AAT02 VARCHAR(64),
    ACC02 VARCHAR(64),
    ABQ02 VARCHAR(32),
    SCA25 VARCHAR(30),
    SCA26 VARCHAR(30),
    SCA17 VARCHAR(128),
    BCE01 INTEGER REFERENCES BCE1(BCE01),
    ABBRP VARCHAR(64)
);
CREATE TABLE SCF1 (
    SCF01 INTEGER NOT NULL PRIMARY KEY,
    SCA01 INTEGER NOT NULL REFERENCES SCA1(SCA01),
    SCF04 VARCHAR(20) NOT NULL UNIQUE,
    SCF05 {DATETIME},
    BCE01D INTEGER REFERENCES BCE1(BCE01),
    SCF06 INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_SCA1_Patient ON SCA1(VAA01);
)SQL";

} // namespace

Migration CustomerBookingsStep() {
    return {30, QStringLiteral("customers and bookings"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
