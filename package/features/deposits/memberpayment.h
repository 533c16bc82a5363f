#pragma once
// A deposit paid from the patient's own member account, once whatever fails. The spend is
// recorded in the database before the member card service is asked (QNPatient_Member_Begin, where
// the balance is checked and the money held on the account), and what the service answered is
// recorded after (QNPatient_Member_Result: charged, or made nothing and the money given back); the
// deposit's save books it. A spend is found again by the stay it pays, never by a window's
// memory: one charged and never booked is offered again to the next bill of that stay, one sent
// without an answer is asked about before anything else is spent for the stay.

#include "common/money.h"

#include <QString>

namespace member {
inline constexpr int Sent = 0;
inline constexpr int Charged = 1;
inline constexpr int Booked = 2;
inline constexpr int Failed = 3;
} // namespace member

struct TMemberSpend {
    qint64 Id = 0;
    int State = -1; // -1: no such spend
    int AccountId = 0;
    int PatientId = 0;
    int VisitId = 0;
    qn::Money Requested;
    qn::Money Confirmed;
    qint64 DepositId = 0;
    QString ServiceId; // the card service's own number of the spend
};

class TMemberPayment {
public:
    // Spends the stay's deposit from the member account `accountId`. spendId names the spend
    // already made for this deposit (0: none, and then the stay's spend not booked, if any, is
    // taken up): a charged one is not spent again, one sent without an answer is asked about
    // first. Otherwise a new spend is recorded and the service asked. amount: in the amount to
    // spend, out what the service confirmed. False with the reason in error; spendId is then 0
    // unless the spend stays open (its answer unknown, or charged for another amount).
    bool Charge(int patientId, int visitId, int accountId, const QString& inpatientNo, qn::Money& amount,
                qint64& spendId, QString& error);
    // Asks the service about a spend sent without an answer and records what it says; answers
    // the state afterwards (unchanged when the service could not be asked, the reason in error).
    int Reconcile(qint64 spendId, QString& error);

    static TMemberSpend Read(qint64 spendId);
    // The stay's spend not booked (the oldest); 0 when none.
    static qint64 OpenSpend(int visitId);

private:
    static qint64 Begin(int accountId, int patientId, int visitId, qn::Money amount);
    static void Record(qint64 spendId, int state, qn::Money confirmed, qint64 serviceId,
                       const QString& reason);
};
