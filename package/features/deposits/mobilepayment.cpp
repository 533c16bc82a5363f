/*
 * Runs the pay, refund and reconcile flow over one database record per payment. Pay checks that
 * the chosen service can be reached, then lets SettleOpen reconcile the stay's open payments,
 * which may hand back one already paid. Otherwise it writes a new record with Begin, asks the
 * service with Ask and reads the reply with Confirm. A reply that is missing or names another
 * order falls through to Reconcile. After each Record the record is reread with Read, so callers
 * see what the database holds. Kind "11" goes to the HTTP command client, with an id taken from
 * commandList_; the other kinds go to the TCommonNetPos client picked by ClientKind.
 */
#include "package/features/deposits/mobilepayment.h"

#include "common/paramtext.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/deposits/commonnetpos.h"
#include "package/features/deposits/mobilepaytexts.h"
#include "package/features/display/commandclients.h"

namespace {

const char* const kCommandIdError = "接口命令ID设置错误，请联系医院管理员重新设置。";

// Kind "11" is the payment interface command; every other kind is served by a network POS client.
bool IsCommand(const QString& kind) {
    return kind == QLatin1String("11");
}

} // namespace

// When no row comes back, the result keeps Id 0 and State -1, which callers read as no such
// payment; the text fields are trimmed.
TNetPayIntent TMobilePayment::Read(qint64 id) {
    TMemTable row;
    RequireCoreDM().OpenScriptFmtToTable(row, {id}, 11495, false, true, false);
    TNetPayIntent t;
    if (row.RecordCount() == 0)
        return t;
    const auto text = [&](const char* f) {
        return row.FieldByName(QString::fromLatin1(f)).AsString().trimmed();
    };
    t.Id = id;
    t.Order = text("FHP02");
    t.Kind = row.FieldByName(QStringLiteral("FHP03")).AsInteger();
    t.Method = text("AAO01");
    t.MethodName = text("BBP02");
    t.PatientId = row.FieldByName(QStringLiteral("VAA01")).AsInteger();
    t.VisitId = row.FieldByName(QStringLiteral("VAA07")).AsInteger();
    t.DepositId = row.FieldByName(QStringLiteral("VBL01")).AsLargeInt();
    t.Requested = row.FieldByName(QStringLiteral("FHP05")).AsMoney();
    t.Confirmed = row.FieldByName(QStringLiteral("FHP06")).AsMoney();
    t.State = row.FieldByName(QStringLiteral("FHP07")).AsInteger();
    t.Number = text("FHP08");
    t.Reason = text("FHP09");
    return t;
}

void TMobilePayment::LoadOpen(TMemTable& table, int visitId) {
    RequireCoreDM().OpenScriptFmtToTable(table, {visitId}, 11496, false, true, false);
}

// The record is created before the service is asked. FHP01 (the new id) and FHP02 (the order
// number the record holds) come back as output parameters, so the request must use orderOut, not
// the proposed order. The current employee's id and name are stamped on the record.
qint64 TMobilePayment::Begin(int kind, qint64 depositId, const QString& method, const QString& methodName,
                             int patientId, int visitId, qn::Money amount, const QString& order,
                             QString& orderOut) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(
        QStringLiteral("Exec QNPatient_NetPay_Begin :FHP01 out, :FHP02 out, :FHP03, :VBL01, :AAO01, "
                       ":BBP02, :VAA01, :VAA07, :FHP05, :FHP02A, :BCE01, :BCE03"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("FHP03")).SetInteger(kind);
    p.ByName(QStringLiteral("VBL01")).SetInteger(depositId);
    p.ByName(QStringLiteral("AAO01")).SetText(method, 2);
    p.ByName(QStringLiteral("BBP02")).SetText(methodName, 32);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId);
    p.ByName(QStringLiteral("FHP05")).SetMoney(amount);
    p.ByName(QStringLiteral("FHP02A")).SetText(order, 40);
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName(), 20);
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("移动支付"), true, true, false);
    orderOut = p.ByName(QStringLiteral("FHP02")).value.toString();
    return p.ByName(QStringLiteral("FHP01")).value.toLongLong();
}

