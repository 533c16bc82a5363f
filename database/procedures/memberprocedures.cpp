// Member accounts (VBU1), their cards (VCB1), their movements (VBV1) and the spends the member
// card service makes (VBT1). A balance moves only with a movement row, by one conditional update
// on the locked account row, so it never goes below zero and its movements always add up to it.
// A spend is recorded, and its money held on the account, before the card service is asked: the
// service's answer marks it charged, a refusal gives the money back, and the deposit that pays
// with it books it once. Saves lock the stay before any account, and accounts in the order of
// their ids.

#include "database/procedures/memberprocedures.h"

#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>

#include <map>

namespace qndb {

namespace {

// Spend states.
constexpr int kSent = 0;    // recorded and the money held; the card service asked
constexpr int kCharged = 1; // the card service confirmed it
constexpr int kBooked = 2;  // the deposit is written
constexpr int kFailed = 3;  // the card service made nothing; the money is back on the account

// Movement kinds.
constexpr int kPrepaid = 1;    // paid onto the account when its card was recorded
constexpr int kHeld = 2;       // a spend of the card service
constexpr int kGivenBack = 3;  // a spend the card service did not make
constexpr int kForAnother = 4; // a deposit of another patient
constexpr int kRefunded = 5;   // a deposit the accounts paid, refunded to them

const qn::Money kMostPrepaid = qn::Money::FromInteger(1000000);

qn::Money MoneyArg(ProcedureCall& call, int index) {
    const QVariant value = call.Arg(index);
    return value.isNull() ? qn::Money() : value.value<qn::Money>();
}

// The account locked and read again: its holder, state and balance.
RowSet LockMemberAccount(ProcedureCall& call, qint64 vbu01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VBU1 SET VBU07 = VBU07 WHERE VBU01 = ?"), {vbu01});
    const RowSet found =
        db.Run(QStringLiteral("SELECT VAA01, VBU07, VBU14 FROM VBU1 WHERE VBU01 = ?"), {vbu01});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("会员账户[%1]不存在.").arg(vbu01));
    if (found.Value(0, 1).toInt() != 0)
        call.Raise(QStringLiteral("会员账户[%1]已经停用.").arg(vbu01));
    return found;
}

// The refusal of a spend larger than the balance, said before anything moves.
void CheckBalance(ProcedureCall& call, qint64 vbu01, const qn::Money& balance, const qn::Money& amount) {
    if (balance < amount)
        call.Raise(QStringLiteral("会员账户[%1]余额[%2]不足，不能支付[%3].")
                       .arg(vbu01)
                       .arg(balance.ToFixed(2), amount.ToFixed(2)));
}

struct Movement {
    qint64 vbu01 = 0;
    int kind = 0;
    qn::Money change; // negative: taken from the account
    qint64 vbt01 = 0;
    qint64 vbl01 = 0;
    qint64 vaa01 = 0;
    qint64 vae01 = 0;
};

// Moves the balance of the locked account and writes the movement and the audit; the update keeps
// the balance at zero or above whatever was checked before.
void Move(ProcedureCall& call, const Movement& m, const QString& user) {
    Connection& db = call.Db();
    const RowSet after = db.Run(QStringLiteral("UPDATE VBU1 SET VBU14 = VBU14 + ? WHERE VBU01 = ? AND "
                                               "VBU14 + ? >= 0 RETURNING VBU14"),
                                {QVariant::fromValue(m.change), m.vbu01, QVariant::fromValue(m.change)});
    if (after.IsEmpty())
        call.Raise(
            QStringLiteral("会员账户[%1]余额不足，不能支付[%2].").arg(m.vbu01).arg((-m.change).ToFixed(2)));
    const qn::Money balance = after.Value(0, 0).value<qn::Money>();
    const qint64 id = DrawIdentifier(db, QStringLiteral("VBV1"), QStringLiteral("VBV01"));
    db.Run(QStringLiteral("INSERT INTO VBV1(VBV01, VBU01, VBV03, VBV04, VBV05, VBT01, VBL01, VAA01, VAA07, "
                          "BCE03, VBV10) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {id, m.vbu01, m.kind, QVariant::fromValue(m.change), QVariant::fromValue(balance), m.vbt01,
            m.vbl01, m.vaa01, m.vae01, user.left(20), QDateTime::currentDateTime()});
    const RowSet holder = db.Run(QStringLiteral("SELECT VAA01 FROM VBU1 WHERE VBU01 = ?"), {m.vbu01});
    WriteAudits(db, {{QStringLiteral("VBU1"),
                      QString::number(m.vbu01),
                      QStringLiteral("update"),
                      {{QStringLiteral("VBU14"), QVariant::fromValue(balance - m.change)}},
                      {{QStringLiteral("VBU14"), QVariant::fromValue(balance)}},
                      user,
                      QString(),
                      {},
                      holder.Value(0, 0).toLongLong()},
                     {QStringLiteral("VBV1"),
                      QString::number(id),
                      QStringLiteral("insert"),
                      {},
                      {{QStringLiteral("VBU01"), m.vbu01},
                       {QStringLiteral("VBV03"), m.kind},
                       {QStringLiteral("VBV04"), QVariant::fromValue(m.change)},
                       {QStringLiteral("VBT01"), m.vbt01},
                       {QStringLiteral("VBL01"), m.vbl01}},
                      user,
                      QString(),
                      {},
                      holder.Value(0, 0).toLongLong()}});
}

// The stay locked and read again (patient, stay, account: the order of every save).
void LockStay(ProcedureCall& call, qint64 vaa01, qint64 vae01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet visit = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (visit.IsEmpty() || visit.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
}

void AuditSpend(Connection& db, qint64 vbt01, const QVariantMap& before, const QVariantMap& after,
                const QString& user, qint64 vaa01) {
    WriteAudit(db, {QStringLiteral("VBT1"),
                    QString::number(vbt01),
                    before.isEmpty() ? QStringLiteral("insert") : QStringLiteral("update"),
                    before,
                    after,
                    user,
                    QString(),
                    {},
                    vaa01});
}

// QNPatient_Member_Begin :VBT01 out, :VBU01, :VAA01, :VAA07, :VBT05, :BCE01, :BCE03 — records a
// spend of the patient's own member account for a deposit of his stay before the card service is
// asked, and holds its money on the account. Refused, with nothing held, when the balance is too
// small, the account is not his or stopped, or the stay has a spend not booked yet.
void MemberBegin(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vbu01 = call.ArgInt(1);
    const qint64 vaa01 = call.ArgInt(2);
    const qint64 vae01 = call.ArgInt(3);
    const qn::Money amount = MoneyArg(call, 4);
    const QString user = call.ArgText(6);
    if (amount <= qn::Money())
        call.Raise(QStringLiteral("会员卡支付金额必须大于0."));
    LockStay(call, vaa01, vae01);
    const RowSet open = db.Run(
        QStringLiteral("SELECT VBT01 FROM VBT1 WHERE VAA07 = ? AND VBT07 IN (0, 1) ORDER BY VBT01"), {vae01});
    if (!open.IsEmpty())
        call.Raise(
            QStringLiteral("本次住院有未入账的会员卡消费[%1]，请先处理.").arg(open.Value(0, 0).toLongLong()));
    const RowSet account = LockMemberAccount(call, vbu01);
    if (account.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("会员账户[%1]不属于病人[%2].").arg(vbu01).arg(vaa01));
    CheckBalance(call, vbu01, account.Value(0, 2).value<qn::Money>(), amount);
    const qint64 id = DrawIdentifier(db, QStringLiteral("VBT1"), QStringLiteral("VBT01"));
    const QDateTime now = QDateTime::currentDateTime();
    db.Run(QStringLiteral("INSERT INTO VBT1(VBT01, VBU01, VAA01, VAA07, VBT05, VBT07, BCE01, BCE03, VBT10, "
                          "VBT11) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {id, vbu01, vaa01, vae01, QVariant::fromValue(amount), kSent, call.ArgInt(5), user.left(20), now,
            now});
    Move(call, {vbu01, kHeld, -amount, id, 0, vaa01, vae01}, user);
    AuditSpend(db, id, {},
               {{QStringLiteral("VBU01"), vbu01},
                {QStringLiteral("VAA07"), vae01},
                {QStringLiteral("VBT05"), QVariant::fromValue(amount)},
                {QStringLiteral("VBT07"), kSent}},
               user, vaa01);
    call.SetOut(0, id);
}

// QNPatient_Member_Result :VBT01, :VBT07, :VBT06, :VBT08, :VBT09 — what the card service answered:
// charged (1, the amount it confirmed, its own number) or made nothing (3, the reason), which
// gives the held money back. A spend booked or given back does not change; a charged one is never
// given back here.
void MemberResult(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    const int state = int(call.ArgInt(1));
    if (state != kCharged && state != kFailed)
        call.Raise(QStringLiteral("会员卡消费状态[%1]无效.").arg(state));
    const RowSet seen = db.Run(QStringLiteral("SELECT VAA01, VAA07 FROM VBT1 WHERE VBT01 = ?"), {id});
    if (seen.IsEmpty())
        call.Raise(QStringLiteral("会员卡消费[%1]不存在.").arg(id));
    const qint64 vaa01 = seen.Value(0, 0).toLongLong();
    const qint64 vae01 = seen.Value(0, 1).toLongLong();
    LockStay(call, vaa01, vae01);
    db.Run(QStringLiteral("UPDATE VBT1 SET VBT07 = VBT07 WHERE VBT01 = ?"), {id});
    const RowSet found =
        db.Run(QStringLiteral("SELECT VBT07, VBT05, VBU01, BCE03 FROM VBT1 WHERE VBT01 = ?"), {id});
    const int current = found.Value(0, 0).toInt();
    const qn::Money amount = found.Value(0, 1).value<qn::Money>();
    const QString user = found.Value(0, 3).toString();
    if (current == kBooked || current == kFailed)
        call.Raise(QStringLiteral("会员卡消费[%1]已经处理完毕，不能再改.").arg(id));
    if (current == kCharged && state == kFailed)
        call.Raise(QStringLiteral("会员卡消费[%1]已经扣款，不能作废.").arg(id));
    const qn::Money confirmed = MoneyArg(call, 2);
    if (state == kCharged && confirmed != amount)
        call.Raise(QStringLiteral("会员卡确认金额[%1]与扣款金额[%2]不符.")
                       .arg(confirmed.ToFixed(2), amount.ToFixed(2)));
    db.Run(QStringLiteral("UPDATE VBT1 SET VBT07 = ?, VBT06 = ?, VBT08 = COALESCE(?, VBT08), VBT09 = ?, "
                          "VBT11 = ? WHERE VBT01 = ?"),
           {state, QVariant::fromValue(state == kCharged ? amount : qn::Money()),
            call.ArgText(3).isEmpty() ? QVariant() : QVariant(call.ArgText(3).left(64)),
            call.ArgText(4).left(255), QDateTime::currentDateTime(), id});
    if (state == kFailed)
        Move(call, {found.Value(0, 2).toLongLong(), kGivenBack, amount, id, 0, vaa01, vae01}, user);
    AuditSpend(db, id, {{QStringLiteral("VBT07"), current}},
               {{QStringLiteral("VBT07"), state}, {QStringLiteral("VBT08"), call.ArgText(3)}}, user, vaa01);
}

} // namespace

void RecordMemberCard(ProcedureCall& call, qint64 vaa01, const QString& card, const qn::Money& prepaid,
                      const QString& user) {
    Connection& db = call.Db();
    if (prepaid < qn::Money() || prepaid > kMostPrepaid)
        call.Raise(QStringLiteral("预存金额必须在0到1000000之间."));
    const QString number = card.trimmed();
    if (number.isEmpty()) {
        if (prepaid > qn::Money())
            call.Raise(QStringLiteral("没有VIP卡号，不能预存."));
        return;
    }
    if (number.size() > 64)
        call.Raise(QStringLiteral("VIP卡号超过64个字符."));
    const RowSet known = db.Run(QStringLiteral("SELECT VAA01 FROM VCB1 WHERE VCB04 = ?"), {number});
    if (!known.IsEmpty()) {
        if (known.Value(0, 0).toLongLong() != vaa01)
            call.Raise(QStringLiteral("此VIP卡号已经存在，请检查！"));
        return; // recorded before: its prepaid amount was paid then
    }
    const QDateTime now = QDateTime::currentDateTime();
    RowSet account = db.Run(QStringLiteral("SELECT VBU01 FROM VBU1 WHERE VAA01 = ?"), {vaa01});
    qint64 vbu01 = 0;
    if (account.IsEmpty()) {
        vbu01 = DrawIdentifier(db, QStringLiteral("VBU1"), QStringLiteral("VBU01"));
        db.Run(QStringLiteral("INSERT INTO VBU1(VBU01, VAA01, VBU07, VBU14, VBU10) VALUES(?, ?, 0, 0, ?)"),
               {vbu01, vaa01, now});
        WriteAudit(db, {QStringLiteral("VBU1"),
                        QString::number(vbu01),
                        QStringLiteral("insert"),
                        {},
                        {{QStringLiteral("VAA01"), vaa01},
                         {QStringLiteral("VBU14"), QVariant::fromValue(qn::Money())}},
                        user,
                        QString(),
                        {},
                        vaa01});
    } else {
        vbu01 = account.Value(0, 0).toLongLong();
    }
    const qint64 vcb01 = DrawIdentifier(db, QStringLiteral("VCB1"), QStringLiteral("VCB01"));
    db.Run(
        QStringLiteral("INSERT INTO VCB1(VCB01, VCB04, VBU01, VAA01, VBM04, VCB10) VALUES(?, ?, ?, ?, ?, ?)"),
        {vcb01, number, vbu01, vaa01, QVariant::fromValue(prepaid), now});
    WriteAudit(db, {QStringLiteral("VCB1"),
                    QString::number(vcb01),
                    QStringLiteral("insert"),
                    {},
                    {{QStringLiteral("VCB04"), number},
                     {QStringLiteral("VBU01"), vbu01},
                     {QStringLiteral("VBM04"), QVariant::fromValue(prepaid)}},
                    user,
                    QString(),
                    {},
                    vaa01});
    if (prepaid > qn::Money()) {
        LockMemberAccount(call, vbu01);
        Move(call, {vbu01, kPrepaid, prepaid, 0, 0, vaa01, 0}, user);
    }
}

void BookMemberSpend(ProcedureCall& call, qint64 vbt01, qint64 vae01, const qn::Money& amount, qint64 vbl01,
                     const QString& user) {
    Connection& db = call.Db();
    // One statement: of two bookings of the same spend only one finds it charged.
    const RowSet booked = db.Run(
        QStringLiteral("UPDATE VBT1 SET VBT07 = ?, VBL01 = ?, VBT11 = ? WHERE VBT01 = ? AND VBT07 = ? "
                       "AND VAA07 = ? AND VBT05 = ? RETURNING VAA01"),
        {kBooked, vbl01, QDateTime::currentDateTime(), vbt01, kCharged, vae01, QVariant::fromValue(amount)});
    if (!booked.IsEmpty()) {
        db.Run(QStringLiteral("UPDATE VBV1 SET VBL01 = ? WHERE VBT01 = ? AND VBV03 = ?"),
               {vbl01, vbt01, kHeld});
        AuditSpend(db, vbt01, {{QStringLiteral("VBT07"), kCharged}},
                   {{QStringLiteral("VBT07"), kBooked}, {QStringLiteral("VBL01"), vbl01}}, user,
                   booked.Value(0, 0).toLongLong());
        return;
    }
    const RowSet found =
        db.Run(QStringLiteral("SELECT VBT07, VAA07, VBT05 FROM VBT1 WHERE VBT01 = ?"), {vbt01});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("会员卡消费[%1]不存在.").arg(vbt01));
    const int state = found.Value(0, 0).toInt();
    if (state == kBooked)
        call.Raise(QStringLiteral("会员卡消费[%1]已经入账，不能重复收取.").arg(vbt01));
    if (state != kCharged)
        call.Raise(QStringLiteral("会员卡消费[%1]没有扣款成功，不能入账.").arg(vbt01));
    if (found.Value(0, 1).toLongLong() != vae01)
        call.Raise(QStringLiteral("会员卡消费[%1]不属于本次住院.").arg(vbt01));
    call.Raise(QStringLiteral("预交金额[%1]与会员卡扣款金额[%2]不符.")
                   .arg(amount.ToFixed(2), found.Value(0, 2).value<qn::Money>().ToFixed(2)));
}

