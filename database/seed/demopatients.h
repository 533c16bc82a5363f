#pragma once
// A handful of demo patients for a new database, so that the patient windows have something to
// show: plausible names, resident identity numbers with a valid check character, and birth date
// and sex agreeing with the number.

namespace qndb {

class Connection;

// Adds the demo patients when there are no patients yet; answers whether it did.
bool SeedDemoPatients(Connection& db);

} // namespace qndb
