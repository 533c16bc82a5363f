// The beds of the wards, by number within the ward; a bed may be kept for one department's
// patients. A stay holds its bed by number (VAE1.BCQ04B).

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE BCQ1 (
    BCQ01 INTEGER NOT NULL PRIMARY KEY,
    BCK01 INTEGER NOT NULL REFERENCES BCK1(BCK01),
    BCK01B INTEGER REFERENCES BCK1(BCK01),
    BCQ04 VARCHAR(20) NOT NULL,
    Stopped INTEGER NOT NULL DEFAULT 0,
    UNIQUE (BCK01, BCQ04)
);
CREATE INDEX IX_VAE1_WardBed ON VAE1(BCK01C, BCQ04B);
)SQL";

} // namespace

Migration BedsStep() {
    return {31, QStringLiteral("beds"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
