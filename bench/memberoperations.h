#pragma once
// A desk's member card deposits as the bill makes them, on a connection of its own: a spend of the
// patient's own member account recorded before the member card service is asked, answered (a lost
// answer asked about) and booked by the deposit; and a deposit paid from other members' accounts.

#include "common/money.h"
#include "database/engine/connection.h"

#include <QList>
#include <utility>

namespace qnhost {
class MemberDesk;
}

namespace bench {

// The deposit's id; raises what the database refused (a balance too small, a spend of the stay
// not booked yet) or when the service made nothing.
qint64 CollectByMemberCard(qndb::Connection& db, qnhost::MemberDesk& service, qint64 patient, qint64 stay,
                           qint64 account, qn::Money amount);
// shares: account, amount; their sum is the deposit.
qint64 CollectForAnother(qndb::Connection& db, qint64 patient, qint64 stay,
                         const QList<std::pair<qint64, qn::Money>>& shares);

} // namespace bench
