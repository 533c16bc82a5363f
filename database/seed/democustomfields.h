#pragma once
// Demo definitions of the hospital's own fields: a stay's admission route (a required list),
// the referring doctor (a look-up of the employees) and the patient's WeChat id. They show in the
// registration only where user parameter 114 (product and program 9999) is "1", which a new
// database leaves off: the demo windows look as they always did.

namespace qndb {

class Connection;

// Adds the demo definitions when there are none; answers whether it did.
bool SeedDemoCustomFields(Connection& db);

} // namespace qndb
