// Outpatient visits and the admission certificates their doctors issue. The outpatient clinic
// writes them; admission reads a patient's open certificate when it registers his stay, takes
// the doctor, department and diagnosis from it, and marks it with the stay (VAE01) so that it is
// used once.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE VAC1 (
    VAC01 INTEGER NOT NULL PRIMARY KEY,
    VAA01 INTEGER NOT NULL REFERENCES VAA1(VAA01),
    VAC11 {DATETIME} NOT NULL,
    BCK01 INTEGER REFERENCES BCK1(BCK01),
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    VAC46 VARCHAR(255)
);
CREATE INDEX IX_VAC1_VAA01 ON VAC1(VAA01, VAC01);
CREATE TABLE VAC1_Certificate (
    VAC01 INTEGER NOT NULL PRIMARY KEY REFERENCES VAC1(VAC01),
    IssuedAt {DATETIME} NOT NULL,
    BCE02 VARCHAR(20),
    BCE03 VARCHAR(20),
    BCK01 INTEGER REFERENCES BCK1(BCK01),
    BAK01A INTEGER,
    VAO15 VARCHAR(128),
    ABK02 VARCHAR(32),
    VBN07 VARCHAR(64),
    VBN08 VARCHAR(30),
    VBN09 {MONEY},
    VAE01 INTEGER
);
CREATE INDEX IX_VAC1_Certificate_VAE01 ON VAC1_Certificate(VAE01);
)SQL";

} // namespace

Migration AdmissionCertificatesStep() {
    return {24, QStringLiteral("admission certificates"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
