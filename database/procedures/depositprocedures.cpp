// Deposits (VBL1) and the terminal transactions behind them (FAF1). A collection is booked once:
// the terminal transaction a deposit names moves from charged to booked in the same transaction
// as the deposit is written, and a second booking of it finds it booked and is refused. A refund
// at the terminal is recorded before the terminal is asked, keyed by the charge it gives back, and
// every rule of the refund is checked then; while it is open no other refund of that deposit is
// taken. The visit's account figures (VBM1) move with every deposit. Every save that moves a
// stay's money locks the stay's account row first, then the deposit or the charge, so that saves
// of one stay wait for each other in one order.

#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/procedures/memberprocedures.h"
#include "database/procedures/mobilepayprocedures.h"
#include "database/procedures/recordfields.h"

#include <QDateTime>

namespace qndb {

namespace {

// Terminal transaction states.
constexpr int kSent = 0;    // recorded, the terminal asked; its answer not yet known
constexpr int kCharged = 1; // the terminal took the money
constexpr int kBooked = 2;  // the deposit is written
constexpr int kFailed = 3;  // the terminal refused or nothing was taken
constexpr int kSettled = 4; // charged and given back on the terminal instead of booked

// The account's deposit total before and after a change, for the audit.
AuditEntry AccountChange(qint64 vaa01, qint64 vae01, const qn::Money& after, const qn::Money& change,
                         const QString& user) {
    return {QStringLiteral("VBM1"),
            QString::number(vae01),
            QStringLiteral("update"),
            {{QStringLiteral("VBM04"), QVariant::fromValue(after - change)}},
            {{QStringLiteral("VBM04"), QVariant::fromValue(after)}},
            user,
            QString(),
            {},
            vaa01};
}

QDateTime DateArg(ProcedureCall& call, int index, const char* caption) {
    const QVariant value = call.Arg(index);
    if (value.metaType().id() == QMetaType::QDateTime && value.toDateTime().isValid())
        return value.toDateTime();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QDateTime::currentDateTime();
    const std::optional<QDateTime> when = ParseRecordDate(text);
    if (!when)
        call.Raise(QStringLiteral("%1[%2]不是有效的日期.").arg(QString::fromUtf8(caption), text));
    return *when;
}

qn::Money MoneyArg(ProcedureCall& call, int index) {
    const QVariant value = call.Arg(index);
    return value.isNull() ? qn::Money() : value.value<qn::Money>();
}

// The stay locked and read again: a merge moving it, or its undo, waits for this save or this save
// for it, and the stay's owner is the one after that (one order: patient, stay, account, deposit).
void CheckVisit(ProcedureCall& call, qint64 vaa01, qint64 vae01) {
    call.Db().Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet visit =
        call.Db().Run(QStringLiteral("SELECT VAA01, VAE44 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (visit.IsEmpty())
        call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
    if (visit.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
    // A cancelled admission takes no money (it was cancelled with none).
    if (visit.Value(0, 1).toInt() == 5)
        call.Raise(QStringLiteral("就诊记录[%1]已经取消入院.").arg(vae01));
}

// The kind (AAO01) of a payment method of the deposit desk.
QString MethodKind(ProcedureCall& call, const QString& method) {
    const RowSet found =
        call.Db().Run(QStringLiteral("SELECT AAO01 FROM BBP1 WHERE BBP02 = ? AND BBP07 = 0"), {method});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("支付方式[%1]不存在.").arg(method));
    return found.Value(0, 0).toString();
}

// Locks the stay's account row, making it when the stay has none yet.
void LockAccount(Connection& db, qint64 vae01, qint64 vaa01) {
    db.Run(QStringLiteral("INSERT INTO VBM1(VAE01, VAA01) VALUES(?, ?) "
                          "ON CONFLICT (VAE01) DO UPDATE SET VBM04 = VBM1.VBM04"),
           {vae01, vaa01});
}

// The terminal refunds of the stay's booked deposits asked or made and not booked yet, but the
// one named: money the account has promised already.
qn::Money Reserved(Connection& db, qint64 vae01, qint64 except) {
    const RowSet open = db.Run(
        QStringLiteral("SELECT COALESCE(SUM(r.FAF05), 0) AS FAF05 FROM FAF1 r WHERE r.VAA07 = ? AND "
                       "r.FAF03 = 2 AND r.FAF07 IN (0, 1) AND r.FAF01 <> ? AND EXISTS (SELECT 1 FROM FAF1 c "
                       "WHERE c.FAF01 = r.FAF01A AND c.FAF07 = 2)"),
        {vae01, except});
    return open.Value(0, 0).value<qn::Money>();
}

// A deposit locked and read again: what the refund rules look at.
RowSet LockDeposit(ProcedureCall& call, qint64 vbl01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VBL1 SET VBL01A = VBL01A WHERE VBL01 = ?"), {vbl01});
    const RowSet found = db.Run(QStringLiteral("SELECT VAA01, VAA07, VBL05, VAK01, VBL13, VBL14, VBL15, "
                                               "BCK01, BCE01, FAF01 FROM VBL1 WHERE VBL01 = ?"),
                                {vbl01});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("预交款记录[%1]不存在.").arg(vbl01));
    return found;
}

bool RefundsOwnOnly(Connection& db, qint64 empId);

// The rules of a refund of the deposit, on its locked row and the stay's locked account: a
// collection, not settled, not refunded, the employee's to refund, and no more than the account
// holds beside the terminal refunds promised already (but `except`).
void CheckRefundable(ProcedureCall& call, qint64 vbl01, const RowSet& deposit, qint64 empId, qint64 except) {
    Connection& db = call.Db();
    if (deposit.Value(0, "VBL05").toInt() != 0)
        call.Raise(QStringLiteral("退款记录不能再退款."));
    if (deposit.Value(0, "VAK01").toLongLong() > 0)
        call.Raise(QStringLiteral("当前选择的预交款已经结账，不允许退费。"));
    if (deposit.Value(0, "BCE01").toLongLong() != empId && RefundsOwnOnly(db, empId))
        call.Raise(QStringLiteral("当前操作员没有权限退其他操作员收取的预交款。"));
    if (!db.Run(QStringLiteral("SELECT 1 FROM VBL1 WHERE VBL01A = ? AND VBL05 = 1"), {vbl01}).IsEmpty())
        call.Raise(QStringLiteral("预交款[%1]已经退款.").arg(vbl01));
    const qint64 vae01 = deposit.Value(0, "VAA07").toLongLong();
    const RowSet account = db.Run(QStringLiteral("SELECT VBM04, VBM05 FROM VBM1 WHERE VAE01 = ?"), {vae01});
    const qn::Money balance = (account.IsEmpty() ? qn::Money()
                                                 : account.Value(0, 0).value<qn::Money>() -
                                                       account.Value(0, 1).value<qn::Money>()) -
                              Reserved(db, vae01, except);
    const qn::Money amount = deposit.Value(0, "VBL13").value<qn::Money>();
    if (balance < amount)
        call.Raise(
            QStringLiteral("预交款余额[%1]不足，不能退款[%2].").arg(balance.ToFixed(2), amount.ToFixed(2)));
}

// The terminal refunds of the charge asked or made and not booked (id, state), with the booked ones
// too when asked: none when the charge was never given back.
RowSet RefundsOf(Connection& db, qint64 charge, bool withBooked) {
    return db.Run(withBooked ? QStringLiteral("SELECT FAF01, FAF07 FROM FAF1 WHERE FAF03 = 2 AND FAF01A = ? "
                                              "AND FAF07 IN (0, 1, 2) ORDER BY FAF01")
                             : QStringLiteral("SELECT FAF01, FAF07 FROM FAF1 WHERE FAF03 = 2 AND FAF01A = ? "
                                              "AND FAF07 IN (0, 1) ORDER BY FAF01"),
                  {charge});
}

// Marks the charged transaction booked by the deposit; one statement, so that of two bookings
// of the same transaction only one finds it charged.
void BookTransaction(ProcedureCall& call, qint64 faf01, qint64 vae01, qn::Money amount, qint64 vbl01) {
    Connection& db = call.Db();
    const RowSet booked = db.Run(
        QStringLiteral("UPDATE FAF1 SET FAF07 = ?, VBL01 = ?, FAF11 = ? "
                       "WHERE FAF01 = ? AND FAF07 = ? AND FAF03 = 1 AND "
                       "VAA07 = ? AND FAF06 = ? RETURNING FAF01"),
        {kBooked, vbl01, QDateTime::currentDateTime(), faf01, kCharged, vae01, QVariant::fromValue(amount)});
    if (!booked.IsEmpty()) {
        // A charge being given back on the terminal, or given back, is no deposit.
        if (!RefundsOf(db, faf01, true).IsEmpty())
            call.Raise(QStringLiteral("终端交易[%1]正在或已经在终端退回，不能入账.").arg(faf01));
        return;
    }
    const RowSet found =
        db.Run(QStringLiteral("SELECT FAF07, VAA07, FAF06, FAF03 FROM FAF1 WHERE FAF01 = ?"), {faf01});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("终端交易[%1]不存在.").arg(faf01));
    const int state = found.Value(0, 0).toInt();
    if (state == kBooked)
        call.Raise(QStringLiteral("终端交易[%1]已经入账，不能重复收取.").arg(faf01));
    if (state != kCharged || found.Value(0, 3).toInt() != 1)
        call.Raise(QStringLiteral("终端交易[%1]没有扣款成功，不能入账.").arg(faf01));
    if (found.Value(0, 1).toLongLong() != vae01)
        call.Raise(QStringLiteral("终端交易[%1]不属于本次住院.").arg(faf01));
    call.Raise(QStringLiteral("预交金额[%1]与终端确认金额[%2]不符.")
                   .arg(amount.ToFixed(2), found.Value(0, 2).value<qn::Money>().ToFixed(2)));
}

// QNPatient_PrePay_Entry @VBL01 out, :VBL02, :VBL03, :VBL04, :VBL05, :VAA01, :VAA07, :BCK01,
// :BAQ03, :BBO02, :VBL11, :VBL12, :VBL13, :VBL14, :VBL18, :VBL19, :BCE01, :BCE02, :BCE03, :FAA01,
// :FAF01, :VBU01, :MemberXml — collects one deposit for a visit.
void PrePayEntry(ProcedureCall& call) {
    Connection& db = call.Db();
    const QString billNo = call.ArgText(1).trimmed();
    const qint64 vaa01 = call.ArgInt(5);
    const qint64 vae01 = call.ArgInt(6);
    const qn::Money amount = MoneyArg(call, 12);
    const QString method = call.ArgText(13).trimmed();
    const qint64 faf01 = call.ArgInt(20);

    if (billNo.isEmpty())
        call.Raise(QStringLiteral("单据号不能为空."));
    if (billNo.size() > 30)
        call.Raise(QStringLiteral("单据号[%1]超过30个字符.").arg(billNo));
    if (call.ArgInt(4) != 0)
        call.Raise(QStringLiteral("预交款收取只能登记收款记录，退款请使用退款功能."));
    CheckVisit(call, vaa01, vae01);
    LockAccount(db, vae01, vaa01);
    if (amount <= qn::Money())
        call.Raise(QStringLiteral("预交金额必须大于0."));
    if (method.isEmpty())
        call.Raise(QStringLiteral("支付方式不能为空."));
    const QString kind = MethodKind(call, method);
    if (!db.Run(QStringLiteral("SELECT 1 FROM VBL1 WHERE VBL02 = ?"), {billNo}).IsEmpty())
        call.Raise(QStringLiteral("单据号[%1]已经使用.").arg(billNo));
    const auto text = [&](int index, int size, const char* caption) {
        const QString value = call.ArgText(index);
        if (value.size() > size)
            call.Raise(QStringLiteral("%1的内容超过%2个字符.").arg(QString::fromUtf8(caption)).arg(size));
        return value;
    };

    // Money the terminal took is booked as a terminal payment, never as cash; a member card's
    // deposit names the spend of the card service that paid it (or the accounts paying for another
    // patient), never none.
    const bool member = kind == QLatin1String("05");
    const QString memberXml = call.ArgText(22).trimmed();
    if (faf01 > 0 && kind != QLatin1String("02") && !member)
        call.Raise(QStringLiteral("终端交易[%1]只能以银行卡方式入账.").arg(faf01));
    if (!memberXml.isEmpty() && !member)
        call.Raise(QStringLiteral("代付只能以会员卡方式入账."));
    if (member && faf01 <= 0 && memberXml.isEmpty())
        call.Raise(QStringLiteral("会员卡支付须先在会员卡上扣款."));
    const qint64 vbl01 = DrawIdentifier(db, QStringLiteral("VBL1"), QStringLiteral("VBL01"));
    if (member && !memberXml.isEmpty())
        SpendForAnother(call, memberXml, vaa01, vae01, amount, vbl01, call.ArgText(18));
    else if (member)
        BookMemberSpend(call, faf01, vae01, amount, vbl01, call.ArgText(18));
    else if (faf01 > 0)
        BookTransaction(call, faf01, vae01, amount, vbl01);
    // Money a network payment service took is booked once, and only money it confirmed.
    if (IsNetPayKind(kind))
        BookNetPayment(call, call.ArgText(10), vae01, amount, vbl01);
    RecordColumns row;
    row.Add(QStringLiteral("VBL01A"), 0);
    row.Add(QStringLiteral("VBL02"), billNo);
    row.Add(QStringLiteral("VBL03"), text(2, 30, "票据号").trimmed());
    row.Add(QStringLiteral("VBL04"), call.ArgInt(3));
    row.Add(QStringLiteral("VBL05"), 0);
    row.Add(QStringLiteral("VAA01"), vaa01);
    row.Add(QStringLiteral("VAA07"), vae01);
    row.Add(QStringLiteral("BCK01"), call.Arg(7).isNull() ? QVariant() : QVariant(call.ArgInt(7)));
    row.Add(QStringLiteral("BAQ03"), text(8, 128, "交款单位"));
    row.Add(QStringLiteral("BBO02"), text(9, 64, "开户行"));
    row.Add(QStringLiteral("VBL11"), text(10, 64, "帐号"));
    row.Add(QStringLiteral("VBL12"), text(11, 128, "摘要"));
    row.Add(QStringLiteral("VBL13"), QVariant::fromValue(amount));
    row.Add(QStringLiteral("VBL14"), method);
    row.Add(QStringLiteral("VBL15"), kind);
    row.Add(QStringLiteral("VBL18"), DateArg(call, 14, "收款时间"));
    row.Add(QStringLiteral("VBL19"), DateArg(call, 15, "登记时间"));
    row.Add(QStringLiteral("BCE01"), call.ArgInt(16));
    row.Add(QStringLiteral("BCE02"), text(17, 20, "收款人编码"));
    row.Add(QStringLiteral("BCE03"), text(18, 20, "收款人"));
    row.Add(QStringLiteral("FAA01"), call.ArgInt(19));
    // The deposit names a terminal transaction only: a member card spend names its deposit instead.
    row.Add(QStringLiteral("FAF01"), faf01 > 0 && !member ? faf01 : 0);
    row.Add(QStringLiteral("VBU01"), call.ArgInt(21));
    WriteRecord(db, QStringLiteral("VBL1"), QStringLiteral("VBL01"), vbl01, row, true);

    const RowSet account =
        db.Run(QStringLiteral("INSERT INTO VBM1(VAE01, VAA01, VBM04) VALUES(?, ?, ?) ON CONFLICT "
                              "(VAE01) DO UPDATE SET VBM04 = VBM1.VBM04 + excluded.VBM04 RETURNING VBM04"),
               {vae01, vaa01, QVariant::fromValue(amount)});
    QVariantMap written;
    for (int i = 0; i < row.columns.size(); ++i)
        written.insert(row.columns[i], row.values[i]);
    const QString cashier = call.ArgText(18);
    WriteAudits(db, {{QStringLiteral("VBL1"),
                      QString::number(vbl01),
                      QStringLiteral("insert"),
                      {},
                      written,
                      cashier,
                      QString()},
                     AccountChange(vaa01, vae01, account.Value(0, 0).value<qn::Money>(), amount, cashier)});
    call.SetOut(0, vbl01);
}

// The checks of a refund at the terminal, before the terminal is asked: the charge is this stay's
// and was taken, nothing else gives it back, and a booked charge's deposit may be refunded now by
// this employee for this amount (the rules of QNPatient_PrePay_Delete). A charge never booked is
// given back whole.
void CheckTerminalRefund(ProcedureCall& call, qint64 charge, qint64 vaa01, qint64 vae01, qn::Money amount,
                         qint64 empId) {
    Connection& db = call.Db();
    const RowSet seen = db.Run(QStringLiteral("SELECT FAF03, VAA07 FROM FAF1 WHERE FAF01 = ?"), {charge});
    if (seen.IsEmpty() || seen.Value(0, 0).toInt() != 1 || seen.Value(0, 1).toLongLong() != vae01)
        call.Raise(QStringLiteral("终端交易[%1]不存在.").arg(charge));
    LockAccount(db, vae01, vaa01);
    db.Run(QStringLiteral("UPDATE FAF1 SET FAF07 = FAF07 WHERE FAF01 = ?"), {charge});
    const RowSet paid =
        db.Run(QStringLiteral("SELECT FAF07, FAF06, VBL01 FROM FAF1 WHERE FAF01 = ?"), {charge});
    const RowSet earlier = RefundsOf(db, charge, true);
    if (!earlier.IsEmpty()) {
        if (earlier.Value(0, 1).toInt() == kBooked)
            call.Raise(QStringLiteral("终端交易[%1]已经退款.").arg(charge));
        call.Raise(QStringLiteral("终端交易[%1]的退款[%2]尚未完成，请先处理该退款.")
                       .arg(charge)
                       .arg(earlier.Value(0, 0).toLongLong()));
    }
    const int state = paid.Value(0, 0).toInt();
    qn::Money due = paid.Value(0, 1).value<qn::Money>();
    if (state == kBooked) {
        const qint64 deposit = paid.Value(0, 2).toLongLong();
        const RowSet row = LockDeposit(call, deposit);
        CheckRefundable(call, deposit, row, empId, 0);
        due = row.Value(0, "VBL13").value<qn::Money>();
    } else if (state != kCharged) {
        call.Raise(QStringLiteral("终端交易[%1]没有扣款成功，不能退款.").arg(charge));
    }
    if (amount != due)
        call.Raise(
            QStringLiteral("退款金额[%1]与原交易金额[%2]不符.").arg(amount.ToFixed(2), due.ToFixed(2)));
}

// QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, :VAA07, :BBP02, :FAF05,
// :BCE01, :BCE03 — records a terminal transaction before the terminal is asked (FAF03 1 pay,
// 2 refund of FAF01A): its id and the merchant order number the terminal is given. A refund is
// checked here, before any money moves.
void PosBegin(ProcedureCall& call) {
    Connection& db = call.Db();
    const int kind = int(call.ArgInt(2));
    const qint64 vaa01 = call.ArgInt(4);
    const qint64 vae01 = call.ArgInt(5);
    const qn::Money amount = MoneyArg(call, 7);
    if (kind != 1 && kind != 2)
        call.Raise(QStringLiteral("终端交易类型[%1]无效.").arg(kind));
    CheckVisit(call, vaa01, vae01);
    if (amount <= qn::Money())
        call.Raise(QStringLiteral("交易金额必须大于0."));
    const qint64 original = call.ArgInt(3);
    if (kind == 2)
        CheckTerminalRefund(call, original, vaa01, vae01, amount, call.ArgInt(8));
    const qint64 id = DrawIdentifier(db, QStringLiteral("FAF1"), QStringLiteral("FAF01"));
    const QDateTime now = QDateTime::currentDateTime();
    const QString orderNo = QStringLiteral("QN%1%2")
                                .arg(now.toString(QStringLiteral("yyyyMMdd")))
                                .arg(id, 10, 10, QLatin1Char('0'));
    const QVariantMap written = {{QStringLiteral("FAF02"), orderNo},
                                 {QStringLiteral("FAF03"), kind},
                                 {QStringLiteral("FAF01A"), kind == 2 ? original : 0},
                                 {QStringLiteral("VAA01"), vaa01},
                                 {QStringLiteral("VAA07"), vae01},
                                 {QStringLiteral("BBP02"), call.ArgText(6).left(32)},
                                 {QStringLiteral("FAF05"), QVariant::fromValue(amount)},
                                 {QStringLiteral("FAF07"), kSent},
                                 {QStringLiteral("BCE01"), call.ArgInt(8)}};
    db.Run(QStringLiteral("INSERT INTO FAF1(FAF01, FAF02, FAF03, FAF01A, VAA01, VAA07, BBP02, FAF05, FAF07, "
                          "BCE01, BCE03, FAF10, FAF11) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {id, orderNo, kind, written["FAF01A"], vaa01, vae01, written["BBP02"], written["FAF05"], kSent,
            call.ArgInt(8), call.ArgText(9).left(20), now, now});
    WriteAudit(db, {QStringLiteral("FAF1"),
                    QString::number(id),
                    QStringLiteral("insert"),
                    {},
                    written,
                    call.ArgText(9),
                    QString()});
    call.SetOut(0, id);
    call.SetOut(1, orderNo);
}

// QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12 — what the terminal
// answered: charged (1, with the amount it confirmed, its text and its own transaction number),
// failed (3, with the reason) or, for a charge given back on the terminal, settled (4), which also
// closes the refund that gave it back. A booked or settled transaction does not change.
void PosResult(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    const int state = int(call.ArgInt(1));
    if (state != kCharged && state != kFailed && state != kSettled)
        call.Raise(QStringLiteral("终端交易状态[%1]无效.").arg(state));
    const RowSet found = db.Run(
        QStringLiteral("SELECT FAF07, FAF06, FAF08, FAF09, FAF12, BCE03, FAF03 FROM FAF1 WHERE FAF01 = ?"),
        {id});
    if (found.IsEmpty())
        call.Raise(QStringLiteral("终端交易[%1]不存在.").arg(id));
    const int current = found.Value(0, 0).toInt();
    if (current == kBooked || current == kSettled)
        call.Raise(QStringLiteral("终端交易[%1]已经处理完毕，不能再改.").arg(id));
    if (state == kSettled && (current == kFailed || found.Value(0, 6).toInt() != 1))
        call.Raise(QStringLiteral("终端交易[%1]没有扣款成功，无需退回.").arg(id));
    // A charge given back keeps what it had taken (found only now: what the terminal says it took);
    // a failure took nothing.
    const qn::Money confirmed = MoneyArg(call, 2);
    QVariant amount = QVariant::fromValue(state == kFailed ? qn::Money() : confirmed);
    if (state == kSettled && confirmed <= qn::Money())
        amount = found.Value(0, 1);
    const auto optional = [&](int index, int size) {
        const QString text = call.ArgText(index);
        return text.isEmpty() ? QVariant() : QVariant(text.left(size));
    };
    const RowSet after = db.Run(
        QStringLiteral("UPDATE FAF1 SET FAF07 = ?, FAF06 = ?, FAF08 = COALESCE(?, FAF08), FAF09 = ?, "
                       "FAF12 = COALESCE(?, FAF12), FAF11 = ? WHERE FAF01 = ? RETURNING FAF07, FAF06, FAF08, "
                       "FAF09, FAF12"),
        {state, amount, optional(3, 64), call.ArgText(4).left(255), optional(5, 40),
         QDateTime::currentDateTime(), id});
    if (state == kSettled)
        db.Run(QStringLiteral(
                   "UPDATE FAF1 SET FAF07 = ?, FAF11 = ? WHERE FAF03 = 2 AND FAF01A = ? AND FAF07 = ?"),
               {kBooked, QDateTime::currentDateTime(), id, kCharged});
    AuditEntry entry{QStringLiteral("FAF1"),
                     QString::number(id),
                     QStringLiteral("update"),
                     {},
                     {},
                     found.Value(0, 5).toString(),
                     QString()};
    const QStringList names = {QStringLiteral("FAF07"), QStringLiteral("FAF06"), QStringLiteral("FAF08"),
                               QStringLiteral("FAF09"), QStringLiteral("FAF12")};
    for (int i = 0; i < names.size(); ++i) {
        entry.before.insert(names[i], found.Value(0, i));
        entry.after.insert(names[i], after.Value(0, i));
    }
    WriteAudit(db, entry);
}

// Whether the employee may refund only his own collections: his login holds the restriction
// "Act_RefundMySelf" through one of its roles.
bool RefundsOwnOnly(Connection& db, qint64 empId) {
    return !db.Run(QStringLiteral(
                       "SELECT 1 FROM Sys_Users u JOIN Sys_UserRoles ur ON ur.UserID = u.UserID "
                       "JOIN Sys_RoleRights r ON r.RoleID = ur.RoleID WHERE u.BCE01 = ? AND u.Stopped = 0 "
                       "AND r.Kind = 1 AND r.Name = 'Act_RefundMySelf'"),
                   {empId})
                .IsEmpty();
}

// The terminal refund a refund of the deposit books: the refund of this deposit's own charge, given
// back whole on the terminal. Without one, no refund other than at the terminal is taken while a
// terminal refund of the deposit is open, and a deposit paid on the terminal is not refunded with
// the terminal's method unless the terminal gave it back.
void CheckRefundTransaction(ProcedureCall& call, qint64 vbl01, const RowSet& deposit, qint64 faf01,
                            const QString& method) {
    Connection& db = call.Db();
    const qint64 charge = deposit.Value(0, "FAF01").toLongLong();
    if (faf01 > 0) {
        const RowSet refund =
            db.Run(QStringLiteral("SELECT FAF03, FAF01A, FAF07, FAF06 FROM FAF1 WHERE FAF01 = ?"), {faf01});
        if (refund.IsEmpty() || refund.Value(0, 0).toInt() != 2 || charge <= 0 ||
            refund.Value(0, 1).toLongLong() != charge)
            call.Raise(QStringLiteral("终端退款交易[%1]不是预交款[%2]的退款.").arg(faf01).arg(vbl01));
        if (refund.Value(0, 2).toInt() != kCharged)
            call.Raise(QStringLiteral("终端退款交易[%1]没有成功，不能登记退款.").arg(faf01));
        const qn::Money amount = deposit.Value(0, "VBL13").value<qn::Money>();
        if (refund.Value(0, 3).value<qn::Money>() != amount)
            call.Raise(QStringLiteral("终端退款金额[%1]与预交金额[%2]不符.")
                           .arg(refund.Value(0, 3).value<qn::Money>().ToFixed(2), amount.ToFixed(2)));
        return;
    }
    if (charge <= 0)
        return;
    const RowSet open = RefundsOf(db, charge, false);
    if (!open.IsEmpty())
        call.Raise(QStringLiteral("预交款[%1]的银行卡退款[%2]尚未完成，不能以其他方式退款.")
                       .arg(vbl01)
                       .arg(open.Value(0, 0).toLongLong()));
    const RowSet device =
        db.Run(QStringLiteral("SELECT 1 FROM BBP1 WHERE BBP02 = ? AND AAO01 = '02' AND BBP09 = 1"), {method});
    if (!device.IsEmpty())
        call.Raise(QStringLiteral("预交款[%1]以银行卡收取，须在银行卡终端退款.").arg(vbl01));
}

// Declare @VBL01 int / Set @VBL01 = <deposit> / Exec QNPatient_PrePay_Delete @VBL01 out, :EmpId,
// :VBM03, :VBL14, :VBL15, :EmpNo, :EmpName, :FAF01, :VBL11 — refunds a deposit. Nothing is
// changed or deleted: the refund is a record of its own (VBL05 1, the amount negative) naming the
// deposit in VBL01A, the account moves back, and @VBL01 comes back as the refund's id. A refund, a
// settled deposit, one refunded already or more than the stay's balance are refused; of two
// refunds of the same deposit, or of two deposits of one stay, at the same moment each sees the
// other (the stay's account row, then the deposit's, are locked first).
void PrePayDelete(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 original = call.ArgInt(0);
    const RowSet seen = db.Run(QStringLiteral("SELECT VAA01, VAA07 FROM VBL1 WHERE VBL01 = ?"), {original});
    if (seen.IsEmpty())
        call.Raise(QStringLiteral("预交款记录[%1]不存在.").arg(original));
    CheckVisit(call, seen.Value(0, 0).toLongLong(), seen.Value(0, 1).toLongLong());
    LockAccount(db, seen.Value(0, 1).toLongLong(), seen.Value(0, 0).toLongLong());
    const RowSet found = LockDeposit(call, original);
    const qint64 faf01 = call.ArgInt(7);
    const qint64 vaa01 = found.Value(0, "VAA01").toLongLong();
    const qint64 vae01 = found.Value(0, "VAA07").toLongLong();
    const qn::Money amount = found.Value(0, "VBL13").value<qn::Money>();

    QString method = call.ArgText(3).trimmed();
    QString kind = call.ArgText(4).trimmed();
    if (method.isEmpty()) {
        method = found.Value(0, "VBL14").toString();
        kind = found.Value(0, "VBL15").toString();
    } else if (kind.isEmpty()) {
        kind = MethodKind(call, method);
    }
    CheckRefundTransaction(call, original, found, faf01, method);
    CheckRefundable(call, original, found, call.ArgInt(1), faf01);
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 refund = DrawIdentifier(db, QStringLiteral("VBL1"), QStringLiteral("VBL01"));
    // The bill number on its own, as the desks draw theirs: the counter is every cashier's, and
    // held until each refund commits it would make the deposits wait for the refunds.
    const QString billNo =
        now.toString(QStringLiteral("yyyyMMdd")) +
        QString::number(DrawNumbers(db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1, true));
    // The index of refunds lets one of two simultaneous refunds through; the other finds no row.
    const RowSet written = db.Run(
        QStringLiteral(
            "INSERT INTO VBL1(VBL01, VBL01A, VBL02, VBL03, VBL04, VBL05, VBL11, VBL12, VBL13, VBL14, "
            "VBL15, VBL18, VBL19, VAA01, VAA07, BCK01, BCE01, BCE02, BCE03, FAA01, FAF01, VBU01, VAK01) "
            "VALUES(?, ?, ?, '', 4, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0) "
            "ON CONFLICT (VBL01A) WHERE VBL05 = 1 DO NOTHING RETURNING VBL01"),
        {refund, original, billNo, call.ArgText(8).left(64), QStringLiteral("退预交款"),
         QVariant::fromValue(-amount), method.left(32), kind.left(2), now, now, vaa01, vae01,
         found.Value(0, "BCK01"), call.ArgInt(1), call.ArgText(5).left(20), call.ArgText(6).left(20),
         faf01 > 0 ? faf01 : 0});
    if (written.IsEmpty())
        call.Raise(QStringLiteral("预交款[%1]已经退款.").arg(original));
    if (faf01 > 0) {
        const RowSet booked =
            db.Run(QStringLiteral("UPDATE FAF1 SET FAF07 = ?, VBL01 = ?, FAF11 = ? WHERE FAF01 = ? "
                                  "AND FAF03 = 2 AND FAF07 = ? RETURNING FAF01"),
                   {kBooked, refund, now, faf01, kCharged});
        if (booked.IsEmpty())
            call.Raise(QStringLiteral("终端退款交易[%1]没有成功，不能登记退款.").arg(faf01));
    }
    // The balance was checked on the locked account; the update keeps to it all the same.
    const RowSet moved = db.Run(
        QStringLiteral(
            "UPDATE VBM1 SET VBM04 = VBM04 - ? WHERE VAE01 = ? AND VBM04 - VBM05 >= ? RETURNING VBM04"),
        {QVariant::fromValue(amount), vae01, QVariant::fromValue(amount)});
    if (moved.IsEmpty())
        call.Raise(QStringLiteral("预交款余额不足，不能退款[%1].").arg(amount.ToFixed(2)));
    const QString cashier = call.ArgText(6);
    // A refund by member card goes back to the accounts that paid the deposit, each its share.
    if (kind == u"05")
        ReturnMemberPayments(call, original, refund, vaa01, vae01, cashier);
    WriteAudits(db, {{QStringLiteral("VBL1"),
                      QString::number(refund),
                      QStringLiteral("insert"),
                      {},
                      {{QStringLiteral("VBL01A"), original},
                       {QStringLiteral("VBL05"), 1},
                       {QStringLiteral("VBL13"), QVariant::fromValue(-amount)},
                       {QStringLiteral("VBL14"), method},
                       {QStringLiteral("VAA01"), vaa01},
                       {QStringLiteral("VAA07"), vae01}},
                      cashier,
                      QString()},
                     AccountChange(vaa01, vae01, moved.Value(0, 0).value<qn::Money>(), -amount, cashier)});
    call.SetOut(0, refund);
}

} // namespace

void RegisterDepositProcedures(ProcedureRegistry& registry) {
    const auto in = [](const char* name, FieldType type) {
        return ProcParam{QString::fromLatin1(name), type};
    };
    const auto out = [](const char* name, FieldType type) {
        return ProcParam{QString::fromLatin1(name), type, true};
    };
    registry.AddProcedure(
        QStringLiteral("QNPatient_PrePay_Entry"),
        {out("VBL01", FieldType::Integer), in("VBL02", FieldType::Text),    in("VBL03", FieldType::Text),
         in("VBL04", FieldType::Integer),  in("VBL05", FieldType::Integer), in("VAA01", FieldType::Integer),
         in("VAA07", FieldType::Integer),  in("BCK01", FieldType::Integer), in("BAQ03", FieldType::Text),
         in("BBO02", FieldType::Text),     in("VBL11", FieldType::Text),    in("VBL12", FieldType::Text),
         in("VBL13", FieldType::Money),    in("VBL14", FieldType::Text),    in("VBL18", FieldType::DateTime),
         in("VBL19", FieldType::DateTime), in("BCE01", FieldType::Integer), in("BCE02", FieldType::Text),
         in("BCE03", FieldType::Text),     in("FAA01", FieldType::Integer), in("FAF01", FieldType::Integer),
         in("VBU01", FieldType::Integer),  in("MemberXml", FieldType::Text)},
        PrePayEntry);
    registry.AddProcedure(
        QStringLiteral("QNPatient_PrePay_Delete"),
        {out("VBL01", FieldType::Integer), in("EmpId", FieldType::Integer), in("VBM03", FieldType::Integer),
         in("VBL14", FieldType::Text), in("VBL15", FieldType::Text), in("EmpNo", FieldType::Text),
         in("EmpName", FieldType::Text), in("FAF01", FieldType::Integer), in("VBL11", FieldType::Text)},
        PrePayDelete);
    registry.AddProcedure(QStringLiteral("QNPatient_POS_Begin"),
                          {out("FAF01", FieldType::Integer), out("FAF02", FieldType::Text),
                           in("FAF03", FieldType::Integer), in("FAF01A", FieldType::Integer),
                           in("VAA01", FieldType::Integer), in("VAA07", FieldType::Integer),
                           in("BBP02", FieldType::Text), in("FAF05", FieldType::Money),
                           in("BCE01", FieldType::Integer), in("BCE03", FieldType::Text)},
                          PosBegin);
    registry.AddProcedure(QStringLiteral("QNPatient_POS_Result"),
                          {in("FAF01", FieldType::Integer), in("FAF07", FieldType::Integer),
                           in("FAF06", FieldType::Money), in("FAF08", FieldType::Text),
                           in("FAF09", FieldType::Text), in("FAF12", FieldType::Text)},
                          PosResult);
}

} // namespace qndb
