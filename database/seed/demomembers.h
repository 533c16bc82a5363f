#pragma once
// Demo member accounts: the demo patients holding a member card (VAA02) get it recorded through the
// patient's save, with an amount prepaid onto the account, as the patient editor does it.

#include "common/money.h"

#include <QString>

namespace qndb {

class Connection;

// Adds them when no member card is recorded yet; answers whether it did.
bool SeedDemoMembers(Connection& db);
// Records the card of patient `patient` through QNPatient_VAA1_Update with the amount prepaid.
void RecordDemoMemberCard(Connection& db, qint64 patient, const QString& card, qn::Money prepaid);

} // namespace qndb
