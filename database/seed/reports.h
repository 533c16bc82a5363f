#pragma once
// The reports a new database starts with: the front page of an inpatient stay ("HIS.S.0000099").

namespace qndb {

class Connection;

// Adds the reports when there are none; answers whether it did.
bool SeedReports(Connection& db);

} // namespace qndb