// Only the state, confirmed amount, number and reason are written; the number is kept to its first
// 64 characters and the reason to 255.
void TMobilePayment::Record(qint64 id, int state, qn::Money confirmed, const QString& number,
                            const QString& reason) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_NetPay_Result :FHP01, :FHP07, :FHP06, :FHP08, :FHP09"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("FHP01")).SetInteger(id);
    p.ByName(QStringLiteral("FHP07")).SetInteger(state);
    p.ByName(QStringLiteral("FHP06")).SetMoney(confirmed);
    p.ByName(QStringLiteral("FHP08")).SetText(number.left(64));
    p.ByName(QStringLiteral("FHP09")).SetText(reason.left(255));
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("移动支付"), true, true, false);
}

// A method missing from commandList_, or one whose id is not a number, yields 0 and is thrown
// here, so callers need no check on the result.
int TMobilePayment::CommandIdOf(const QString& method) const {
    const int id = mobilepay::CommandId(commandList_, method);
    if (id < 1)
        throw EQnError(QString::fromUtf8(kCommandIdError));
    return id;
}

// For both client kinds, text goes in as the request and comes back as the reply. A command
// succeeds with a result of 1 or more, its failure reason is the reply's ErrMsg, and the request
// and reply are written to the application log. A POS client is picked from the intent's method
// code.
bool TMobilePayment::Ask(const TNetPayIntent& intent, int action, QString& text, QString& error) {
    if (IsCommand(intent.Method)) {
        TCommandClient* client = GetHttpCmdClient();
        if (!client || !client->Ready()) {
            error = QStringLiteral("支付接口服务不可用。");
            return false;
        }
        const int id = CommandIdOf(intent.MethodName);
        QnApplication().WriteLog(0, QStringLiteral("支付方式接口调用"), intent.MethodName,
                                 QStringLiteral("命令ID:%1,Data:").arg(id) + text);
        const int result = client->Execute(id, text);
        QnApplication().WriteLog(0, QStringLiteral("支付方式接口调用返回"), intent.MethodName,
                                 QStringLiteral("返回值:Result=%1 ").arg(result) + text);
        if (result >= 1)
            return true;
        error = qn::TParamText(text).Text(QStringLiteral("ErrMsg"));
        return false;
    }
    TCommonNetPos* client = TCommonNetPos::GetNetPos(mobilepay::ClientKind(intent.Method));
    if (!client) {
        error = QStringLiteral("网络支付服务不可用。");
        return false;
    }
    if (TCommonNetPos::Execute(client, action, text))
        return true;
    error = client->LastError();
    return false;
}

// The order is checked first: the reply's BillID (commands) or BillNo (POS) must equal the
// intent's order, else -1. An empty TradeState counts as success, USERPAYING maps to Sent, and any
// other non-SUCCESS value maps to Failed. The amount must be present and equal the requested
// amount, and a number must be present; each missing piece gives Unconfirmed with its reason.
// Example: requested 100 and Money=99.5 give Unconfirmed, with both amounts in the reason and
// amount set to 99.5.
int TMobilePayment::Confirm(const TNetPayIntent& intent, const QString& reply, qn::Money& amount,
                            QString& number, QString& reason) const {
    const qn::TParamText r(reply);
    const bool command = IsCommand(intent.Method);
    if (r.Text(command ? QStringLiteral("BillID") : QStringLiteral("BillNo")) != intent.Order)
        return -1;
    const QString trade = r.Text(QStringLiteral("TradeState"));
    if (!trade.isEmpty() && trade != QLatin1String("SUCCESS"))
        return trade == QLatin1String("USERPAYING") ? netpay::Sent : netpay::Failed;
    number = r.Text(mobilepay::NumberKey(intent.Method));
    const std::optional<qn::Money> paid =
        qn::Money::Parse(r.Text(command ? QStringLiteral("Money") : QStringLiteral("PayAmount")));
    amount = paid.value_or(qn::Money());
    if (!paid) {
        reason = QStringLiteral("支付平台未返回支付金额，请核实后再入账。");
        return netpay::Unconfirmed;
    }
    if (*paid != intent.Requested) {
        reason = QStringLiteral("支付平台确认金额[%1]与单据金额[%2]不符。")
                     .arg(paid->ToText(), intent.Requested.ToText());
        return netpay::Unconfirmed;
    }
    if (number.isEmpty()) {
        reason = QStringLiteral("支付平台未返回交易号，请核实后再入账。");
        return netpay::Unconfirmed;
    }
    return netpay::Paid;
}

