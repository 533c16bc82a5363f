#pragma once
// A desk's scanned WeChat deposit as the bill makes it, on a connection of its own: the payment
// recorded before the payment service is asked, the service asked (a lost answer asked about
// again), its confirmation recorded and the deposit booked with the service's transaction number.

#include "common/money.h"
#include "database/engine/connection.h"

namespace qnhost {
class NetPayGateway;
}

namespace bench {

// The deposit's id; raises what the database refused (an earlier payment of the stay still open)
// or when the service took nothing.
qint64 CollectByScan(qndb::Connection& db, qnhost::NetPayGateway& service, qint64 patient, qint64 stay,
                     qn::Money amount);

} // namespace bench
