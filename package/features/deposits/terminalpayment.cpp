/*
 * Stores a row for each terminal transaction, kind 1 being a charge and kind 2 a give-back of one,
 * so that money moved on the terminal is settled from the stored state on any retry. Begin stores
 * the row before the terminal is asked, and Record stores its answer. Reconcile asks the terminal
 * about one row, and Resolve also links a charge to its refund. Charge, Refund and Settle first
 * finish any earlier transaction found through the stored id or OpenRefund, and begin a new one
 * only when that is closed.
 */
#include "package/features/deposits/terminalpayment.h"

#include "package/core/qnapplication.h"
#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/deposits/commonpos.h"

namespace {

const char* const kMemo = "住院病人预交款";
const char* const kRefundMemo = "退预交款";

} // namespace

// A missing row returns the default TTerminalTransaction untouched; otherwise the fields are
// copied from the row.
TTerminalTransaction TTerminalPayment::Read(qint64 transId) {
    TMemTable row;
    RequireCoreDM().OpenScriptFmtToTable(row, {transId}, 11491, false, true, false);
    TTerminalTransaction t;
    if (row.RecordCount() == 0)
        return t;
    t.Id = transId;
    t.Kind = row.FieldByName(QStringLiteral("FAF03")).AsInteger();
    t.State = row.FieldByName(QStringLiteral("FAF07")).AsInteger();
    t.PatientId = row.FieldByName(QStringLiteral("VAA01")).AsInteger();
    t.VisitId = row.FieldByName(QStringLiteral("VAA07")).AsInteger();
    t.Requested = row.FieldByName(QStringLiteral("FAF05")).AsMoney();
    t.Confirmed = row.FieldByName(QStringLiteral("FAF06")).AsMoney();
    t.DepositId = row.FieldByName(QStringLiteral("VBL01")).AsLargeInt();
    t.Original = row.FieldByName(QStringLiteral("FAF01A")).AsLargeInt();
    t.TerminalId = row.FieldByName(QStringLiteral("FAF12")).AsString().trimmed();
    return t;
}

qint64 TTerminalPayment::OpenRefund(qint64 charge) {
    // No query runs for a charge id of 0 or less. An empty answer also gives 0, meaning no open
    // refund.
    if (charge <= 0)
        return 0;
    QString found;
    RequireCoreDM().QueryScriptValue(11493, {charge}, QStringLiteral("FAF01"), false, found);
    return found.toLongLong();
}

void TTerminalPayment::LoadPending(TMemTable& table, int cashier) {
    RequireCoreDM().OpenScriptFmtToTable(table, {cashier}, 11490, false, true, false);
}

// The new id is read back from the FAF01 output parameter after the procedure runs.
qint64 TTerminalPayment::Begin(int kind, qint64 original, int patientId, int visitId, const QString& method,
                               qn::Money amount) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, "
                                 ":VAA07, :BBP02, :FAF05, :BCE01, :BCE03"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("FAF03")).SetInteger(kind);
    p.ByName(QStringLiteral("FAF01A")).SetInteger(original);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId);
    p.ByName(QStringLiteral("BBP02")).SetText(method, 32);
    p.ByName(QStringLiteral("FAF05")).SetMoney(amount);
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName(), 20);
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("终端交易"), true, true, false);
    return p.ByName(QStringLiteral("FAF01")).value.toLongLong();
}

// The reason is cut to 255 characters, and a terminalId of 0 is stored as empty text, so Refund
// later falls back to our own id for the original.
void TTerminalPayment::Record(qint64 transId, int state, qn::Money confirmed, const QString& text,
                              const QString& reason, qint64 terminalId) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("FAF01")).SetInteger(transId);
    p.ByName(QStringLiteral("FAF07")).SetInteger(state);
    p.ByName(QStringLiteral("FAF06")).SetMoney(confirmed);
    p.ByName(QStringLiteral("FAF08")).SetText(text, 64);
    p.ByName(QStringLiteral("FAF09")).SetText(reason.left(255));
    p.ByName(QStringLiteral("FAF12")).SetText(terminalId > 0 ? QString::number(terminalId) : QString());
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("终端交易"), true, true, false);
}