int TMobilePayment::Reconcile(qint64 id, QString& error) {
    const TNetPayIntent t = Read(id);
    // Only payments (Kind 1) that are Sent or Unconfirmed are asked about. Any other record,
    // including a missing one with State -1, returns its state untouched.
    if (t.Kind != 1 || (t.State != netpay::Sent && t.State != netpay::Unconfirmed))
        return t.State;
    // Commands send an action 3 request for the order; POS clients are sent just the BillNo line.
    QString text = IsCommand(t.Method) ? mobilepay::CommandRequest(t.PatientId, t.VisitId, t.Requested,
                                                                   t.Order, 3, QString(), t.MethodName, 0)
                                       : QStringLiteral("BillNo=") + t.Order;
    if (!Ask(t, 3, text, error))
        return t.State; // the service could not be asked: still unknown
    qn::Money amount;
    QString number;
    QString reason;
    const int state = Confirm(t, text, amount, number, reason);
    // A reply about another order, or one still USERPAYING, leaves the record unchanged; the old
    // state comes back with the explanation in error.
    if (state < 0) {
        error = QStringLiteral("支付平台应答的不是订单[%1]。").arg(t.Order);
        return t.State;
    }
    if (state == netpay::Sent) {
        error = QStringLiteral("病人尚未完成支付(订单号%1)。").arg(t.Order);
        return t.State;
    }
    // Confirm sets no reason for Failed, so a fixed one is given here.
    if (state == netpay::Failed)
        reason = QStringLiteral("支付平台未收款");
    // The record is written only when the state or the reason changed, so asking again about a
    // payment that is still doubtful for the same reason does not rewrite it.
    if (state != t.State || reason != t.Reason)
        Record(id, state, amount, number, reason);
    if (state == netpay::Unconfirmed)
        error = reason;
    return state;
}

// Walks the stay's open payments, reconciling and rereading each one. The first that is Paid is
// either reused (same kind and exactly the same confirmed amount) or blocks the new payment with
// its details. A Sent or Unconfirmed payment also blocks. Payments that end Failed or in any other
// state are passed over. True with paid untouched means a new payment may start.
bool TMobilePayment::SettleOpen(const QString& kind, int visitId, qn::Money amount, TNetPayIntent& paid,
                                QString& error) {
    TMemTable open;
    LoadOpen(open, visitId);
    for (open.First(); !open.Eof(); open.Next()) {
        const qint64 id = open.FieldByName(QStringLiteral("FHP01")).AsLargeInt();
        QString asked;
        Reconcile(id, asked);
        const TNetPayIntent t = Read(id);
        if (t.State == netpay::Paid) {
            if (t.Method == kind && t.Confirmed == amount) {
                paid = t; // paid before and never booked: booked now, not charged again
                return true;
            }
            error = QStringLiteral("本次住院有已支付未入账的移动支付[%1](%2 %3元)，请按该支付入账。")
                        .arg(t.Order, t.MethodName, t.Confirmed.ToText());
            return false;
        }
        if (t.State == netpay::Sent) {
            error = QStringLiteral("移动支付[%1]的结果未知，请待病人完成支付或支付平台恢复后再试。")
                        .arg(t.Order) +
                    asked;
            return false;
        }
        if (t.State == netpay::Unconfirmed) {
            error = QStringLiteral("移动支付[%1]未确认：").arg(t.Order) + t.Reason;
            return false;
        }
    }
    return true;
}

