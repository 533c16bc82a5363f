#pragma once
// The rules of a stay's credit values, apart from where they are kept: the amounts a clerk types,
// the credit limit the insurance coefficient expects, and whether a change is worth saving. All in
// exact money.

#include "common/money.h"

#include <QString>

// The text every amount row of the new values must match.
inline const char* const kCreditAmountPattern = "(-?\\d+)(\\.\\d+)?";

// What is wrong with a typed amount, empty when nothing: not a number, or below zero where the
// amount is a limit (the difference may be negative, the limits themselves not). Empty text is 0.
QString CreditAmountRefusal(const QString& text, const QString& caption, bool mayBeNegative);
// The amount of a row's text: 0 when empty (or not a number: the rows refuse those on entry).
qn::Money CreditAmount(const QString& text);

// amount × coefficient, exact, rounded half away from zero to the fourth decimal.
qn::Money TimesCoefficient(qn::Money amount, qn::Money coefficient);

// A category whose credit limit is expected to be the insurance coefficient times the deposit
// total (BDP07 = 1) asks before a credit limit that is not. The values are compared, not their
// texts: "1500.00" is 1500.
bool CreditAsksCoefficient(int bdp07, qn::Money depositTotal, qn::Money coefficient, qn::Money newCredit);

// The values a change may move.
struct TCreditValues {
    qn::Money Alarm;     // BEP05
    qn::Money Credit;    // BEP06
    QString Guarantor;   // VAA53
    qn::Money Limit;     // BEP07
    qn::Money Guarantee; // VAA54
};

// Whether the new values differ from the old: a change of the guarantee amount alone counts too
// (it is the patient's and the log's). The memo alone is no change.
bool CreditChanged(const TCreditValues& before, const TCreditValues& after);
