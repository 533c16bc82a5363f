#pragma once
// Demo departments and employees for a new database: an admission office, a cashier's desk, a
// few clinical departments with their wards, and the information office the administrator
// belongs to.

namespace qndb {

class Connection;

// Adds the demo organisation when there are no departments yet; answers whether it did.
bool SeedDemoOrganisation(Connection& db);

// Adds ten beds to each demo ward when there are no beds and the demo wards are there; answers
// whether it did. A hospital's own wards get none.
bool SeedDemoBeds(Connection& db);

// The employee the first administrator is linked to.
constexpr int kAdministratorEmployee = 1;

} // namespace qndb
