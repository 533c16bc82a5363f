// The views a workstation's devices show (the patient display of the deposit desk, say): per
// workstation and view, the display mode, a set of bits (256: the deposit bill drives the display).

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
CREATE TABLE Sys_WorkstationViews (
    HostName VARCHAR(128) NOT NULL,
    ViewName VARCHAR(32) NOT NULL,
    AppMode INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (HostName, ViewName)
);
)SQL";

} // namespace

Migration WorkstationViewsStep() {
    return {42, QStringLiteral("workstation views"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
