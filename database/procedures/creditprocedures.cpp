// A stay's credit: the alarm value (BEP05) that warns before its fees reach the credit limit
// (BEP06) beyond the deposits, and the fee limit (BEP07); the guarantor and guarantee amount are
// the patient's (VAA53, VAA54). A change is written with one row of its log (VBW1) naming who made
// it, and its audit rows. The save locks the patient, then the stay (the registration's order), so
// two desks changing one stay's credit take turns, and the second is refused when the values it
// started from are no longer the stored ones.

#include "database/procedures/creditprocedures.h"

#include "database/procedures/counters.h"

namespace qndb {

namespace {

const RecordField kStayCredit[] = {
    {"BEP05", "报警值", RecordField::Money, 0},
    {"BEP06", "信用额度", RecordField::Money, 0},
};

// Arguments of QNpatient_BEP1_Update by position.
enum Arg {
    kVBW01,
    kVAA01,
    kVAA07,
    kACF01,
    kBEP05A,
    kBEP06A,
    kBEP05B,
    kBEP06B,
    kBCE03,
    kVBW10,
    kVBW14,
    kBEP07A,
    kBEP07B,
    kVAA54A,
    kVAA54B
};

qn::Money MoneyOf(const QVariant& value) {
    return value.isNull() ? qn::Money() : value.value<qn::Money>();
}

qn::Money MoneyArg(ProcedureCall& call, int index) {
    return MoneyOf(call.Arg(index));
}

// The patient, then the stay, locked and read: the stay's credit and the patient's guarantee.
RowSet LockStay(ProcedureCall& call, qint64 vaa01, qint64 vae01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet stay =
        db.Run(QStringLiteral("SELECT a.VAA01, a.BEP05, a.BEP06, a.BEP07, p.VAA53, p.VAA54 "
                              "FROM VAE1 a JOIN VAA1 p ON p.VAA01 = a.VAA01 WHERE a.VAE01 = ?"),
               {vae01});
    if (stay.IsEmpty())
        call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
    if (stay.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
    return stay;
}

// The limits are amounts a stay may owe: none is below zero.
void CheckNotNegative(ProcedureCall& call) {
    const std::pair<int, const char*> limits[] = {
        {kBEP05B, "报警值"}, {kBEP06B, "信用额度"}, {kBEP07B, "限制费用总额"}, {kVAA54B, "担保额度"}};
    for (const auto& [index, caption] : limits)
        if (MoneyArg(call, index) < qn::Money())
            call.Raise(QStringLiteral("%1不能小于0.").arg(QString::fromUtf8(caption)));
}

// The values the desk started from must still be the stored ones: otherwise another desk changed
// them meanwhile and this change would undo it unseen.
void CheckUnchanged(ProcedureCall& call, const RowSet& stay) {
    const std::pair<int, const char*> columns[] = {
        {kBEP05A, "BEP05"}, {kBEP06A, "BEP06"}, {kBEP07A, "BEP07"}, {kVAA54A, "VAA54"}};
    for (const auto& [index, column] : columns)
        if (MoneyArg(call, index) != MoneyOf(stay.Value(0, QString::fromLatin1(column))))
            call.Raise(QStringLiteral("病人的报警值或信用额度已被他人修改，请重新打开后再调整."));
}

// The employee of the logged-in user the connection works for, 0 when his name is not one user's.
qint64 ActorEmployee(Connection& db) {
    const RowSet users =
        db.Run(QStringLiteral("SELECT BCE01 FROM Sys_Users WHERE UserName = ?"), {db.Actor()});
    return users.RowCount() == 1 ? users.Value(0, 0).toLongLong() : 0;
}

// QNpatient_BEP1_Update @VBW01 out, :VAA01, :VAA07, :ACF01, :BEP05A, :BEP06A, :BEP05B, :BEP06B,
// :BCE03, :VBW10, :VBW14, :BEP07A, :BEP07B, :VAA54A, :VAA54B — the stay's new alarm value, credit
// limit and fee limit, the patient's new guarantor and guarantee amount, and the log row.
void CreditUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vaa01 = call.ArgInt(kVAA01);
    const qint64 vae01 = call.ArgInt(kVAA07);
    CheckNotNegative(call);
    const RowSet stay = LockStay(call, vaa01, vae01);
    CheckUnchanged(call, stay);

    const QString user = db.Actor();
    const QString guarantor = call.ArgText(kVBW10).trimmed().left(64);
    RecordColumns credit;
    credit.Add(QStringLiteral("BEP05"), call.Arg(kBEP05B));
    credit.Add(QStringLiteral("BEP06"), call.Arg(kBEP06B));
    credit.Add(QStringLiteral("BEP07"), call.Arg(kBEP07B));
    RecordColumns guarantee;
    guarantee.Add(QStringLiteral("VAA53"), guarantor.isEmpty() ? QVariant() : QVariant(guarantor));
    guarantee.Add(QStringLiteral("VAA54"), call.Arg(kVAA54B));
    QList<AuditEntry> audit{
        WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), vaa01, guarantee, false,
                           user),
        WriteRecordAudited(db, QStringLiteral("VAE1"), QStringLiteral("VAE01"), vae01, credit, false, user)};

