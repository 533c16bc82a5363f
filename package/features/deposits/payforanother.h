#pragma once
// Paying a patient's deposit from other members' accounts ("代"): the paying accounts
// (kbm_PayAOther: account, card, holder, amount, balances, state), the "Trans" document the member
// card service is sent in mode 2 and answers in the same shape, and the record XML (/Root/VCA/Ie)
// the deposit's save takes from those accounts. The accounts are charged by the save itself, in
// the same transaction as the deposit, each balance checked on its locked row.

#include "common/money.h"
#include "package/data/memtable.h"

#include <QString>

class TPayForAnother {
public:
    TPayForAnother();

    TMemTable& Table() { return table_; }
    bool HasRows() const { return table_.Active() && table_.RecordCount() > 0; }
    qn::Money Total() const;
    void Clear();

    // The request: patient, stay, inpatient number and amount, with the current paying rows.
    QString Request(int patientId, int visitId, const QString& inpatientNo, qn::Money amount) const;
    // Reads the service's reply: the rows replace the paying rows (method and kind of the bill's
    // pay-for-another method), and the amount is the reply's "Money" (0 without a "Trans").
    qn::Money ApplyReply(const QString& reply, const QString& method);
    // Asks the member card service (mode 2); on success the reply is applied and the amount
    // answered, on failure nothing changes and the reason is in error.
    bool Ask(int patientId, int visitId, const QString& inpatientNo, qn::Money& amount, const QString& method,
             QString& error);
    // The record XML of the paying rows for the deposit's save (also kept as "PrePay.xml" in the
    // work folder); empty without rows.
    QString MemberXml();

private:
    TMemTable table_;
};
