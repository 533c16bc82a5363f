// Visit cards: issuing a card to a patient (a first card, a replacement of a lost one, a change of
// card), taking one back, and checking a card's password. A card number is held by one card record
// at a time (the unique index UX_VBR1_Held); a card taken back may be issued again. A patient holds
// one card: a new one given to a patient who holds a card replaces it (a replacement when charged,
// a change when free). The password is stored as a salted hash only, and the audit tells that it
// changed, never its value or its hash. Saves lock the patient's row first, then his cards.

#include "database/procedures/cardprocedures.h"

#include "common/passwordhash.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"

#include <QDateTime>

namespace qndb {

namespace {

// The card's way of issue (VBR06) and state (VBR07).
constexpr int kIssued = 1;
constexpr int kReplaced = 2;
constexpr int kChanged = 3;
constexpr int kHeld = 0;
constexpr int kTakenBack = 1;
constexpr int kGivenUp = 2;
constexpr int kOnAccount = 1;

// Arguments of QNPatient_Card_Entry by position.
enum EntryArg {
    kCardNo,
    kCardZh,
    kPassword,
    kFAB03,
    kVAA01,
    kVAA07,
    kBDN01,
    kBBY01,
    kBBY25,
    kBCK01A,
    kBCK01B,
    kACF01,
    kBCE01,
    kBCE02,
    kBCE03,
    kAType
};

QDateTime ServerNow(Connection& db) {
    return ToDateTime(db.RunTranslated(QStringLiteral("SELECT getdate()")).Value(0, 0));
}

// The patient's row locked (saves on a patient take it first) and checked: in use and not merged.
void LockPatient(ProcedureCall& call, qint64 vaa01) {
    if (vaa01 <= 0)
        call.Raise(QStringLiteral("病人不能为空."));
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {vaa01});
    const RowSet patient =
        db.Run(QStringLiteral("SELECT VAA05, COALESCE(VAA61, 0) FROM VAA1 WHERE VAA01 = ?"), {vaa01});
    if (patient.IsEmpty())
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    if (patient.Value(0, 1).toInt() == 2)
        call.Raise(QStringLiteral("病人[%1]已合并到其他病人，不能发卡.").arg(patient.Value(0, 0).toString()));
}

QString HeldRefusal(const QString& cardNo, const QString& holder) {
    return QStringLiteral("卡号[%1]已被病人[%2]使用，不能发卡.").arg(cardNo, holder);
}

// The card number refused when another card record holds it.
void CheckNotHeld(ProcedureCall& call, const QString& cardNo) {
    const RowSet held =
        call.Db().Run(QStringLiteral("SELECT p.VAA05 FROM VBR1 a JOIN VAA1 p ON p.VAA01 = a.VAA01 "
                                     "WHERE a.VAA65 = ? AND a.VBR07 = ?"),
                      {cardNo, kHeld});
    if (!held.IsEmpty())
        call.Raise(HeldRefusal(cardNo, held.Value(0, 0).toString()));
}

// The bill of a card: the day and a running number of the card bills.
QString NextBill(Connection& db, const QDateTime& now) {
    const qint64 n = DrawNumbers(db, QStringLiteral("VBR1"), QStringLiteral("VAI04"), 1);
    return QStringLiteral("KF") + now.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// A cash fee is charged at once: its charge record (VAK1).
qint64 ChargeCash(ProcedureCall& call, const QString& bill, const qn::Money& amount, const QDateTime& now,
                  QList<AuditEntry>& audit) {
    Connection& db = call.Db();
    const qint64 vak01 = DrawIdentifier(db, QStringLiteral("VAK1"), QStringLiteral("VAK01"));
    RecordColumns charge;
    charge.Add(QStringLiteral("VAA01"), call.ArgInt(kVAA01));
    charge.Add(QStringLiteral("VAA07"), call.ArgInt(kVAA07));
    charge.Add(QStringLiteral("BBY01"), call.ArgInt(kBBY01));
    charge.Add(QStringLiteral("VAK04"), QVariant::fromValue(amount));
    charge.Add(QStringLiteral("VAI04"), bill);
    charge.Add(QStringLiteral("BCK01"), call.ArgInt(kBCK01A));
    charge.Add(QStringLiteral("BCE01"), call.ArgInt(kBCE01));
    charge.Add(QStringLiteral("BCE03"), call.ArgText(kBCE03).left(20));
    charge.Add(QStringLiteral("VAK08"), now);
    audit.append(WriteRecordAudited(db, QStringLiteral("VAK1"), QStringLiteral("VAK01"), vak01, charge, true,
                                    db.Actor()));
    return vak01;
}

// The new card record; a second desk that issued the same number at the same moment is refused
// by the held cards' unique index, and told so in the clerk's words.
void InsertCard(ProcedureCall& call, qint64 vbr01, const RecordColumns& card, QList<AuditEntry>& audit) {
    Connection& db = call.Db();
    try {
        audit.append(WriteRecordAudited(db, QStringLiteral("VBR1"), QStringLiteral("VBR01"), vbr01, card,
                                        true, db.Actor()));
    } catch (const EDbError& e) {
        const QString reason = e.Message().toLower();
        if (reason.contains(QLatin1String("ux_vbr1_held")) || reason.contains(QLatin1String("vbr1.vaa65")))
            call.Raise(QStringLiteral("卡号[%1]已被其他病人使用，不能发卡.")
                           .arg(card.Value(QStringLiteral("VAA65")).toString()));
        throw;
    }
}

// QNPatient_Card_Entry :CardNo, :CardZh, :Password, :FAB03, :VAA01, :VAA07, :BDN01, :BBY01,
// :BBY25, :BCK01A, :BCK01B, :ACF01, :BCE01, :BCE02, :BCE03, :AType — the card issued to the
// patient with its bill, its fee (a cash fee charged at once) and the patient's card number and
// password hash. The card he held before, if any, is given up: the new one replaces it (charged)
// or changes it (free).
void CardEntry(ProcedureCall& call) {
    Connection& db = call.Db();
    const QString cardNo = call.ArgText(kCardNo).trimmed();
    const qint64 vaa01 = call.ArgInt(kVAA01);
    if (vaa01 <= 0)
        call.Raise(QStringLiteral("病人不能为空."));
    if (cardNo.isEmpty())
        call.Raise(QStringLiteral("卡号不能为空."));
    if (cardNo.size() > 64)
        call.Raise(QStringLiteral("卡号不能超过64个字符."));
    const QVariant fee = call.Arg(kBBY25);
    const qn::Money amount = fee.isNull() ? qn::Money() : fee.value<qn::Money>();
    if (amount < qn::Money())
        call.Raise(QStringLiteral("金额不能小于0."));
    LockPatient(call, vaa01);
    CheckNotHeld(call, cardNo);

    const QDateTime now = ServerNow(db);
    const QString user = db.Actor();
    QList<AuditEntry> audit;
    const RowSet previous =
        db.Run(QStringLiteral("SELECT VBR01 FROM VBR1 WHERE VAA01 = ? AND VBR07 = ? ORDER BY VBR01"),
               {vaa01, kHeld});
    for (const QVariantList& row : previous.rows) {
        RecordColumns givenUp;
        givenUp.Add(QStringLiteral("VBR07"), kGivenUp);
        audit.append(WriteRecordAudited(db, QStringLiteral("VBR1"), QStringLiteral("VBR01"),
                                        row[0].toLongLong(), givenUp, false, user));
    }
    const int way = previous.IsEmpty() ? kIssued : amount > qn::Money() ? kReplaced : kChanged;
    const QString bill = NextBill(db, now);
    const bool cash = call.ArgInt(kAType) != kOnAccount;
    const qint64 vak01 = cash ? ChargeCash(call, bill, amount, now, audit) : 0;

    const qint64 vbr01 = DrawIdentifier(db, QStringLiteral("VBR1"), QStringLiteral("VBR01"));
    RecordColumns card;
    card.Add(QStringLiteral("VAA01"), vaa01);
    card.Add(QStringLiteral("VAA07"), call.ArgInt(kVAA07));
    card.Add(QStringLiteral("VAA65"), cardNo);
    card.Add(QStringLiteral("VBR05"), now);
    card.Add(QStringLiteral("VBR06"), way);
    card.Add(QStringLiteral("VBR07"), kHeld);
    card.Add(QStringLiteral("VAI04"), bill);
    card.Add(QStringLiteral("VAJ36"), QVariant::fromValue(amount));
    card.Add(QStringLiteral("BBY01"), call.Arg(kBBY01).isNull() ? QVariant() : QVariant(call.ArgInt(kBBY01)));
    card.Add(QStringLiteral("VAK01"), vak01);
    card.Add(QStringLiteral("ACF01"), call.ArgInt(kACF01));
    card.Add(QStringLiteral("BCK01"), call.ArgInt(kBCK01A));
    card.Add(QStringLiteral("BCE01"), call.ArgInt(kBCE01));
    card.Add(QStringLiteral("BCE02"), call.ArgText(kBCE02).left(20));
    card.Add(QStringLiteral("BCE03"), call.ArgText(kBCE03).left(20));
    InsertCard(call, vbr01, card, audit);

    const QString password = call.ArgText(kPassword);
    RecordColumns patient;
    patient.Add(QStringLiteral("VAA65"), cardNo);
    patient.Add(QStringLiteral("VAA67"),
                password.isEmpty() ? QVariant() : QVariant(qn::HashPassword(password)));
    AuditEntry patientAudit =
        WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), vaa01, patient, false, user);
    patientAudit.secretFields = {QStringLiteral("VAA67")};
    audit.append(patientAudit);
    for (AuditEntry& entry : audit)
        entry.patient = vaa01;
    WriteAudits(db, audit);
}

