// The diagnosis catalogue: one row a diagnosis, of a kind (D western diagnosis, B traditional
// medicine diagnosis; syndromes and other kinds later), with its ICD code and the input codes of
// its name. Catalogues imported later (licensed editions) add rows of the same shape; a row is
// stopped, never deleted, because stays keep its id.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE BAK1 (
    BAK01 INTEGER NOT NULL PRIMARY KEY,
    BAK02 VARCHAR(32),
    BAK05 VARCHAR(128) NOT NULL,
    Kind VARCHAR(1) NOT NULL,
    ABBRP VARCHAR(64),
    ABBRW VARCHAR(64),
    Stopped INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IX_BAK1_Kind ON BAK1(Kind, Stopped, BAK02);
)SQL";

} // namespace

Migration DiagnosesStep() {
    return {33, QStringLiteral("diagnoses"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
