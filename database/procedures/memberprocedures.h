#pragma once
// Member accounts as the other saves move them: the card recorded by the patient's save, the
// spend a deposit books, and the accounts a deposit paid for another patient takes from. Each
// runs inside the caller's save.

#include "common/money.h"
#include "database/engine/procedureregistry.h"

namespace qndb {

// Records the patient's member card (number `card`) with the amount prepaid on it, opening his
// account when he has none: the prepaid amount is paid onto the account once, when the card is
// recorded. A card already recorded keeps its prepaid amount.
void RecordMemberCard(ProcedureCall& call, qint64 vaa01, const QString& card, const qn::Money& prepaid,
                      const QString& user);
// Books the member card spend `vbt01` with the deposit `vbl01` of the stay: once, and only a spend
// the card service confirmed for that amount.
void BookMemberSpend(ProcedureCall& call, qint64 vbt01, qint64 vae01, const qn::Money& amount, qint64 vbl01,
                     const QString& user);
// Takes a deposit paid for another patient from the member accounts of the record XML
// (/Root/VCA/Ie with VBU01 and Money): their sum is the deposit, and no account goes below zero.
void SpendForAnother(ProcedureCall& call, const QString& memberXml, qint64 vaa01, qint64 vae01,
                     const qn::Money& amount, qint64 vbl01, const QString& user);

// Gives what member accounts paid for the deposit `original` back to them, with its refund
// `refund`: each account what it paid. A deposit no member account paid is refused.
void ReturnMemberPayments(ProcedureCall& call, qint64 original, qint64 refund, qint64 vaa01, qint64 vae01,
                          const QString& user);

} // namespace qndb
