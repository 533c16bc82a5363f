#pragma once
// Visit cards as others ask about them: a card's password checked against its hash.

#include "database/procedures/audit.h"

namespace qndb {

// Whether the password is the one of the card held under that number (false for no such card, or
// a card without a password).
bool CheckCardPassword(Connection& db, const QString& cardNo, const QString& password);

} // namespace qndb
