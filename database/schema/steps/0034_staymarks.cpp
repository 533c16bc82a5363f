// A stay the admission office marks as overdue (fees not paid in time), with the memo, when and
// by whom; the work list shows the mark.

#include "database/schema/steps/steps.h"

namespace qndb {

namespace {

const char* const kStatements = R"SQL(
ALTER TABLE VAE1 ADD COLUMN OverDue INTEGER NOT NULL DEFAULT 0;
ALTER TABLE VAE1 ADD COLUMN OverDueMemo VARCHAR(255);
ALTER TABLE VAE1 ADD COLUMN OverDueAt {DATETIME};
ALTER TABLE VAE1 ADD COLUMN OverDueBy VARCHAR(20);
UPDATE VAE1 SET BCK01C = BCK01A WHERE BCK01C IS NULL;
UPDATE VAE1 SET BCK01D = BCK01B WHERE BCK01D IS NULL;
CREATE INDEX IX_VAE1_WardState ON VAE1(BCK01C, VAE44, VAE01);
)SQL";

} // namespace

Migration StayMarksStep() {
    return {34, QStringLiteral("overdue stays"), QString::fromUtf8(kStatements)};
}

} // namespace qndb
