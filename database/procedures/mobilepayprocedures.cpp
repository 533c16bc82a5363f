// The payments and refunds asked of the network payment services (FHP1). Each is written before
// the service is asked; while one of a stay is open (its answer unknown, or answered without a
// matching confirmation) no other payment of that stay is asked, and a payment confirmed and not
// booked is booked before another is taken, so that a patient is never charged twice. A refund of
// a deposit is one order whatever is retried: asking again names the same order, which the service
// gives back once.

#include "database/procedures/mobilepayprocedures.h"

#include "database/engine/procedureregistry.h"
#include "database/procedures/audit.h"
#include "database/procedures/counters.h"

#include <QDateTime>

namespace qndb {

namespace {

constexpr int kSent = 0;
constexpr int kPaid = 1;
constexpr int kBooked = 2;
constexpr int kFailed = 3;
constexpr int kUnconfirmed = 5;

qn::Money MoneyAt(ProcedureCall& call, int index) {
    const QVariant value = call.Arg(index);
    return value.isNull() ? qn::Money() : value.value<qn::Money>();
}

// The stay locked and checked to be the patient's (one order: stay, then its payments).
void LockStay(ProcedureCall& call, qint64 vaa01, qint64 vae01) {
    call.Db().Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet visit = call.Db().Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (visit.IsEmpty() || visit.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
}

// A payment of the stay still open stops a new one: its answer is asked for first, and one paid
// is booked first.
void CheckNothingOpen(ProcedureCall& call, qint64 vae01) {
    const RowSet open =
        call.Db().Run(QStringLiteral("SELECT FHP01, FHP02, FHP07 FROM FHP1 WHERE VAA07 = ? AND "
                                     "FHP03 = 1 AND FHP07 IN (0, 1, 5) ORDER BY FHP01"),
                      {vae01});
    if (open.IsEmpty())
        return;
    const QString order = open.Value(0, 1).toString();
    if (open.Value(0, 2).toInt() == kPaid)
        call.Raise(QStringLiteral("移动支付[%1]已经支付成功尚未入账，请先入账.").arg(order));
    call.Raise(QStringLiteral("移动支付[%1]尚未确认，请先查询支付结果.").arg(order));
}

// The order number asked for, or the same with a suffix when a payment of this second has it.
QString FreeOrderNo(Connection& db, const QString& wanted) {
    QString order = wanted.left(36);
    for (int n = 1; !db.Run(QStringLiteral("SELECT 1 FROM FHP1 WHERE FHP02 = ?"), {order}).IsEmpty(); ++n)
        order = wanted.left(36) + QStringLiteral("-%1").arg(n);
    return order;
}

// QNPatient_NetPay_Begin :FHP01 out, :FHP02 out, :FHP03, :VBL01, :AAO01, :BBP02, :VAA01, :VAA07,
// :FHP05, :FHP02A, :BCE01, :BCE03 — a payment (FHP03 1) or the refund of the deposit VBL01
// (FHP03 2) written before the service is asked: its id and the order number to send. A refund of
// a deposit asked before and not finished answers that refund again.
void NetPayBegin(ProcedureCall& call) {
    Connection& db = call.Db();
    const int kind = int(call.ArgInt(2));
    const qint64 deposit = call.ArgInt(3);
    const QString method = call.ArgText(4).trimmed();
    const qint64 vaa01 = call.ArgInt(6);
    const qint64 vae01 = call.ArgInt(7);
    const qn::Money amount = MoneyAt(call, 8);
    if (kind != 1 && kind != 2)
        call.Raise(QStringLiteral("移动支付类型[%1]无效.").arg(kind));
    if (!IsNetPayKind(method))
        call.Raise(QStringLiteral("支付方式类型[%1]不是移动支付.").arg(method));
    if (amount <= qn::Money())
        call.Raise(QStringLiteral("交易金额必须大于0."));
    LockStay(call, vaa01, vae01);
    if (kind == 1) {
        CheckNothingOpen(call, vae01);
    } else {
        const RowSet paid =
            db.Run(QStringLiteral("SELECT VAA07, VBL05 FROM VBL1 WHERE VBL01 = ?"), {deposit});
        if (paid.IsEmpty() || paid.Value(0, 0).toLongLong() != vae01 || paid.Value(0, 1).toInt() != 0)
            call.Raise(QStringLiteral("预交款记录[%1]不存在.").arg(deposit));
        const RowSet earlier =
            db.Run(QStringLiteral("SELECT FHP01, FHP02, FHP07 FROM FHP1 WHERE FHP03 = 2 AND "
                                  "VBL01 = ? AND FHP07 IN (0, 1, 2, 5) ORDER BY FHP01"),
                   {deposit});
        if (!earlier.IsEmpty()) {
            if (earlier.Value(0, 2).toInt() == kBooked)
                call.Raise(QStringLiteral("预交款[%1]已经退款.").arg(deposit));
            call.SetOut(0, earlier.Value(0, 0).toLongLong());
            call.SetOut(1, earlier.Value(0, 1).toString());
            return;
        }
    }
    const qint64 id = DrawIdentifier(db, QStringLiteral("FHP1"), QStringLiteral("FHP01"));
    const QString wanted = call.ArgText(9).trimmed();
    const QString order = FreeOrderNo(db, wanted.isEmpty() ? QStringLiteral("NP%1").arg(id) : wanted);
    const QDateTime now = QDateTime::currentDateTime();
    const QVariantMap written = {{QStringLiteral("FHP02"), order},
                                 {QStringLiteral("FHP03"), kind},
                                 {QStringLiteral("AAO01"), method},
                                 {QStringLiteral("BBP02"), call.ArgText(5).left(32)},
                                 {QStringLiteral("VAA07"), vae01},
                                 {QStringLiteral("VBL01"), kind == 2 ? deposit : 0},
                                 {QStringLiteral("FHP05"), QVariant::fromValue(amount)},
                                 {QStringLiteral("FHP07"), kSent}};
    db.Run(
        QStringLiteral("INSERT INTO FHP1(FHP01, FHP02, FHP03, AAO01, BBP02, VAA01, VAA07, VBL01, FHP05, "
                       "FHP07, BCE01, BCE03, FHP10, FHP11) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, order, kind, method, written["BBP02"], vaa01, vae01, written["VBL01"], written["FHP05"], kSent,
         call.ArgInt(10), call.ArgText(11).left(20), now, now});
    WriteAudit(db, {QStringLiteral("FHP1"),
                    QString::number(id),
                    QStringLiteral("insert"),
                    {},
                    written,
                    call.ArgText(11),
                    QString(),
                    {},
                    vaa01});
    call.SetOut(0, id);
    call.SetOut(1, order);
}

// QNPatient_NetPay_Result :FHP01, :FHP07, :FHP06, :FHP08, :FHP09 — what the service answered:
// paid (1, the amount it confirmed and its transaction number), failed (3), answered without a
// matching confirmation (5, with the reason), or, for a refund saved, booked (2). A payment paid
// is never turned back into failed or doubtful by a later answer; a booked or failed one is closed.
void NetPayResult(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    const int state = int(call.ArgInt(1));
    if (state != kPaid && state != kFailed && state != kUnconfirmed && state != kBooked)
        call.Raise(QStringLiteral("移动支付状态[%1]无效.").arg(state));
    db.Run(QStringLiteral("UPDATE FHP1 SET FHP07 = FHP07 WHERE FHP01 = ?"), {id});
    const RowSet found = db.Run(
        QStringLiteral("SELECT FHP07, FHP06, FHP08, FHP09, BCE03, FHP03, VAA01 FROM FHP1 WHERE FHP01 = ?"),
        {id});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("移动支付[%1]不存在.").arg(id));
    const int current = found.Value(0, 0).toInt();
    if (current == kBooked || current == kFailed)
        call.Raise(QStringLiteral("移动支付[%1]已经处理完毕，不能再改.").arg(id));
    if (current == kPaid && state != kPaid && !(state == kBooked && found.Value(0, 5).toInt() == 2))
        call.Raise(QStringLiteral("移动支付[%1]已经支付成功，不能再改.").arg(id));
    if (state == kBooked && found.Value(0, 5).toInt() != 2)
        call.Raise(QStringLiteral("移动支付[%1]只能随预交款入账.").arg(id));
    const QString number = call.ArgText(3).trimmed().left(64);
    const RowSet after =
        db.Run(QStringLiteral(
                   "UPDATE FHP1 SET FHP07 = ?, FHP06 = ?, FHP08 = COALESCE(?, FHP08), FHP09 = ?, FHP11 = ? "
                   "WHERE FHP01 = ? RETURNING FHP07, FHP06, FHP08, FHP09"),
               {state, QVariant::fromValue(state == kFailed ? qn::Money() : MoneyAt(call, 2)),
                number.isEmpty() ? QVariant() : QVariant(number), call.ArgText(4).left(255),
                QDateTime::currentDateTime(), id});
    AuditEntry entry{QStringLiteral("FHP1"),
                     QString::number(id),
                     QStringLiteral("update"),
                     {},
                     {},
                     found.Value(0, 4).toString(),
                     QString(),
                     {},
                     found.Value(0, 6).toLongLong()};
    const QStringList names = {QStringLiteral("FHP07"), QStringLiteral("FHP06"), QStringLiteral("FHP08"),
                               QStringLiteral("FHP09")};
    for (int i = 0; i < names.size(); ++i) {
        entry.before.insert(names[i], found.Value(0, i));
        entry.after.insert(names[i], after.Value(0, i));
    }
    WriteAudit(db, entry);
}

} // namespace

bool IsNetPayKind(const QString& kind) {
    static const QStringList kinds = {QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"),
                                      QStringLiteral("12"), QStringLiteral("13")};
    return kinds.contains(kind);
}

void BookNetPayment(ProcedureCall& call, const QString& vbl11, qint64 vae01, const qn::Money& amount,
                    qint64 vbl01) {
    Connection& db = call.Db();
    const QString number = vbl11.trimmed();
    if (number.isEmpty())
        call.Raise(QStringLiteral("移动支付没有交易号，不能入账."));
    const RowSet booked = db.Run(
        QStringLiteral("UPDATE FHP1 SET FHP07 = ?, VBL01 = ?, FHP11 = ? WHERE FHP03 = 1 AND FHP07 = ? AND "
                       "VAA07 = ? AND FHP08 = ? AND FHP06 = ? RETURNING FHP01, VAA01, FHP07"),
        {kBooked, vbl01, QDateTime::currentDateTime(), kPaid, vae01, number, QVariant::fromValue(amount)});
    if (!booked.IsEmpty()) {
        WriteAudit(db, {QStringLiteral("FHP1"),
                        booked.Value(0, 0).toString(),
                        QStringLiteral("update"),
                        {{QStringLiteral("FHP07"), kPaid}, {QStringLiteral("VBL01"), 0}},
                        {{QStringLiteral("FHP07"), kBooked}, {QStringLiteral("VBL01"), vbl01}},
                        QString(),
                        QString(),
                        {},
                        booked.Value(0, 1).toLongLong()});
        return;
    }
    const RowSet found =
        db.Run(QStringLiteral("SELECT FHP07, FHP06 FROM FHP1 WHERE FHP03 = 1 AND VAA07 = ? AND "
                              "FHP08 = ? ORDER BY FHP01 DESC"),
               {vae01, number});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("支付平台没有确认交易[%1]，不能入账.").arg(number));
    if (found.Value(0, 0).toInt() == kBooked)
        call.Raise(QStringLiteral("移动支付[%1]已经入账，不能重复收取.").arg(number));
    if (found.Value(0, 0).toInt() != kPaid)
        call.Raise(QStringLiteral("支付平台没有确认交易[%1]，不能入账.").arg(number));
    call.Raise(QStringLiteral("预交金额[%1]与支付平台确认金额[%2]不符.")
                   .arg(amount.ToFixed(2), found.Value(0, 1).value<qn::Money>().ToFixed(2)));
}

