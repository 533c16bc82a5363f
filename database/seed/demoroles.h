#pragma once
// The demo roles of a new database: what a cashier of the deposit desk needs to collect and
// refund deposits. Users are never seeded (there is no built-in password): an administrator makes
// them and gives them a role.

namespace qndb {

class Connection;

// The package's module name, as function rights name it.
inline constexpr const char* kPatientModule = "Qn.Patient";

// Adds the cashier's role "收款员" when there are no roles yet; answers whether it did.
bool SeedDemoRoles(Connection& db);

} // namespace qndb
