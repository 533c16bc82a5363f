#pragma once
// Visit cards as other saves move them: a patient merge takes the merged patients' cards to the
// kept patient, and its undo gives them back.

#include "database/procedures/audit.h"

namespace qndb {

// The cards of the merged patient go to the kept one; each move is kept with the merge and told
// to the audit.
void MoveCardsInMerge(Connection& db, qint64 mergeId, qint64 merged, qint64 kept, const QString& user,
                      QList<AuditEntry>& audit);
// The cards the merge moved go back to their patients. Refused (EDbError) when one has left the
// kept patient since.
void ReturnCardsOfMerge(Connection& db, qint64 mergeId, qint64 kept, const QString& user,
                        QList<AuditEntry>& audit);

// Whether the password is the one of the card held under that number (false for no such card, or
// a card without a password).
bool CheckCardPassword(Connection& db, const QString& cardNo, const QString& password);

} // namespace qndb