void SpendForAnother(ProcedureCall& call, const QString& memberXml, qint64 vaa01, qint64 vae01,
                     const qn::Money& amount, qint64 vbl01, const QString& user) {
    // Accounts by id: locked in that order, so two deposits taking from the same accounts wait
    // for each other instead of locking each other out.
    std::map<qint64, qn::Money> shares;
    qn::Money total;
    for (const XmlRow& row : RecordXml::Parse(memberXml).Rows(QStringLiteral("VCA"))) {
        const qint64 vbu01 = row.value(QStringLiteral("VBU01")).trimmed().toLongLong();
        const std::optional<qn::Money> money = qn::Money::Parse(row.value(QStringLiteral("Money")).trimmed());
        if (vbu01 <= 0)
            call.Raise(QStringLiteral("代付会员账户不能为空."));
        if (!money || *money <= qn::Money())
            call.Raise(QStringLiteral("会员账户[%1]的代付金额必须大于0.").arg(vbu01));
        shares[vbu01] = shares[vbu01] + *money;
        total = total + *money;
    }
    if (shares.empty())
        call.Raise(QStringLiteral("没有代付的会员账户."));
    if (total != amount)
        call.Raise(
            QStringLiteral("代付金额合计[%1]与预交金额[%2]不符.").arg(total.ToFixed(2), amount.ToFixed(2)));
    // Every balance checked before any moves: a refusal takes nothing from anyone.
    for (const auto& [vbu01, money] : shares)
        CheckBalance(call, vbu01, LockMemberAccount(call, vbu01).Value(0, 2).value<qn::Money>(), money);
    for (const auto& [vbu01, money] : shares)
        Move(call, {vbu01, kForAnother, -money, 0, vbl01, vaa01, vae01}, user);
}