int TTerminalPayment::Reconcile(qint64 transId, QString& error) {
    const TTerminalTransaction known = Read(transId);
    qn::Money amount;
    QString text;
    qint64 terminalId = 0;
    // Example: a charge stored as Sent that the terminal answers with 1 becomes Charged with the
    // terminal's amount. Answered with 0, it becomes Failed. Any other answer leaves it Sent and
    // returns the terminal's error.
    switch (pos_.Query(transId, amount, text, terminalId)) {
    case 2:
        // A charge the terminal has given back: booked it must never be.
        if (known.Kind == 1 && known.State != terminal::Booked) {
            Record(transId, terminal::Settled, amount, text, QStringLiteral("已在终端退回"), terminalId);
            return terminal::Settled;
        }
        // A give-back answer for a booked charge or for a refund row is handled like answer 1:
        // only a Sent row becomes Charged.
        [[fallthrough]];
    case 1:
        if (known.State == terminal::Sent)
            Record(transId, terminal::Charged, amount, text, QString(), terminalId);
        return Read(transId).State;
    case 0:
        if (known.State == terminal::Sent) {
            Record(transId, terminal::Failed, qn::Money(), QString(), QStringLiteral("终端未完成交易"));
            return terminal::Failed;
        }
        return known.State;
    default:
        error = pos_.LastError();
        return known.State;
    }
}

int TTerminalPayment::Resolve(qint64 transId, QString& error) {
    TTerminalTransaction t = Read(transId);
    // Only a Sent row is taken to the terminal here; Reconcile's error reaches the caller.
    if (t.State == terminal::Sent)
        Reconcile(transId, error);
    t = Read(transId);
    if (t.Kind == 2 && t.State == terminal::Charged) {
        // A give-back of a charge never booked closes that charge.
        const TTerminalTransaction charge = Read(t.Original);
        if (charge.State == terminal::Charged)
            Record(t.Original, terminal::Settled, qn::Money(), QString(), QStringLiteral("已在终端退回"));
        return Read(transId).State;
    }
    if (t.Kind == 1 && t.State == terminal::Charged) {
        // The charge's refund is resolved first, and the recursion stops there because the refund
        // has kind 2. If that refund is booked, the charge's stored state is returned.
        const qint64 refund = OpenRefund(transId);
        if (refund > 0 && Resolve(refund, error) == terminal::Booked)
            return Read(transId).State;
        if (refund == 0 && pos_.Available()) {
            // The terminal may have given it back with no record of it here (a desk stopped
            // between asking and recording): it says so.
            QString ignored;
            // An answer of 2 settles the charge. The error is dropped because the charge otherwise
            // keeps its state.
            Reconcile(transId, ignored);
        }
    }
    return Read(transId).State;
}

TTerminalTransaction TTerminalPayment::Known(qint64 transId, QString& error) {
    Resolve(transId, error);
    return Read(transId);
}

bool TTerminalPayment::Charge(int patientId, int visitId, const QString& inpatientNo, const QString& method,
                              qn::Money& amount, qint64& transId, QString& error) {
    // A positive transId is an earlier try. It is resolved before anything is sent, so a charge
    // already taken is reused instead of asked again.
    if (transId > 0) {
        const TTerminalTransaction known = Known(transId, error);
        if (known.State == terminal::Sent) {
            if (error.isEmpty())
                error = QStringLiteral("终端交易[%1]的结果未知，请待终端恢复后再试.").arg(transId);
            return false; // asked again only once the terminal can tell what became of it
        }
        // A charge taken for this visit and not booked is reused with its confirmed amount. One
        // for another visit, or one Failed or Settled, goes on to a new charge.
        if (known.State == terminal::Charged && known.VisitId == visitId) {
            amount = known.Confirmed;
            return true;
        }
        if (known.State == terminal::Booked) {
            error = QStringLiteral("终端交易[%1]已经入账，不能重复收取.").arg(transId);
            transId = 0;
            return false;
        }
        error.clear();
    }
    const qn::Money wanted = amount;
    transId = Begin(1, 0, patientId, visitId, method, wanted);
    QString text;
    // replied starts as our id and comes back as the terminal's own number, which is stored as
    // FAF12 for later refunds.
    qint64 replied = transId;
    if (pos_.Pay(patientId, visitId, 2, amount, QString::fromUtf8(kMemo), inpatientNo, replied, text, wanted,
                 qn::Money())) {
        Record(transId, terminal::Charged, amount, text, QString(), replied);
        return true;
    }
    // No answer is not a refusal: the terminal may have taken the money.
    error = pos_.LastError();
    QString ignored;
    // Reconcile decides the outcome. Charged keeps the money, with the confirmed amount and no
    // error; anything else returns false with the terminal's error.
    const int state = Reconcile(transId, ignored);
    if (state == terminal::Charged) {
        amount = Read(transId).Confirmed;
        error.clear();
        return true;
    }
    amount = qn::Money();
    if (state != terminal::Sent)
        transId = 0; // closed: the next try is a new transaction
    return false;
}