bool TMobilePayment::Pay(const QString& kind, const QString& method, int patientId, int visitId,
                         qn::Money amount, TNetPayIntent& paid, QString& error) {
    // paid is reset so that, after SettleOpen, a nonzero paid.Id can only mean an earlier payment
    // was reused. A zero or negative amount, or an empty method, returns false without setting
    // error.
    paid = TNetPayIntent();
    if (amount <= qn::Money() || method.isEmpty())
        return false;
    if (IsCommand(kind)) {
        // A command that cannot be made takes no money: the deposit is not booked.
        if (commandList_.trimmed().isEmpty()) {
            error = QStringLiteral("未设置支付接口命令，请联系医院管理员。");
            return false;
        }
        TCommandClient* client = GetHttpCmdClient();
        if (!client || !client->Ready()) {
            error = QStringLiteral("支付接口服务不可用。");
            return false;
        }
        // Called only for its throw: an unknown command id stops the payment before any record is
        // written.
        CommandIdOf(method);
    } else if (!TCommonNetPos::GetNetPos(mobilepay::ClientKind(kind))) {
        error = QStringLiteral("网络支付服务不可用。");
        return false;
    }
    if (!SettleOpen(kind, visitId, amount, paid, error))
        return false;
    // An earlier confirmed payment of the same kind and amount is returned as this one, and no new
    // order is started.
    if (paid.Id > 0)
        return true;
    QString order;
    // Kind 1 marks a payment with no deposit yet. The proposed order is "No" + the stay + the
    // local time, but the request uses the order that Begin hands back.
    const qint64 id = Begin(1, 0, kind, method, patientId, visitId, amount,
                            mobilepay::MakeTradeNo(visitId, RequireCoreDM().LocalNow()), order);
    const TNetPayIntent intent = Read(id);
    QString text = IsCommand(kind)
                       ? mobilepay::CommandRequest(patientId, visitId, amount, order, 1, QString(), method, 0)
                       : mobilepay::PayRequest(kind, window_, order, patientId, visitId, amount);
    if (Ask(intent, 1, text, error)) {
        qn::Money confirmed;
        QString number;
        QString reason;
        const int state = Confirm(intent, text, confirmed, number, reason);
        // Paid and Unconfirmed are recorded at once. Unconfirmed returns false with its reason and
        // stays open for the next SettleOpen. Any other answer falls through to Reconcile.
        if (state == netpay::Paid || state == netpay::Unconfirmed) {
            Record(id, state, confirmed, number, reason);
            paid = Read(id);
            error = reason;
            return state == netpay::Paid;
        }
        // An answer about another order says nothing of this one: the service is asked.
        error = QStringLiteral("支付平台应答的订单号与本单[%1]不符。").arg(order);
    }
    // No answer is not a refusal: the patient may have paid.
    QString asked;
    // After reconciling, Paid clears any earlier error. Sent puts the order in the message,
    // followed by the reconcile reason or, if that is empty, the earlier error. Unconfirmed shows
    // the record's reason. Failed returns false with error as it stood.
    const int state = Reconcile(id, asked);
    paid = Read(id);
    if (state == netpay::Paid) {
        error.clear();
        return true;
    }
    if (state == netpay::Sent)
        error = QStringLiteral("支付结果未知(订单号%1)：").arg(order) + (asked.isEmpty() ? error : asked);
    else if (state == netpay::Unconfirmed)
        error = paid.Reason;
    return false;
}

bool TMobilePayment::RefundByCommand(const QString& method, int patientId, int visitId, qint64 depositId,
                                     qn::Money amount, const QString& oldNumber, TNetPayIntent& refund,
                                     QString& error) {
    // An empty command list returns false before any record or service call.
    if (commandList_.trimmed().isEmpty()) {
        error = QStringLiteral("未设置支付接口命令，请联系医院管理员。");
        return false;
    }
    // Checked before Begin, so a method with no valid command id leaves no refund record.
    CommandIdOf(method);
    QString order;
    // Asked again, the refund of this deposit is the same order: the service gives it back once.
    const qint64 id = Begin(2, depositId, QStringLiteral("11"), method, patientId, visitId, amount,
                            mobilepay::MakeTradeNo(visitId, RequireCoreDM().LocalNow()), order);
    TNetPayIntent t = Read(id);
    // A refund record that is already Paid is returned without asking the service again.
    if (t.State == netpay::Paid) {
        refund = t;
        return true;
    }
    QString text =
        mobilepay::CommandRequest(patientId, visitId, amount, t.Order, 2, oldNumber, method, depositId);
    if (!Ask(t, 2, text, error))
        return false;
    const qn::TParamText r(text);
    const QString number = r.Text(QStringLiteral("PayBillNo"));
    const std::optional<qn::Money> money = qn::Money::Parse(r.Text(QStringLiteral("Money")));
    // The reply must carry PayBillNo and a Money equal to amount; otherwise the record is marked
    // Unconfirmed, with the whole reply in its reason.
    if (number.isEmpty() || !money || *money != amount) {
        error = QStringLiteral("支付平台退款应答不完整或金额不符：") + text;
        Record(id, netpay::Unconfirmed, money.value_or(qn::Money()), number, error);
        return false;
    }
    Record(id, netpay::Paid, *money, number, QString());
    refund = Read(id);
    return true;
}
