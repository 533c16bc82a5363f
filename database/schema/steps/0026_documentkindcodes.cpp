// A patient's identity-document kind is the dictionary's code: records that hold the kind's name
// (as the first demo data did) take its code, so that the registration's list shows it.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
UPDATE VAA1 SET VAA14 = (SELECT k.AAJ01 FROM AAJ1 k WHERE k.AAJ02 = VAA1.VAA14)
WHERE VAA14 IN (SELECT AAJ02 FROM AAJ1);
)SQL";

} // namespace

Migration DocumentKindCodesStep() {
    return {26, QStringLiteral("document kind codes"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
