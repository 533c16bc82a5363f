#include "package/features/deposits/terminalpayment.h"

#include "package/core/qnapplication.h"
#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/deposits/commonpos.h"

namespace {

const char* const kMemo = "住院病人预交款";

} // namespace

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
    t.DepositId = row.FieldByName(QStringLiteral("VBL01")).AsInteger();
    return t;
}

void TTerminalPayment::LoadPending(TMemTable& table, int cashier) {
    RequireCoreDM().OpenScriptFmtToTable(table, {cashier}, 11490, false, true, false);
}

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

void TTerminalPayment::Record(qint64 transId, int state, qn::Money confirmed, const QString& reference,
                              const QString& reason) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("FAF01")).SetInteger(transId);
    p.ByName(QStringLiteral("FAF07")).SetInteger(state);
    p.ByName(QStringLiteral("FAF06")).SetMoney(confirmed);
    p.ByName(QStringLiteral("FAF08")).SetText(reference, 64);
    p.ByName(QStringLiteral("FAF09")).SetText(reason.left(255));
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("终端交易"), true, true, false);
}

int TTerminalPayment::Reconcile(qint64 transId, QString& error) {
    qn::Money amount;
    QString reference;
    switch (pos_.Query(transId, amount, reference)) {
    case 1:
        Record(transId, terminal::Charged, amount, reference, QString());
        return terminal::Charged;
    case 0:
        Record(transId, terminal::Failed, qn::Money(), QString(), QStringLiteral("终端未扣款"));
        return terminal::Failed;
    default:
        error = pos_.LastError();
        return terminal::Sent;
    }
}

TTerminalTransaction TTerminalPayment::Known(qint64 transId, QString& error) {
    const TTerminalTransaction known = Read(transId);
    if (known.State != terminal::Sent)
        return known;
    Reconcile(transId, error);
    return Read(transId);
}

bool TTerminalPayment::Charge(int patientId, int visitId, const QString& inpatientNo, const QString& method,
                              qn::Money& amount, qint64& transId, QString& error) {
    if (transId > 0) {
        const TTerminalTransaction known = Known(transId, error);
        if (known.State == terminal::Sent)
            return false; // asked again only once the terminal can tell what became of it
        if (known.State == terminal::Charged && known.VisitId == visitId) {
            amount = known.Confirmed;
            return true;
        }
        if (known.State == terminal::Booked) {
            error = QStringLiteral("终端交易[%1]已经入账，不能重复收取.").arg(transId);
            return false;
        }
    }
    const qn::Money wanted = amount;
    transId = Begin(1, 0, patientId, visitId, method, wanted);
    QString text;
    qint64 replied = transId;
    if (pos_.Pay(patientId, visitId, 2, amount, QString::fromUtf8(kMemo), inpatientNo, replied, text, wanted,
                 qn::Money())) {
        Record(transId, terminal::Charged, amount, text, QString());
        return true;
    }
    // No answer is not a refusal: the terminal may have taken the money.
    error = pos_.LastError();
    QString ignored;
    if (Reconcile(transId, ignored) == terminal::Charged) {
        amount = Read(transId).Confirmed;
        error.clear();
        return true;
    }
    amount = qn::Money();
    return false;
}

bool TTerminalPayment::Settle(qint64 transId, QString& error) {
    const TTerminalTransaction paid = Read(transId);
    if (paid.State != terminal::Charged || paid.Kind != 1) {
        error = QStringLiteral("终端交易[%1]不是未入账的扣款，不能退回.").arg(transId);
        return false;
    }
    const qint64 refund = Begin(2, transId, paid.PatientId, paid.VisitId, QString(), paid.Confirmed);
    qn::Money amount = paid.Confirmed;
    qint64 replied = refund;
    QString text;
    bool done = pos_.Refund(paid.PatientId, paid.VisitId, 2, transId, amount, QStringLiteral("退预交款"),
                            replied, text);
    if (!done) {
        error = pos_.LastError();
        done = Reconcile(refund, error) == terminal::Charged;
        amount = paid.Confirmed;
    } else {
        Record(refund, terminal::Charged, amount, text, QString());
    }
    if (!done)
        return false;
    Record(transId, terminal::Settled, qn::Money(), QString(), QStringLiteral("已在终端退回"));
    error.clear();
    return true;
}

bool TTerminalPayment::Refund(qint64 charge, qn::Money& amount, qint64& refundId, QString& error) {
    const TTerminalTransaction paid = Read(charge);
    if (paid.State < 0 || paid.Kind != 1) {
        error = QStringLiteral("没有找到Pos交易记录.");
        return false;
    }
    if (refundId > 0) {
        const TTerminalTransaction known = Known(refundId, error);
        if (known.State == terminal::Sent)
            return false;
        if (known.State == terminal::Charged || known.State == terminal::Booked) {
            amount = known.Confirmed;
            return true;
        }
    }
    const qn::Money wanted = amount;
    refundId = Begin(2, charge, paid.PatientId, paid.VisitId, QString(), wanted);
    qint64 replied = refundId;
    QString text;
    if (pos_.Refund(paid.PatientId, paid.VisitId, 2, charge, amount, QStringLiteral("退预交款"), replied,
                    text)) {
        Record(refundId, terminal::Charged, amount, text, QString());
        return true;
    }
    error = pos_.LastError();
    QString ignored;
    if (Reconcile(refundId, ignored) == terminal::Charged) {
        amount = Read(refundId).Confirmed;
        error.clear();
        return true;
    }
    amount = qn::Money();
    return false;
}