void ReturnMemberPayments(ProcedureCall& call, qint64 original, qint64 refund, qint64 vaa01, qint64 vae01,
                          const QString& user) {
    Connection& db = call.Db();
    // What each account paid for the deposit, added up here (a sum's type is the engine's own);
    // accounts in id order, as every save locks them.
    const RowSet moves =
        db.Run(QStringLiteral("SELECT VBU01, VBV04 FROM VBV1 WHERE VBL01 = ? AND VBV03 IN (?, ?) "
                              "ORDER BY VBU01"),
               {original, kHeld, kForAnother});
    if (moves.IsEmpty())
        call.Raise(QStringLiteral("预交款[%1]不是会员账户支付的，不能退回会员账户.").arg(original));
    std::map<qint64, qn::Money> paid;
    for (int i = 0; i < moves.RowCount(); ++i)
        paid[moves.Value(i, 0).toLongLong()] =
            paid[moves.Value(i, 0).toLongLong()] + moves.Value(i, 1).value<qn::Money>();
    for (const auto& [vbu01, money] : paid) {
        LockMemberAccount(call, vbu01);
        Move(call, {vbu01, kRefunded, -money, 0, refund, vaa01, vae01}, user);
    }
}

void RegisterMemberProcedures(ProcedureRegistry& registry) {
    const auto in = [](const char* name, FieldType type) {
        return ProcParam{QString::fromLatin1(name), type};
    };
    registry.AddProcedure(QStringLiteral("QNPatient_Member_Begin"),
                          {ProcParam{QStringLiteral("VBT01"), FieldType::Integer, true},
                           in("VBU01", FieldType::Integer), in("VAA01", FieldType::Integer),
                           in("VAA07", FieldType::Integer), in("VBT05", FieldType::Money),
                           in("BCE01", FieldType::Integer), in("BCE03", FieldType::Text)},
                          MemberBegin);
    registry.AddProcedure(QStringLiteral("QNPatient_Member_Result"),
                          {in("VBT01", FieldType::Integer), in("VBT07", FieldType::Integer),
                           in("VBT06", FieldType::Money), in("VBT08", FieldType::Text),
                           in("VBT09", FieldType::Text)},
                          MemberResult);
}

} // namespace qndb
