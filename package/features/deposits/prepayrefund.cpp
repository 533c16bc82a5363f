#include "package/features/deposits/prepayrefund.h"

#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/reportquery.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/prepaybill.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/terminalpayment.h"

namespace {

QString Text(TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->AsString().trimmed() : QString();
}

} // namespace

QString TPrepayRefund::DeleteStatement(qint64 depositId) {
    return QStringLiteral(
               "Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
               ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as VBL01A ")
        .arg(depositId);
}

void TPrepayRefund::Select(qint64 depositId) {
    TMemTable& record = bill_.Record();
    RequireCoreDM().OpenScriptFmtToTable(record, {depositId}, 920, false, true, false);
    if (record.IsEmpty())
        throw EQnError(QStringLiteral("预交款记录[%1]不存在.").arg(depositId));
    if (selected_ != depositId)
        bill_.TerminalTransId = 0; // the refund's own terminal transaction starts afresh
    selected_ = depositId;
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    if (bill_.Settings().RefundCardAsCash && Text(record, "VBL15") == QLatin1String("02"))
        SwitchToCash();
}

QString TPrepayRefund::Refusal() const {
    TMemTable& record = bill_.Record();
    if (!bill_.Rights().Refund)
        return QStringLiteral("当前操作员没有退预交款的权限.");
    if (record.FieldByName(QStringLiteral("VBL05")).AsInteger() != 0)
        return QStringLiteral("退款记录不能再退款.");
    if (record.FieldByName(QStringLiteral("VAK01")).AsInteger() > 0)
        return QStringLiteral("当前选择的预交款已经结账，不允许退费。");
    if (bill_.Rights().RefundOwnOnly &&
        record.FieldByName(QStringLiteral("BCE01")).AsInteger() != QNUserInfo::EmpId())
        return QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。");
    return QString();
}

void TPrepayRefund::SwitchToCash() {
    TMemTable& methods = bill_.Methods().Table();
    for (int i = 0; i < methods.RowCount(); ++i) {
        const TMemField* kind = methods.FindField(QStringLiteral("AAO01"));
        if (kind && methods.RowValue(i, kind->Index()).toString() == QLatin1String("01")) {
            TMemTable& record = bill_.Record();
            record.Edit();
            record.FieldByName(QStringLiteral("VBL14"))
                .SetValue(methods.RowValue(i, methods.FieldByName(QStringLiteral("BBP02")).Index()));
            record.FieldByName(QStringLiteral("VBL15")).SetValue(QStringLiteral("01"));
            record.Post();
            return;
        }
    }
}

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

bool TPrepayRefund::TerminalRefund(TTerminalPayment* terminal, QString& error) {
    TMemTable& record = bill_.Record();
    if (!terminal || Text(record, "VBL15") != QLatin1String("02") || !TCommonPOS::Instance().Available())
        return true;
    QString looked;
    RequireCoreDM().QueryScriptValue(11487, {selected_}, QStringLiteral("FAF01"), false, looked);
    const qint64 charge = looked.toLongLong();
    if (charge < 1)
        return true; // a transfer, not paid on the terminal
    qn::Money amount = record.FieldByName(QStringLiteral("VBL13")).AsMoney();
    qint64 refund = bill_.TerminalTransId;
    const bool ok = terminal->Refund(charge, amount, refund, error);
    bill_.TerminalTransId = refund;
    return ok;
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
    // The checks hold on every way to a refund, on the record being refunded.
    const QString refusal = Refusal();
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    CheckAllowedMethod(Text(bill_.Record(), "VBL14"));
    if (!TerminalRefund(terminal, error))
        return false;
    Delete();
    bill_.TerminalTransId = 0;
    if (invoice) {
        try {
            invoice->PrintReceipt(TQNInvoice::Receipt, IQNInvoice::OpVoid, bill_.VisitId, int(selected_), 2,
                                  0, 0, QString(), bill_.LastBillNo);
        } catch (const std::exception& e) {
            error = QStringLiteral("退款已保存，收据作废失败：") + QString::fromUtf8(e.what());
        }
    }
    selected_ = 0;
    bill_.LoadAccount();
    bill_.LoadList();
    bill_.LoadBills();
    return true;
}
