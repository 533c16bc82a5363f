/*
 * Runs the network payment step for one bill entry whose method is a scan or card method or a
 * payment interface command. PayBillByNetwork first compares the entry's method name with the four
 * names the bill's methods resolve, in kSteps order. Failing that, it checks whether the method's
 * kind is "11". On a match it builds a TMobilePayment and calls Pay. A failure, or a confirmed
 * amount of zero, becomes an EQnError with that kind's text. Otherwise Put writes the service's
 * number and confirmed amount into the bill's record.
 */
#include "package/features/deposits/mobilecollect.h"

#include "package/core/qnerror.h"
#include "package/features/deposits/mobilepayment.h"
#include "package/features/deposits/prepaybill.h"

namespace {

// One scan or card kind, with the text raised when its payment fails (the service's reason is
// appended) and when it confirms an amount of zero.
struct TStep {
    const char* kind;
    const char* failed;
    const char* zero;
};

const TStep kSteps[] = {
    {"09", "微信扫码支付失败。", "微信扫码支付异常，金额为0"},
    {"10", "支付宝扫码支付失败。", "支付宝扫码支付异常，金额为0"},
    {"12", "微信刷卡支付失败。", "微信刷卡支付异常，金额为0"},
    {"13", "支付宝刷卡支付失败。", "支付宝刷卡支付异常，金额为0"},
};

// Maps a kind code to its configured method name; any code other than 09, 10 or 12 falls through
// to AlipayCard, so it is only called with the codes in kSteps.
QString Resolved(const TPaymentMethods& methods, const QString& kind) {
    if (kind == QLatin1String("09"))
        return methods.WeChatScan;
    if (kind == QLatin1String("10"))
        return methods.AlipayScan;
    if (kind == QLatin1String("12"))
        return methods.WeChatCard;
    return methods.AlipayCard;
}

// The record is put into edit only when it is not already editing, so fields set earlier in the
// same edit are kept; VBL11 gets the service's transaction number and VBL13 the confirmed amount.
void Put(TPrepayBill& bill, const TNetPayIntent& paid) {
    TMemTable& record = bill.Record();
    if (!record.Editing())
        record.Edit();
    record.FieldByName(QStringLiteral("VBL11")).SetValue(paid.Number);
    record.FieldByName(QStringLiteral("VBL13")).SetValue(QVariant::fromValue(paid.Confirmed));
}

} // namespace

bool PayBillByNetwork(TPrepayBill& bill, const TBillEntry& entry, quint64 window) {
    const QString method = entry.Method.trimmed();
    const std::optional<qn::Money> amount = TPrepayBill::ParseAmount(entry.Amount);
    // An empty method or an amount that does not parse returns false, and nothing is asked of any
    // service.
    if (method.isEmpty() || !amount)
        return false;
    const TMemTable& account = bill.Account();
    const int visit =
        account.IsEmpty() ? bill.VisitId : account.FieldByName(QStringLiteral("VAE01")).AsInteger();
    for (const TStep& step : kSteps) {
        const QString kind = QString::fromLatin1(step.kind);
        const QString name = Resolved(bill.Methods(), kind);
        // The comparison ignores case, and an empty configured name never matches, so a kind with
        // no method set cannot claim the entry.
        if (name.isEmpty() || name.compare(method, Qt::CaseInsensitive) != 0)
            continue;
        TMobilePayment payment(window);
        TNetPayIntent paid;
        QString error;
        if (!payment.Pay(kind, name, bill.PatientId, visit, *amount, paid, error))
            throw EQnError(QString::fromUtf8(step.failed) + error);
        // A Pay that returns true but confirms zero or less is still refused, so Put never writes
        // a zero payment.
        if (paid.Confirmed <= qn::Money())
            throw EQnError(QString::fromUtf8(step.zero));
        Put(bill, paid);
        return true;
    }
    // Reached only when no scan or card name matched; the command kind comes from the method's
    // kind lookup, not from a name.
    if (bill.Methods().KindOf(method) != QLatin1String("11"))
        return false;
    // The command list is passed here because Pay refuses kind "11" when the list is empty.
    TMobilePayment payment(window, deposits::Parameter(103010, 312));
    TNetPayIntent paid;
    QString error;
    if (!payment.Pay(QStringLiteral("11"), method, bill.PatientId, visit, *amount, paid, error))
        throw EQnError(method + QStringLiteral("支付失败。") + error);
    if (paid.Confirmed <= qn::Money())
        throw EQnError(method + QStringLiteral("支付异常，金额为0"));
    Put(bill, paid);
    return true;
}
