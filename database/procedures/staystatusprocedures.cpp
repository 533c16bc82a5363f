// The state of a stay as the admission office moves it: a booking accepted, an admission turned
// into an observation stay and back, leave and its return, an overdue mark, a cancellation. Each
// locks the patient, then the stay, then the stay's account (the order every save of a stay
// keeps), and checks the state on the locked row: of two desks acting on one stay at once, the
// second finds what the first did and is told why it may not. The inpatient-number serial is
// set here too.

#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"

#include <QDateTime>

namespace qndb {

namespace {

// VAE44 as the admission office keeps it.
constexpr int kBooked = 0;
constexpr int kRegistered = 1;
constexpr int kDischarged = 4;
constexpr int kCancelled = 5;
constexpr int kLeft = 6;

struct Stay {
    qint64 vae01 = 0;
    qint64 vaa01 = 0;
    int kind = 0;  // VAE04
    int state = 0; // VAE44
    QString name;
};

// Locks the stay's patient, then the stay, and reads it; raises for a stay that is not there or
// not the patient's (patient 0: any).
Stay LockStay(ProcedureCall& call, qint64 vae01, qint64 vaa01 = 0) {
    Connection& db = call.Db();
    const RowSet owner = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (owner.IsEmpty())
        call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
    const qint64 patient = owner.Value(0, 0).toLongLong();
    if (vaa01 > 0 && patient != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {patient});
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet row = db.Run(QStringLiteral("SELECT e.VAA01, e.VAE04, e.VAE44, p.VAA05 FROM VAE1 e "
                                             "JOIN VAA1 p ON p.VAA01 = e.VAA01 WHERE e.VAE01 = ?"),
                              {vae01});
    // A merge may have moved the stay to another patient while this one waited.
    if (vaa01 > 0 && row.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
    return {vae01, row.Value(0, 0).toLongLong(), row.Value(0, 1).toInt(), row.Value(0, 2).toInt(),
            row.Value(0, 3).toString()};
}

void RefuseCancelled(ProcedureCall& call, const Stay& stay) {
    if (stay.state == kCancelled)
        call.Raise(QStringLiteral("病人[%1]已经取消入院！").arg(stay.name));
}

AuditEntry StayChange(const Stay& stay, const QVariantMap& before, const QVariantMap& after,
                      const QString& user) {
    return {QStringLiteral("VAE1"),
            QString::number(stay.vae01),
            QStringLiteral("update"),
            before,
            after,
            user,
            QString(),
            {},
            stay.vaa01};
}

// Writes the columns of the stay with their audit row.
void ChangeStay(ProcedureCall& call, const Stay& stay, const QVariantMap& before, const QVariantMap& after,
                const QString& user) {
    QStringList sets;
    QVariantList values;
    for (auto it = after.begin(); it != after.end(); ++it) {
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    values << stay.vae01;
    // The keys are this file's own column names, never the caller's text.
    call.Db().Run(QStringLiteral("UPDATE VAE1 SET %1 WHERE VAE01 = ?").arg(sets.join(QStringLiteral(", "))),
                  values);
    WriteAudit(call.Db(), StayChange(stay, before, after, user));
}

// What each action of QNPatient_VAE1_Status asks of the stay and makes of it.
struct Action {
    int type;
    bool accept;  // a booking accepted: VAE44 0 becomes 1
    int fromKind; // the kind the stay must have (-1: a booking of any kind)
    int toKind;
};
const Action kActions[] = {
    {1, true, -1, 0},
    {2, true, -1, 1},
    {3, true, -1, 2}, // accept as inpatient, outpatient or
                      // inpatient observation
    {4, false, 2, 0},
    {5, false, 1, 0}, // observation to inpatient
    {6, false, 0, 1},
    {7, false, 0, 2}, // inpatient back to observation
};

// QNPatient_VAE1_Status :VAA01, :VAE01, :AType — accepts a booking (1-3) or converts a stay
// between inpatient and observation (4-7).
void StayStatus(ProcedureCall& call) {
    const int type = int(call.ArgInt(2));
    const Action* action = nullptr;
    for (const Action& a : kActions)
        if (a.type == type)
            action = &a;
    if (!action)
        call.Raise(QStringLiteral("操作类型[%1]无效.").arg(type));
    const Stay stay = LockStay(call, call.ArgInt(1), call.ArgInt(0));
    RefuseCancelled(call, stay);
    QVariantMap before{{QStringLiteral("VAE04"), stay.kind}};
    QVariantMap after{{QStringLiteral("VAE04"), action->toKind}};
    if (action->accept) {
        if (stay.state != kBooked)
            call.Raise(QStringLiteral("病人[%1]不是预约病人，不能接受！").arg(stay.name));
        before.insert(QStringLiteral("VAE44"), stay.state);
        after.insert(QStringLiteral("VAE44"), kRegistered);
    } else {
        if (stay.state == kBooked)
            call.Raise(QStringLiteral("病人[%1]是预约病人，请先接受！").arg(stay.name));
        if (stay.state >= kDischarged)
            call.Raise(QStringLiteral("病人[%1]已经出院，不能转换！").arg(stay.name));
        if (stay.kind != action->fromKind)
            call.Raise(QStringLiteral("病人[%1]的登记类型已经改变，不能转换！").arg(stay.name));
    }
    ChangeStay(call, stay, before, after, QString());
}

// QNPatient_VAE1_Sattus :VAE01, :Status, :EmpId, :EmpName — leave (6, from 4) and its return
// (4, from 6).
void StayLeave(ProcedureCall& call) {
    const int status = int(call.ArgInt(1));
    if (status != kLeft && status != kDischarged)
        call.Raise(QStringLiteral("病人状态[%1]无效.").arg(status));
    const Stay stay = LockStay(call, call.ArgInt(0));
    RefuseCancelled(call, stay);
    const int from = status == kLeft ? kDischarged : kLeft;
    if (stay.state != from)
        call.Raise(status == kLeft ? QStringLiteral("病人[%1]不是出院状态，不能离院！").arg(stay.name)
                                   : QStringLiteral("病人[%1]不是离院状态，不能取消离院！").arg(stay.name));
    ChangeStay(call, stay, {{QStringLiteral("VAE44"), stay.state}}, {{QStringLiteral("VAE44"), status}},
               call.ArgText(3).left(20));
}

// QNPatient_VAE1_Cancel :VAA01, :VAE01, :EmpID — a registration or booking the ward has not taken
// in, with no fees, no deposit and no payment under way, is cancelled (VAE44 5). The stay stays
// on record; its admission certificate may be used again.
void StayCancel(ProcedureCall& call) {
    Connection& db = call.Db();
    const Stay stay = LockStay(call, call.ArgInt(1), call.ArgInt(0));
    RefuseCancelled(call, stay);
    if (stay.state > kRegistered)
        call.Raise(QStringLiteral("此病人已经办理入科手续，不能再取消入院！"));
    db.Run(QStringLiteral("UPDATE VBM1 SET VBM04 = VBM04 WHERE VAE01 = ?"), {stay.vae01});
    const RowSet account =
        db.Run(QStringLiteral("SELECT VBM04, VBM05 FROM VBM1 WHERE VAE01 = ?"), {stay.vae01});
    const auto figure = [&](int column) {
        return account.IsEmpty() ? qn::Money() : account.Value(0, column).value<qn::Money>();
    };
    if (figure(1) > qn::Money())
        call.Raise(QStringLiteral("病人[%1]还有费用未结，不能取消入院！").arg(stay.name));
    if (figure(0) > qn::Money())
        call.Raise(QStringLiteral("病人[%1]还有押金未退，不能取消入院！").arg(stay.name));
    // A payment at a terminal or gateway not booked yet would land on a cancelled stay.
    if (!db.Run(QStringLiteral("SELECT 1 FROM FAF1 WHERE VAA07 = ? AND FAF07 IN (0, 1)"), {stay.vae01})
             .IsEmpty())
        call.Raise(QStringLiteral("病人[%1]还有未完成的交款，不能取消入院！").arg(stay.name));
    const RowSet user = db.Run(QStringLiteral("SELECT BCE03 FROM BCE1 WHERE BCE01 = ?"), {call.ArgInt(2)});
    ChangeStay(call, stay, {{QStringLiteral("VAE44"), stay.state}}, {{QStringLiteral("VAE44"), kCancelled}},
               user.IsEmpty() ? QString() : user.Value(0, 0).toString());
    const RowSet used =
        db.Run(QStringLiteral("SELECT VAC01 FROM VAC1_Certificate WHERE VAE01 = ?"), {stay.vae01});
    for (int i = 0; i < used.RowCount(); ++i) {
        db.Run(QStringLiteral("UPDATE VAC1_Certificate SET VAE01 = NULL WHERE VAC01 = ?"),
               {used.Value(i, 0)});
        WriteAudit(db, {QStringLiteral("VAC1_Certificate"),
                        used.Value(i, 0).toString(),
                        QStringLiteral("update"),
                        {{QStringLiteral("VAE01"), stay.vae01}},
                        {{QStringLiteral("VAE01"), QVariant()}},
                        QString(),
                        QString(),
                        {},
                        stay.vaa01});
    }
}

// QNPatient_VAE1_OverDue :VAE01, :Memo, :EmpId, :EmpName — marks the stay overdue.
void StayOverdue(ProcedureCall& call) {
    const Stay stay = LockStay(call, call.ArgInt(0));
    RefuseCancelled(call, stay);
    const RowSet before =
        call.Db().Run(QStringLiteral("SELECT OverDue, OverDueMemo FROM VAE1 WHERE VAE01 = ?"), {stay.vae01});
    const QString by = call.ArgText(3).left(20);
    ChangeStay(call, stay,
               {{QStringLiteral("OverDue"), before.Value(0, 0)},
                {QStringLiteral("OverDueMemo"), before.Value(0, 1)}},
               {{QStringLiteral("OverDue"), 1},
                {QStringLiteral("OverDueMemo"), call.ArgText(1).left(255)},
                {QStringLiteral("OverDueAt"), QDateTime::currentDateTime()},
                {QStringLiteral("OverDueBy"), by}},
               by);
}

// QNPatient_VAA04_Init :Value, :EmpID, :EmpName — the next inpatient number drawn is Value (under
// every prefix in use, and without one). A number some patient holds already is skipped when it
// comes up, so starting low never gives a number twice.
void InpatientNumberInit(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 value = call.ArgInt(0);
    if (value < 1)
        call.Raise(QStringLiteral("初始化值输入错误，请重新输入！"));
    const QString table = QStringLiteral("VAA1");
    const QString bare = QStringLiteral("VAA04:");
    db.Run(QStringLiteral("INSERT INTO Core_Numbers(ObjectName, ColName, Value) VALUES(?, ?, 0) "
                          "ON CONFLICT (ObjectName, ColName) DO NOTHING"),
           {table, bare});
    const RowSet counters = db.Run(
        QStringLiteral("SELECT ColName, Value FROM Core_Numbers WHERE ObjectName = ? AND ColName LIKE ?"),
        {table, QStringLiteral("VAA04:%")});
    QList<AuditEntry> audit;
    for (int i = 0; i < counters.RowCount(); ++i) {
        const QString counter = counters.Value(i, 0).toString();
        db.Run(QStringLiteral("UPDATE Core_Numbers SET Value = ? WHERE ObjectName = ? AND ColName = ?"),
               {value - 1, table, counter});
        audit.append({QStringLiteral("Core_Numbers"),
                      counter,
                      QStringLiteral("update"),
                      {{QStringLiteral("Value"), counters.Value(i, 1)}},
                      {{QStringLiteral("Value"), value - 1}},
                      call.ArgText(2).left(20),
                      QString(),
                      {},
                      0});
    }
    WriteAudits(db, audit);
}

} // namespace

void RegisterStayStatusProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("QNPatient_VAE1_Status"),
                          {{QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("AType"), FieldType::Integer}},
                          StayStatus);
    registry.AddProcedure(QStringLiteral("QNPatient_VAE1_Sattus"),
                          {{QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("Status"), FieldType::Integer},
                           {QStringLiteral("EmpId"), FieldType::Integer},
                           {QStringLiteral("EmpName"), FieldType::Text}},
                          StayLeave);
    registry.AddProcedure(QStringLiteral("QNPatient_VAE1_Cancel"),
                          {{QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("EmpID"), FieldType::Integer}},
                          StayCancel);
    registry.AddProcedure(QStringLiteral("QNPatient_VAE1_OverDue"),
                          {{QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("Memo"), FieldType::Text},
                           {QStringLiteral("EmpId"), FieldType::Integer},
                           {QStringLiteral("EmpName"), FieldType::Text}},
                          StayOverdue);
    registry.AddProcedure(QStringLiteral("QNPatient_VAA04_Init"),
                          {{QStringLiteral("Value"), FieldType::Integer},
                           {QStringLiteral("EmpID"), FieldType::Integer},
                           {QStringLiteral("EmpName"), FieldType::Text}},
                          InpatientNumberInit);
}

} // namespace qndb
