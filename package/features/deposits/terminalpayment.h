#pragma once
// A deposit paid or refunded on the bank-card terminal, once whatever fails. Every transaction is
// recorded in the database before the terminal is asked (QNPatient_POS_Begin, where a refund's
// rules are checked on the stored deposit), and what the terminal answered is recorded after
// (QNPatient_POS_Result) with the terminal's own transaction number; the deposit's or the refund's
// save books it. A transaction is found again by what it pays or gives back, never by a window's
// memory: a charge whose deposit was never saved stays charged and is offered again, to book or to
// give back on the terminal; a refund given back and never saved stays open, and the next refund of
// that deposit, from any bill or desk, books it; one whose answer never arrived is asked about
// before anything else is done with the deposit or the charge. A failed transaction is closed: the
// next try is a new one.

#include "common/money.h"

#include <QString>

class TCommonPOS;
class TMemTable;

// Terminal transaction states as the database keeps them.
namespace terminal {
inline constexpr int Sent = 0;
inline constexpr int Charged = 1; // a refund: given back on the terminal
inline constexpr int Booked = 2;
inline constexpr int Failed = 3;
inline constexpr int Settled = 4; // a charge given back on the terminal instead of booked
} // namespace terminal

struct TTerminalTransaction {
    qint64 Id = 0;
    int Kind = 0;   // 1 payment, 2 refund
    int State = -1; // -1: no such transaction
    int PatientId = 0;
    int VisitId = 0;
    qn::Money Requested;
    qn::Money Confirmed;
    qint64 DepositId = 0; // the deposit or refund that booked it
    qint64 Original = 0;  // a refund: the charge it gives back
    QString TerminalId;   // the terminal's own number of the transaction
};

class TTerminalPayment {
public:
    explicit TTerminalPayment(TCommonPOS& pos) : pos_(pos) {}

    // Charges the visit's deposit on the terminal. transId names the transaction already made for
    // this deposit (0: none): a charged one is not charged again, its amount is answered; one
    // sent without an answer is asked about first. Otherwise a new transaction is recorded and
    // the terminal asked. amount: in the amount to charge, out what the terminal confirmed.
    // False with the reason in error; transId is then 0 unless the answer is still unknown.
    bool Charge(int patientId, int visitId, const QString& inpatientNo, const QString& method,
                qn::Money& amount, qint64& transId, QString& error);
    // Asks the terminal about a transaction sent without an answer (or a charge that may have been
    // given back) and records what it says; answers the state afterwards (unchanged when the
    // terminal could not be asked, the reason in error).
    int Reconcile(qint64 transId, QString& error);
    // Finishes what a transaction left open, asking the terminal where its answer is unknown: a
    // charge given back by a refund of its own is settled. Answers the state afterwards.
    int Resolve(qint64 transId, QString& error);
    // Gives a charge that was never booked back on the terminal (a refund of its own record).
    bool Settle(qint64 transId, QString& error);
    // Refunds a booked deposit's charge on the terminal, once: a refund of that charge made before
    // (from any bill or desk) and not booked is answered instead, one without an answer is asked
    // about first. amount: in what to give back, out what the terminal confirmed; refundId: out the
    // refund transaction to book. False with the reason in error.
    bool Refund(qint64 charge, qn::Money& amount, qint64& refundId, QString& error);

    static TTerminalTransaction Read(qint64 transId);
    // The refund of the charge asked of the terminal or made there and not booked: 0 when none.
    static qint64 OpenRefund(qint64 charge);
    // The cashier's transactions not booked (charges and refunds), into the table.
    static void LoadPending(TMemTable& table, int cashier);

private:
    // A transaction made before, the terminal asked first when its answer never came.
    TTerminalTransaction Known(qint64 transId, QString& error);
    static qint64 Begin(int kind, qint64 original, int patientId, int visitId, const QString& method,
                        qn::Money amount);
    static void Record(qint64 transId, int state, qn::Money confirmed, const QString& text,
                       const QString& reason, qint64 terminalId = 0);

    TCommonPOS& pos_;
};
