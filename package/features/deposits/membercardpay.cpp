// The bill's member card step: a deposit paid from the patient's own member account is spent
// there once (memberpayment.h) before the deposit is saved, and the spend is what the save books.

#include "package/features/deposits/memberpayment.h"
#include "package/features/deposits/prepaybill.h"

bool TPrepayBill::CheckMemberCardPay(TMemberPayment& payment, const TBillEntry& entry, QString& error) {
    error.clear();
    const QString method = entry.Method.trimmed();
    if (methods_.MemberCard.isEmpty() || method != methods_.MemberCard)
        return true;
    const int account = account_.IsEmpty() ? 0 : account_.FieldByName(QStringLiteral("VBU01")).AsInteger();
    // Money taken from no account is no payment: the member card method needs the patient's own.
    if (account < 1) {
        error = QStringLiteral("病人没有会员账户，不能使用会员卡支付.");
        return false;
    }
    std::optional<qn::Money> amount = ParseAmount(entry.Amount);
    if (!amount)
        return true; // the validation says what is wrong
    const int visit = account_.FieldByName(QStringLiteral("VAE01")).AsInteger();
    qint64 spend = MemberSpendId;
    const bool ok = payment.Charge(PatientId, visit, account, InpatientNumber(), *amount, spend, error);
    MemberSpendId = spend;
    return ok;
}