    const qint64 vbw01 = DrawIdentifier(db, QStringLiteral("VBW1"), QStringLiteral("VBW01"));
    RecordColumns log;
    log.Add(QStringLiteral("VAA01"), vaa01);
    log.Add(QStringLiteral("VAE01"), vae01);
    log.Add(QStringLiteral("ACF01"), call.Arg(kACF01).isNull() ? 2 : call.ArgInt(kACF01));
    const std::pair<const char*, int> amounts[] = {
        {"BEP05A", kBEP05A}, {"BEP05B", kBEP05B}, {"BEP06A", kBEP06A}, {"BEP06B", kBEP06B},
        {"BEP07A", kBEP07A}, {"BEP07B", kBEP07B}, {"VAA54A", kVAA54A}, {"VAA54B", kVAA54B}};
    for (const auto& [column, index] : amounts)
        log.Add(QString::fromLatin1(column), QVariant::fromValue(MoneyArg(call, index)));
    log.Add(QStringLiteral("BCE01"), ActorEmployee(db));
    log.Add(QStringLiteral("BCE03"), call.ArgText(kBCE03).trimmed().left(20));
    log.Add(QStringLiteral("UserName"), user.left(32));
    log.Add(QStringLiteral("VBW08"),
            ToDateTime(db.RunTranslated(QStringLiteral("SELECT getdate()")).Value(0, 0)));
    log.Add(QStringLiteral("VBW10"), guarantor);
    log.Add(QStringLiteral("VBW14"), call.ArgText(kVBW14).left(255));
    log.Add(QStringLiteral("VBW15"), QVariant::fromValue(MoneyArg(call, kVAA54B)));
    audit.append(
        WriteRecordAudited(db, QStringLiteral("VBW1"), QStringLiteral("VBW01"), vbw01, log, true, user));
    for (AuditEntry& entry : audit)
        entry.patient = vaa01;
    WriteAudits(db, audit);
    call.SetOut(kVBW01, vbw01);
}

// GetCreditLimit(kind, amount, category, a, b) — the extra credit a guarantee amount gives: the
// amount itself, whatever the category (a guarantor answers for what he signed, no more and no
// less). Money, exact.
QVariant CreditLimit(Connection&, const QVariantList& args) {
    const QVariant amount = ToMoneyValue(QStringLiteral("担保额度"), args.value(1));
    const qn::Money extra = MoneyOf(amount);
    return QVariant::fromValue(extra < qn::Money() ? qn::Money() : extra);
}

} // namespace

void AddStayCredit(ProcedureCall& call, const XmlRow& item, RecordColumns& visit) {
    for (const RecordField& field : kStayCredit) {
        const auto it = item.constFind(QString::fromLatin1(field.name));
        if (it == item.constEnd())
            continue;
        const QVariant value = ConvertField(call, field, *it);
        if (!value.isNull() && MoneyOf(value) < qn::Money())
            call.Raise(QStringLiteral("%1不能小于0.").arg(QString::fromUtf8(field.caption)));
        visit.Add(QString::fromLatin1(field.name), value);
    }
}

void RegisterCreditProcedures(ProcedureRegistry& registry) {
    const auto money = [](const char* name) {
        return ProcParam{QString::fromLatin1(name), FieldType::Money};
    };
    registry.AddProcedure(QStringLiteral("QNpatient_BEP1_Update"),
                          {{QStringLiteral("VBW01"), FieldType::Integer, true},
                           {QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("VAA07"), FieldType::Integer},
                           {QStringLiteral("ACF01"), FieldType::Integer},
                           money("BEP05A"),
                           money("BEP06A"),
                           money("BEP05B"),
                           money("BEP06B"),
                           {QStringLiteral("BCE03"), FieldType::Text},
                           {QStringLiteral("VBW10"), FieldType::Text},
                           {QStringLiteral("VBW14"), FieldType::Text},
                           money("BEP07A"),
                           money("BEP07B"),
                           money("VAA54A"),
                           money("VAA54B")},
                          CreditUpdate);
    registry.AddFunction(QStringLiteral("GetCreditLimit"), FieldType::Money, CreditLimit);
}

} // namespace qndb