// QNPatient_Card_Back :VAA01, :CardNo — the card record CardNo (VBR01, not the card's number) of
// the patient taken back; the patient's card number and password go with it when they are its.
void CardBack(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vaa01 = call.ArgInt(0);
    const qint64 vbr01 = call.ArgInt(1);
    LockPatient(call, vaa01);
    const RowSet card =
        db.Run(QStringLiteral("SELECT VAA01, VAA65, VBR07 FROM VBR1 WHERE VBR01 = ?"), {vbr01});
    if (card.IsEmpty())
        call.Raise(QStringLiteral("就诊卡记录[%1]不存在.").arg(vbr01));
    if (card.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊卡记录[%1]不属于病人[%2].").arg(vbr01).arg(vaa01));
    if (card.Value(0, 2).toInt() != kHeld)
        call.Raise(QStringLiteral("就诊卡[%1]已退卡或停用，不能退卡.").arg(card.Value(0, 1).toString()));

    const QString user = db.Actor();
    RecordColumns back;
    back.Add(QStringLiteral("VBR07"), kTakenBack);
    back.Add(QStringLiteral("VBR10"), ServerNow(db));
    back.Add(QStringLiteral("VBR11"), user.left(20));
    QList<AuditEntry> audit{
        WriteRecordAudited(db, QStringLiteral("VBR1"), QStringLiteral("VBR01"), vbr01, back, false, user)};
    const RowSet patient = db.Run(QStringLiteral("SELECT VAA65 FROM VAA1 WHERE VAA01 = ?"), {vaa01});
    if (patient.Value(0, 0).toString() == card.Value(0, 1).toString()) {
        RecordColumns cleared;
        cleared.Add(QStringLiteral("VAA65"), QVariant());
        cleared.Add(QStringLiteral("VAA67"), QVariant());
        AuditEntry entry = WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), vaa01,
                                              cleared, false, user);
        entry.secretFields = {QStringLiteral("VAA67")};
        audit.append(entry);
    }
    for (AuditEntry& entry : audit)
        entry.patient = vaa01;
    WriteAudits(db, audit);
}

