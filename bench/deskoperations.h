#pragma once
// What the desks do, as their windows send it: a registration (a new patient and his stay), a
// patient edit, a deposit and a refund, each one statement through the procedures.

#include "common/money.h"
#include "database/engine/connection.h"

namespace qnhost {
class PosDevice;
}

namespace bench {

struct Registered {
    qint64 patient = 0;
    qint64 stay = 0;
    QString inpatientNo;
};
Registered SaveNewPatient(qndb::Connection& db, const QString& name);

// The editor's save of a patient's name and mobile number.
void EditPatient(qndb::Connection& db, qint64 patient, const QString& name, const QString& mobile);

// A cash deposit for a stay; its id.
qint64 Collect(qndb::Connection& db, qint64 patient, qint64 stay, qn::Money amount);

// The refund of a deposit; the refund's id.
qint64 Refund(qndb::Connection& db, qint64 deposit);

// A deposit paid on the bank-card terminal as the bill pays it: the transaction recorded, the
// terminal asked, its answer recorded (asked about when it is lost), the deposit booked; its id.
qint64 CollectByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 patient, qint64 stay,
                     qn::Money amount);
// The refund of a card deposit on the terminal, as the bill makes it: checked and recorded, the
// terminal asked, its answer recorded, the refund booked; the refund's id.
qint64 RefundByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 deposit);

// Fees posted to a stay, no more than its balance; whether they were.
bool PostFees(qndb::Connection& db, qint64 stay, qn::Money amount);

} // namespace bench
