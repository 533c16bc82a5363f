/*
 * Refunds one deposit of the bill. Select loads the deposit into the bill's shared record, checks
 * it with Refusal and prepares Notice. Run reloads and checks the record again, gives the money
 * back through TerminalRefund, saves through Delete and voids the receipt. selected_ carries the
 * chosen deposit from Select to Run and is cleared on refusal and after a saved refund. The bill's
 * TerminalTransId carries the terminal refund into the saved statement's FAF01 parameter.
 */
#include "package/features/deposits/prepayrefund.h"

#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/reportquery.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/terminalpayment.h"
#include "package/features/deposits/wechatrefund.h"

namespace {

// Trimmed text of a field of the current row. It is empty when the field is absent or the table
// has no rows, so a missing column never raises.
QString Text(TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->AsString().trimmed() : QString();
}

} // namespace

// Only the deposit id is formatted into the text; Delete fills the named parameters. The last
// select returns the output @VBL01 as VBL01A.
QString TPrepayRefund::DeleteStatement(qint64 depositId) {
    return QStringLiteral(
               "Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
               ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as VBL01A ")
        .arg(depositId);
}

// Replaces the bill's record with the deposit's stored row, and raises when none comes back, so
// callers can read its fields afterwards.
void TPrepayRefund::Load(qint64 depositId) {
    TMemTable& record = bill_.Record();
    RequireCoreDM().OpenScriptFmtToTable(record, {depositId}, 920, false, true, false);
    if (record.IsEmpty())
        throw EQnError(QStringLiteral("预交款记录[%1]不存在.").arg(depositId));
}

void TPrepayRefund::Select(qint64 depositId, TTerminalPayment* terminal) {
    notice_.clear();
    Load(depositId);
    if (selected_ != depositId)
        bill_.TerminalTransId = 0; // the refund's own terminal transaction is found by its deposit
    selected_ = depositId;
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        // Cleared before raising, so Run refuses to go on until another deposit passes the checks.
        selected_ = 0;
        throw EQnError(refusal);
    }
    // A refund of this deposit given back on the terminal and never booked is what this refund
    // books; one whose answer never came is asked about now.
    if (const qint64 open = TTerminalPayment::OpenRefund(Charge()); open > 0) {
        QString error;
        // With a terminal, the open refund is resolved, which may ask the terminal; without one,
        // only its stored state is read.
        const int state = terminal ? terminal->Resolve(open, error) : TTerminalPayment::Read(open).State;
        if (state == terminal::Charged)
            notice_ = QStringLiteral("该预交款已在银行卡终端退款%1元，但退款没有入账；确定后入账。")
                          .arg(TTerminalPayment::Read(open).Confirmed.ToFixed(2));
        else if (state == terminal::Sent)
            notice_ = QStringLiteral("该预交款有一笔银行卡退款结果未知，终端恢复后才能退款。");
        // Returning here skips the card-as-cash switch, so a refund given back or pending on the
        // terminal keeps the deposit's method.
        if (state == terminal::Charged || state == terminal::Sent)
            return;
    }
    if (bill_.Settings().RefundCardAsCash && Text(bill_.Record(), "VBL15") == QLatin1String("02")) {
        SwitchToCash();
        notice_ = QStringLiteral("该预交款以银行卡收取，按设置退现金。");
    }
}

// The first failing check wins, in this order: operator right, refund record (nonzero VBL05),
// settled deposit (VAK01 above 0), already refunded, another operator's deposit under
// RefundOwnOnly. A record with no RefundedBy field passes that check.
QString TPrepayRefund::Refusal() const {
    TMemTable& record = bill_.Record();
    if (!bill_.Rights().Refund)
        return QStringLiteral("当前操作员没有退预交款的权限.");
    if (record.FieldByName(QStringLiteral("VBL05")).AsInteger() != 0)
        return QStringLiteral("退款记录不能再退款.");
    if (record.FieldByName(QStringLiteral("VAK01")).AsInteger() > 0)
        return QStringLiteral("当前选择的预交款已经结账，不允许退费。");
    if (const TMemField* refunded = record.FindField(QStringLiteral("RefundedBy"));
        refunded && refunded->AsLargeInt() > 0)
        return QStringLiteral("预交款[%1]已经退款.").arg(selected_);
    if (bill_.Rights().RefundOwnOnly &&
        record.FieldByName(QStringLiteral("BCE01")).AsInteger() != QNUserInfo::EmpId())
        return QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。");
    return QString();
}

// Run uses it to put back the cashier's method after Load replaced the record. TerminalRefund uses
// it to book a terminal refund under kind "02".
void TPrepayRefund::SetMethod(const QString& name, const QString& kind) {
    TMemTable& record = bill_.Record();
    record.Edit();
    record.FieldByName(QStringLiteral("VBL14")).SetValue(name);
    record.FieldByName(QStringLiteral("VBL15")).SetValue(kind);
    record.Post();
}

// Takes the first methods row whose AAO01 is "01" and sets its BBP02 name with that kind. With no
// AAO01 column or no such row, the record is left unchanged.
void TPrepayRefund::SwitchToCash() {
    TMemTable& methods = bill_.Methods().Table();
    const TMemField* kind = methods.FindField(QStringLiteral("AAO01"));
    for (int i = 0; kind && i < methods.RowCount(); ++i)
        if (methods.RowValue(i, kind->Index()).toString() == QLatin1String("01")) {
            SetMethod(methods.RowValue(i, methods.FieldByName(QStringLiteral("BBP02")).Index()).toString(),
                      QStringLiteral("01"));
            return;
        }
}

