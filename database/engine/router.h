#pragma once
// Runs a statement text the way the package sends it: the roll-back statement, a batch or call
// routed to the procedure registered under its name, a server function standing alone, or plain
// SQL after its T-SQL idioms are translated. Named parameters ":Name" are bound by name.

#include "database/engine/connection.h"
#include "database/engine/dbparam.h"
#include "database/engine/rowset.h"

namespace qndb {

struct RouteResult {
    RowSet rows;
    int rowsAffected = 0;
};

class StatementRouter {
public:
    // paramCheck: the text's ":Name" parameters are bound from params (and out values written
    // back); without it the text is run as it stands.
    static RouteResult Run(Connection& connection, const QString& sql, Params& params, bool paramCheck);
};

} // namespace qndb
