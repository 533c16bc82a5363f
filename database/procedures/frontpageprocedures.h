#pragma once
// Front pages (VAM1) as other saves see them: a patient merge takes the front pages with the
// stays to the kept patient, and its undo brings them back.

#include "database/procedures/audit.h"

namespace qndb {

// The front pages of the merged patient go to the kept one; each move is kept with the merge and
// told to the audit.
void MoveFrontPagesInMerge(Connection& db, qint64 mergeId, qint64 merged, qint64 kept, const QString& user,
                           QList<AuditEntry>& audit);
// The front pages the merge moved go back to their patients. Refused (EDbError) when one has left
// the kept patient since.
void ReturnFrontPagesOfMerge(Connection& db, qint64 mergeId, qint64 kept, const QString& user,
                             QList<AuditEntry>& audit);

} // namespace qndb