// Example: charge 5 is Charged with no open refund, so Refund makes give-back 9, Resolve(9) marks
// 5 Settled, and true is returned. A charge already Booked, or one with a refund open, is refused.
bool TTerminalPayment::Settle(qint64 transId, QString& error) {
    Resolve(transId, error);
    const TTerminalTransaction paid = Read(transId);
    if (paid.State == terminal::Settled) {
        error.clear();
        return true; // given back already, found only now
    }
    if (paid.State != terminal::Charged || paid.Kind != 1 || OpenRefund(transId) > 0) {
        if (error.isEmpty())
            error = QStringLiteral("终端交易[%1]不是未入账的扣款，不能退回.").arg(transId);
        return false;
    }
    qint64 refund = 0;
    qn::Money amount = paid.Confirmed;
    if (!Refund(transId, amount, refund, error))
        return false;
    Resolve(refund, error);
    error.clear();
    return Read(transId).State == terminal::Settled;
}

bool TTerminalPayment::Refund(qint64 charge, qn::Money& amount, qint64& refundId, QString& error) {
    const TTerminalTransaction paid = Read(charge);
    // Only a stored kind 1 row with a non-negative state can be given back.
    if (paid.State < 0 || paid.Kind != 1) {
        error = QStringLiteral("没有找到Pos交易记录.");
        return false;
    }
    // A refund of this charge asked before, from this bill or any other, is finished first.
    if (const qint64 open = OpenRefund(charge); open > 0) {
        const TTerminalTransaction known = Known(open, error);
        if (known.State == terminal::Sent) {
            if (error.isEmpty())
                error = QStringLiteral("终端退款[%1]的结果未知，请待终端恢复后再试.").arg(open);
            return false;
        }
        // A give-back already Charged on the terminal is returned as this refund, with its amount,
        // so the money is not given back a second time.
        if (known.State == terminal::Charged) {
            refundId = open;
            amount = known.Confirmed;
            error.clear();
            return true;
        }
        error.clear();
    }
    const qn::Money wanted = amount;
    // Recorded, and every rule of the refund checked, before the terminal is asked.
    refundId = Begin(2, charge, paid.PatientId, paid.VisitId, QString(), wanted);
    // The terminal knows the original by its own number; ours only where it never gave one.
    const qint64 original = paid.TerminalId.isEmpty() ? charge : paid.TerminalId.toLongLong();
    qint64 replied = refundId;
    QString text;
    if (pos_.Refund(paid.PatientId, paid.VisitId, 2, original, amount, QString::fromUtf8(kRefundMemo),
                    replied, text)) {
        Record(refundId, terminal::Charged, amount, text, QString(), replied);
        return true;
    }
    error = pos_.LastError();
    QString ignored;
    const int state = Reconcile(refundId, ignored);
    if (state == terminal::Charged) {
        amount = Read(refundId).Confirmed;
        error.clear();
        return true;
    }
    amount = qn::Money();
    // A closed refund gives 0, so the next try begins afresh; a Sent one keeps its id so Resolve
    // can ask about it later.
    if (state != terminal::Sent)
        refundId = 0;
    return false;
}