// QNPatient_Card_Check(card number, password) — 1 when the password is the held card's, else 0.
QVariant CardCheck(Connection& db, const QVariantList& args) {
    return CheckCardPassword(db, args.value(0).toString(), args.value(1).toString()) ? 1 : 0;
}

} // namespace

bool CheckCardPassword(Connection& db, const QString& cardNo, const QString& password) {
    const RowSet held = db.Run(QStringLiteral("SELECT p.VAA67 FROM VBR1 a JOIN VAA1 p ON p.VAA01 = a.VAA01 "
                                              "WHERE a.VAA65 = ? AND a.VBR07 = ? AND p.VAA65 = a.VAA65"),
                               {cardNo.trimmed(), kHeld});
    return !held.IsEmpty() && qn::VerifyPassword(password, held.Value(0, 0).toString());
}

void RegisterCardProcedures(ProcedureRegistry& registry) {
    const auto text = [](const char* name) { return ProcParam{QString::fromLatin1(name), FieldType::Text}; };
    const auto integer = [](const char* name) {
        return ProcParam{QString::fromLatin1(name), FieldType::Integer};
    };
    registry.AddProcedure(QStringLiteral("QNPatient_Card_Entry"),
                          {text("CardNo"),
                           text("CardZh"),
                           text("Password"),
                           text("FAB03"),
                           integer("VAA01"),
                           integer("VAA07"),
                           text("BDN01"),
                           integer("BBY01"),
                           {QStringLiteral("BBY25"), FieldType::Money},
                           integer("BCK01A"),
                           integer("BCK01B"),
                           integer("ACF01"),
                           integer("BCE01"),
                           text("BCE02"),
                           text("BCE03"),
                           integer("AType")},
                          CardEntry);
    registry.AddProcedure(QStringLiteral("QNPatient_Card_Back"), {integer("VAA01"), integer("CardNo")},
                          CardBack);
    registry.AddFunction(QStringLiteral("QNPatient_Card_Check"), FieldType::Integer, CardCheck);
}

} // namespace qndb
