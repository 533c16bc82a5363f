#pragma once
// Demo customers of the customer service and the admissions they booked: one customer who is a
// demo patient already, one who is not a patient yet.

namespace qndb {

class Connection;

// Adds them when there are no customers; answers whether it did.
bool SeedDemoCustomers(Connection& db);

} // namespace qndb