// Methods are limited only when WorkFrom is nonzero and the report opens. The method must then
// equal some row's trimmed BBP02, and this is checked before the terminal is touched.
void TPrepayRefund::CheckAllowedMethod(const QString& method) const {
    if (bill_.WorkFrom == 0)
        return;
    TMemTable allowed;
    Report_Query::RunByName(&allowed, QStringLiteral("QN.Clinical.HSYJK.02"), QString(), false);
    if (!allowed.Active())
        return;
    for (allowed.First(); !allowed.Eof(); allowed.Next())
        if (allowed.FieldByName(QStringLiteral("BBP02")).AsString().trimmed() == method)
            return;
    throw EQnError(QStringLiteral("当前操作不能进行[") + method + QStringLiteral("]退预交款操作！"));
}

qint64 TPrepayRefund::Charge() const {
    QString looked;
    RequireCoreDM().QueryScriptValue(11487, {selected_}, QStringLiteral("FAF01"), false, looked);
    return looked.toLongLong();
}

bool TPrepayRefund::TerminalRefund(TTerminalPayment* terminal, QString& error) {
    TMemTable& record = bill_.Record();
    const qint64 charge = Charge();
    const qint64 open = TTerminalPayment::OpenRefund(charge);
    // A card refund is made on the terminal whatever method the box shows once it has begun there.
    if (open == 0 && Text(record, "VBL15") != QLatin1String("02"))
        return true;
    if (charge < 1)
        return true; // a transfer, not paid on the terminal
    // Without a usable terminal, the only way on is a give-back already Charged on it, which is
    // booked as it stands; anything else raises before a refund is saved.
    if (!terminal || !TCommonPOS::Instance().Available()) {
        if (open == 0 || TTerminalPayment::Read(open).State != terminal::Charged)
            throw EQnError(QStringLiteral("设备不可以，打开或初始化失败。"));
        bill_.TerminalTransId = open; // given back already: booking it needs no terminal
    } else {
        // Refund may instead return an earlier give-back of this charge, with that refund's id and
        // confirmed amount.
        qn::Money amount = record.FieldByName(QStringLiteral("VBL13")).AsMoney();
        qint64 refund = 0;
        if (!terminal->Refund(charge, amount, refund, error))
            return false;
        bill_.TerminalTransId = refund;
    }
    // Booked as what gave the money back: the deposit's own card method.
    const QString method = Text(record, "VBL14");
    // Example: a deposit switched to a kind "01" method by the card-as-cash setting, but given
    // back on the terminal, is booked with kind "02". It goes under Methods().Terminal, or under
    // its own name when that is empty.
    if (bill_.Methods().KindOf(method) != QLatin1String("02"))
        SetMethod(bill_.Methods().Terminal.isEmpty() ? method : bill_.Methods().Terminal,
                  QStringLiteral("02"));
    return true;
}

void TPrepayRefund::Delete() {
    TMemTable& record = bill_.Record();
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(DeleteStatement(selected_));
    qndb::Params& p = query->Parameters();
    const QString method = Text(record, "VBL14");
    const QString kind = bill_.Methods().KindOf(method);
    p.ByName(QStringLiteral("EmpId")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("VBM03")).SetInteger(2);
    p.ByName(QStringLiteral("VBL14")).SetText(method, 32);
    p.ByName(QStringLiteral("VBL15")).SetText(kind.isEmpty() ? Text(record, "VBL15") : kind);
    p.ByName(QStringLiteral("EmpNo")).SetText(QNUserInfo::EmpNo(), 20);
    p.ByName(QStringLiteral("EmpName")).SetText(QNUserInfo::EmpName(), 20);
    p.ByName(QStringLiteral("FAF01")).SetInteger(bill_.TerminalTransId);
    p.ByName(QStringLiteral("VBL11")).SetText(Text(record, "VBL11"));
    dm.ExecQuery(*query, true, 14, QStringLiteral("退预交款"), true, true, false);
    refundId_ = query->Rows().Value(0, QStringLiteral("VBL01A")).toLongLong();
}

bool TPrepayRefund::Run(TTerminalPayment* terminal, TQNInvoice* invoice, QString& error) {
    if (selected_ <= 0)
        throw EQnError(QStringLiteral("请选择要退款的单据."));
    // The checks hold on every way to a refund, on the record as it is stored now (another desk
    // may have refunded it since it was chosen); the method the cashier chose is kept.
    const QString method = Text(bill_.Record(), "VBL14");
    // Read before Load, which replaces the record and would lose the cashier's choice; SetMethod
    // restores it once the checks on the stored record pass.
    const QString kind = Text(bill_.Record(), "VBL15");
    Load(selected_);
    const QString billNo = Text(bill_.Record(), "VBL02");
    const int visit = Text(bill_.Record(), "VAA07").toInt();
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    SetMethod(method, kind);
    CheckAllowedMethod(method);
    // Reset so Delete saves only a terminal refund found or made by this run.
    bill_.TerminalTransId = 0;
    if (!TerminalRefund(terminal, error))
        return false;
    TMobileRefund mobile(bill_);
    mobile.Run(selected_, kind, method);
    Delete();
    mobile.Booked();
    bill_.TerminalTransId = 0;
    // A failed void does not undo the saved refund: Run still returns true, with the failure in
    // error. The bill number goes as vai04, with BillNO left empty.
    if (invoice) {
        try {
            // The receipt voided is the refunded deposit's own, whichever bill refunds it.
            invoice->PrintReceipt(TQNInvoice::Receipt, IQNInvoice::OpVoid, visit, int(selected_), 2, 0, 0,
                                  QString(), billNo);
        } catch (const std::exception& e) {
            error = QStringLiteral("退款已保存，收据作废失败：") + QString::fromUtf8(e.what());
        }
    }
    selected_ = 0;
    notice_.clear();
    bill_.LoadAccount();
    bill_.LoadList();
    bill_.LoadBills();
    return true;
}
