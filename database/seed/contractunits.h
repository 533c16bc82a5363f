#pragma once
// Demo contract-unit classes and units: the units of the dictionaries put in their class, and a
// few more in classes of their own.

namespace qndb {

class Connection;

// Adds them when there are no classes yet; answers whether it did.
bool SeedContractUnits(Connection& db);

} // namespace qndb