void RegisterMobilePayProcedures(ProcedureRegistry& registry) {
    const auto in = [](const char* name, FieldType type) {
        return ProcParam{QString::fromLatin1(name), type};
    };
    const auto out = [](const char* name, FieldType type) {
        return ProcParam{QString::fromLatin1(name), type, true};
    };
    registry.AddProcedure(
        QStringLiteral("QNPatient_NetPay_Begin"),
        {out("FHP01", FieldType::Integer), out("FHP02", FieldType::Text), in("FHP03", FieldType::Integer),
         in("VBL01", FieldType::Integer), in("AAO01", FieldType::Text), in("BBP02", FieldType::Text),
         in("VAA01", FieldType::Integer), in("VAA07", FieldType::Integer), in("FHP05", FieldType::Money),
         in("FHP02A", FieldType::Text), in("BCE01", FieldType::Integer), in("BCE03", FieldType::Text)},
        NetPayBegin);
    registry.AddProcedure(QStringLiteral("QNPatient_NetPay_Result"),
                          {in("FHP01", FieldType::Integer), in("FHP07", FieldType::Integer),
                           in("FHP06", FieldType::Money), in("FHP08", FieldType::Text),
                           in("FHP09", FieldType::Text)},
                          NetPayResult);
}

} // namespace qndb
