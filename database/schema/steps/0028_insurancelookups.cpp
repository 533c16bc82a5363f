// The registration finds an insured patient by his insurance number and a patient by his health
// card: both are looked up by index.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE INDEX IX_IAR1_Number ON IAR1(IAK05);
CREATE INDEX IX_VAA1_HealthCard ON VAA1(VAA82);
)SQL";

} // namespace

Migration InsuranceLookupsStep() {
    return {28, QStringLiteral("insurance look-ups"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
