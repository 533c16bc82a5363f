#pragma once
// A deposit paid on the bank-card terminal, charged once whatever fails. The transaction is
// recorded in the database before the terminal is asked (QNPatient_POS_Begin), and what the
// terminal answered is recorded after (QNPatient_POS_Result); the deposit's save books it. A
// charge whose deposit was never saved stays charged and is offered to the cashier again, to book
// or to give back on the terminal; a charge whose answer never arrived is asked about before
// anything is charged again.

#include "common/money.h"

#include <QString>

class TCommonPOS;
class TMemTable;

// Terminal transaction states as the database keeps them.
namespace terminal {
inline constexpr int Sent = 0;
inline constexpr int Charged = 1;
inline constexpr int Booked = 2;
inline constexpr int Failed = 3;
inline constexpr int Settled = 4;
} // namespace terminal

struct TTerminalTransaction {
    qint64 Id = 0;
    int Kind = 0;   // 1 payment, 2 refund
    int State = -1; // -1: no such transaction
    int PatientId = 0;
    int VisitId = 0;
    qn::Money Requested;
    qn::Money Confirmed;
    qint64 DepositId = 0;
};

class TTerminalPayment {
public:
    explicit TTerminalPayment(TCommonPOS& pos) : pos_(pos) {}

    // Charges the visit's deposit on the terminal. transId names the transaction already made for
    // this deposit (0: none): a charged one is not charged again, its amount is answered; one
    // sent without an answer is asked about first. Otherwise a new transaction is recorded and
    // the terminal asked. amount: in the amount to charge, out what the terminal confirmed.
    // False with the reason in error.
    bool Charge(int patientId, int visitId, const QString& inpatientNo, const QString& method,
                qn::Money& amount, qint64& transId, QString& error);
    // Asks the terminal about a payment sent without an answer and records what it says; answers
    // the state afterwards (Sent when the terminal could not be asked).
    int Reconcile(qint64 transId, QString& error);
    // Gives a charge that was never booked back on the terminal (a refund of its own record).
    bool Settle(qint64 transId, QString& error);
    // Refunds a booked deposit's charge on the terminal, once: refundId names the refund already
    // made for it (0: none); a refund the terminal made is not made again, one without an answer
    // is asked about first. amount: in what to give back, out what the terminal confirmed.
    bool Refund(qint64 charge, qn::Money& amount, qint64& refundId, QString& error);

    static TTerminalTransaction Read(qint64 transId);
    // The cashier's payments not booked (charged, or sent without an answer), into the table.
    static void LoadPending(TMemTable& table, int cashier);

private:
    // A transaction made before, the terminal asked first when its answer never came.
    TTerminalTransaction Known(qint64 transId, QString& error);
    static qint64 Begin(int kind, qint64 original, int patientId, int visitId, const QString& method,
                        qn::Money amount);
    static void Record(qint64 transId, int state, qn::Money confirmed, const QString& reference,
                       const QString& reason);

    TCommonPOS& pos_;
};
