#pragma once
// The reports the system comes with: the front page of an inpatient stay ("HIS.S.0000099") and
// the deposit receipt ("HIS.S.000003").

namespace qndb {

class Connection;

// Adds each built-in report whose code has no report yet, so a database made before a report
// was built in gets it too; answers whether it added any.
bool SeedReports(Connection& db);

} // namespace qndb
