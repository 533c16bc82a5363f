#pragma once
// A demo deposit for a new database, so that the cashier's windows have a collection to show:
// cash paid for the first demo stay, saved as the deposit desk saves it.

namespace qndb {

class Connection;

// Adds the deposit when there are none yet and the first demo stay is there; answers whether it
// did.
bool SeedDemoDeposits(Connection& db);

} // namespace qndb
