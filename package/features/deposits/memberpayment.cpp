/*
 * Spends a deposit from a member account so that each spend is charged once. Begin records the
 * spend in the database before the card service is asked, Record writes its outcome, and Reconcile
 * asks the service about a spend still marked Sent. Charge ties these together: it first takes up
 * the spend already made or left open for the stay, and only then records and sends a new one.
 * Read and OpenSpend fetch spends by id and by stay through scripts 11561 and 11562.
 */
#include "package/features/deposits/memberpayment.h"

#include "package/core/qnuserinfo.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/deposits/commoncardpos.h"

namespace {

const char* const kMemo = "住院预交款收取";

} // namespace

TMemberSpend TMemberPayment::Read(qint64 spendId) {
    TMemTable row;
    RequireCoreDM().OpenScriptFmtToTable(row, {spendId}, 11561, false, true, false);
    TMemberSpend s;
    // No row leaves State at -1 and Id at 0, which Charge treats as no spend to take up.
    if (row.RecordCount() == 0)
        return s;
    s.Id = spendId;
    s.State = row.FieldByName(QStringLiteral("VBT07")).AsInteger();
    s.AccountId = row.FieldByName(QStringLiteral("VBU01")).AsInteger();
    s.PatientId = row.FieldByName(QStringLiteral("VAA01")).AsInteger();
    s.VisitId = row.FieldByName(QStringLiteral("VAA07")).AsInteger();
    s.Requested = row.FieldByName(QStringLiteral("VBT05")).AsMoney();
    s.Confirmed = row.FieldByName(QStringLiteral("VBT06")).AsMoney();
    s.DepositId = row.FieldByName(QStringLiteral("VBL01")).AsLargeInt();
    s.ServiceId = row.FieldByName(QStringLiteral("VBT08")).AsString().trimmed();
    return s;
}

qint64 TMemberPayment::OpenSpend(int visitId) {
    if (visitId <= 0)
        return 0;
    TMemTable open;
    RequireCoreDM().OpenScriptFmtToTable(open, {visitId}, 11562, false, true, false);
    return open.IsEmpty() ? 0 : open.FieldByName(QStringLiteral("VBT01")).AsLargeInt();
}

qint64 TMemberPayment::Begin(int accountId, int patientId, int visitId, qn::Money amount) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral(
        "Exec QNPatient_Member_Begin :VBT01 out, :VBU01, :VAA01, :VAA07, :VBT05, :BCE01, :BCE03"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("VBU01")).SetInteger(accountId);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patientId);
    p.ByName(QStringLiteral("VAA07")).SetInteger(visitId);
    p.ByName(QStringLiteral("VBT05")).SetMoney(amount);
    p.ByName(QStringLiteral("BCE01")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("BCE03")).SetText(QNUserInfo::EmpName(), 20);
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("会员卡消费"), true, true, false);
    // The stored procedure fills the VBT01 output parameter with the new spend's id.
    return p.ByName(QStringLiteral("VBT01")).value.toLongLong();
}

void TMemberPayment::Record(qint64 spendId, int state, qn::Money confirmed, qint64 serviceId,
                            const QString& reason) {
    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_Member_Result :VBT01, :VBT07, :VBT06, :VBT08, :VBT09"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("VBT01")).SetInteger(spendId);
    p.ByName(QStringLiteral("VBT07")).SetInteger(state);
    p.ByName(QStringLiteral("VBT06")).SetMoney(confirmed);
    // A service number of 0 or below is stored as empty text, and the reason is cut to 255
    // characters.
    p.ByName(QStringLiteral("VBT08")).SetText(serviceId > 0 ? QString::number(serviceId) : QString());
    p.ByName(QStringLiteral("VBT09")).SetText(reason.left(255));
    RequireCoreDM().ExecQuery(*query, false, 14, QStringLiteral("会员卡消费"), true, true, false);
}

int TMemberPayment::Reconcile(qint64 spendId, QString& error) {
    const TMemberSpend known = Read(spendId);
    // Only a Sent spend is asked about; Charged, Booked, Failed and -1 come back at once.
    if (known.State != member::Sent)
        return known.State;
    qn::Money amount;
    qint64 serviceId = 0;
    QString text;
    switch (CommonCardPOS::Query(spendId, amount, serviceId, text, &error)) {
    case 1:
        Record(spendId, member::Charged, amount, serviceId, QString());
        error.clear();
        return member::Charged;
    case 0:
        Record(spendId, member::Failed, qn::Money(), 0, QStringLiteral("会员消费接口未完成消费"));
        error.clear();
        return member::Failed;
    // Query answered -1, meaning the service could not be asked, so the state stays Sent and error
    // keeps Query's reason.
    default:
        return known.State;
    }
}

bool TMemberPayment::Charge(int patientId, int visitId, int accountId, const QString& inpatientNo,
                            qn::Money& amount, qint64& spendId, QString& error) {
    try {
        if (spendId <= 0)
            spendId = OpenSpend(visitId);
        // Example: spend 42 for stay 7 was charged 100 and never booked. Asked again for 100, this
        // answers true with the confirmed amount; asked for 80, it refuses and names 100.00.
        if (spendId > 0) {
            const int state = Reconcile(spendId, error);
            const TMemberSpend known = Read(spendId);
            if (state == member::Sent) {
                error = QStringLiteral("会员卡消费[%1]的结果未知，请待会员消费接口恢复后再试.").arg(spendId) +
                        (error.isEmpty() ? QString() : QStringLiteral("(%1)").arg(error));
                return false;
            }
            if (state == member::Charged && known.VisitId == visitId) {
                if (known.Requested != amount) {
                    error = QStringLiteral("本次住院有未入账的会员卡消费[%1]，金额%2元，请按该金额收取.")
                                .arg(spendId)
                                .arg(known.Requested.ToFixed(2));
                    return false;
                }
                amount = known.Confirmed;
                return true;
            }
            error.clear(); // booked by a deposit before, or given back: a new spend
        }
        const qn::Money wanted = amount;
        // A service that cannot be asked at all holds no money on the account.
        if (!CommonCardPOS::Available(&error)) {
            // Nothing has been recorded yet, so spendId goes back to 0 and the next try starts
            // clean.
            amount = qn::Money();
            spendId = 0;
            return false;
        }
        spendId = Begin(accountId, patientId, visitId, wanted);
        // The request's TransId is our spend id; on success MemberConsume replaces it with the
        // service's own number.
        qint64 serviceId = spendId;
        QString text;
        // Sent with payer kind 2 and mode 9, and the requested amount also serves as the ceiling.
        if (CommonCardPOS::MemberConsume(QnRef<IQNIDCard>(), patientId, visitId, 2, amount,
                                         QString::fromUtf8(kMemo), inpatientNo, serviceId, text, wanted, 9,
                                         &error)) {
            Record(spendId, member::Charged, amount, serviceId, QString());
            error.clear();
            return true;
        }
        // No answer is not a refusal: the service may have made the spend.
        QString asked;
        // A separate error string keeps MemberConsume's reason in error.
        const int state = Reconcile(spendId, asked);
        if (state == member::Charged) {
            amount = Read(spendId).Confirmed;
            error.clear();
            return true;
        }
        // A spend still marked Sent keeps its spendId, so the next Charge asks about it before
        // anything new is sent.
        amount = qn::Money();
        if (state != member::Sent)
            spendId = 0; // given back: the next try is a new spend
        return false;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
        amount = qn::Money();
        return false;
    }
}
