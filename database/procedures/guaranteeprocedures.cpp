// Guarantees of a stay (VBN1): the save of one and its deletion, each rewriting the patient's
// summary (VAA53 guarantor, VAA54 total, VAA55 temporary) in the same transaction, so that the
// credit checks never read a guarantor who no longer answers for the stay. Patient, then stay, are
// locked first, in the order every save of a stay takes them.

#include "database/procedures/guaranteeprocedures.h"

#include "database/procedures/recordfields.h"

#include <QSet>

namespace qndb {

GuaranteeSummary SummarizeGuarantees(const QList<GuaranteeLine>& lines) {
    GuaranteeSummary summary;
    if (lines.isEmpty())
        return summary;
    summary.guarantor = lines.size() == 1 ? lines.first().guarantor : QStringLiteral("多人担保");
    const qn::Money unlimited = qn::Money::FromInteger(kUnlimitedGuarantee);
    for (const GuaranteeLine& line : lines) {
        summary.total =
            line.amount >= unlimited || summary.total >= unlimited ? unlimited : summary.total + line.amount;
        if (line.temporary)
            summary.temporary = 1;
    }
    if (summary.total > unlimited)
        summary.total = unlimited;
    return summary;
}

namespace {

// Arguments of QNPatient_VBN1_Save by position.
enum SaveArg { kVBN01, kVAA01, kVAA07, kVBN04, kVBN05, kVBN06, kVBN07, kBCK02, kBCK03, kVBN10, kVBN11 };

const QStringList& GuaranteeColumns() {
    static const QStringList columns{
        QStringLiteral("VAA01"), QStringLiteral("VAA07"), QStringLiteral("VBN04"), QStringLiteral("VBN05"),
        QStringLiteral("VBN06"), QStringLiteral("VBN07"), QStringLiteral("BCK02"), QStringLiteral("BCK03"),
        QStringLiteral("VBN10"), QStringLiteral("VBN11")};
    return columns;
}

// The patient, then the stay, locked; the stay must be the patient's.
void LockStay(ProcedureCall& call, qint64 vaa01, qint64 vae01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const RowSet stay = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (stay.IsEmpty())
        call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
    if (stay.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
}

// The stored guarantee's patient and stay; found false when there is none.
struct Stored {
    bool found = false;
    qint64 vaa01 = 0;
    qint64 vae01 = 0;
};

Stored ReadStored(Connection& db, qint64 vbn01) {
    const RowSet row = db.Run(QStringLiteral("SELECT VAA01, VAA07 FROM VBN1 WHERE VBN01 = ?"), {vbn01});
    if (row.IsEmpty())
        return {};
    return {true, row.Value(0, 0).toLongLong(), row.Value(0, 1).toLongLong()};
}

// Rewrites the patient's summary from the stay's guarantees as they are now; its audit row is
// added when a value changed.
void WriteSummary(Connection& db, qint64 vaa01, qint64 vae01, const QString& user, QList<AuditEntry>& audit) {
    QList<GuaranteeLine> lines;
    for (const QVariantList& row :
         db.Run(QStringLiteral("SELECT VBN04, VBN05, VBN06 FROM VBN1 WHERE VAA07 = ? ORDER BY VBN01"),
                {vae01})
             .rows)
        lines.append({row[0].toString(), row[1].value<qn::Money>(), row[2].toInt() == 1});
    const GuaranteeSummary summary = SummarizeGuarantees(lines);
    RecordColumns patient;
    patient.Add(QStringLiteral("VAA53"),
                summary.guarantor.isEmpty() ? QVariant() : QVariant(summary.guarantor));
    patient.Add(QStringLiteral("VAA54"), lines.isEmpty() ? QVariant() : QVariant::fromValue(summary.total));
    patient.Add(QStringLiteral("VAA55"), summary.temporary);
    audit.append(WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), vaa01, patient,
                                    false, db.Actor()));
}

// After a merge or its undo the patient's summary is that of his stay not yet discharged (one at
// most, the merge sees to it), so that no guarantor of a stay he no longer has stays behind; it is
// cleared when he has none.
void WriteSummaryOfOpenStay(Connection& db, qint64 vaa01, const QString& user, QList<AuditEntry>& audit) {
    const RowSet open = db.Run(QStringLiteral("SELECT VAE01 FROM VAE1 WHERE VAA01 = ? AND VAE26 IS NULL AND "
                                              "VAE44 <> 5 ORDER BY VAE01 DESC LIMIT 1"),
                               {vaa01});
    WriteSummary(db, vaa01, open.IsEmpty() ? 0 : open.Value(0, 0).toLongLong(), user, audit);
}

// The guarantee's columns from the arguments, checked: a guarantor, and an amount that is not
// below zero.
RecordColumns GuaranteeRecord(ProcedureCall& call) {
    const QString guarantor = call.ArgText(kVBN04).trimmed();
    if (guarantor.isEmpty())
        call.Raise(QStringLiteral("请填写担保人姓名！"));
    if (guarantor.size() > 64)
        call.Raise(QStringLiteral("担保人姓名太长."));
    const QVariant amount = call.Arg(kVBN05);
    if (amount.isNull() || amount.value<qn::Money>() < qn::Money())
        call.Raise(QStringLiteral("请填写担保金额！"));
    const qn::Money unlimited = qn::Money::FromInteger(kUnlimitedGuarantee);
    const qn::Money value = std::min(amount.value<qn::Money>(), unlimited);
    const RecordField dates[] = {{"VBN10", "登记时间", RecordField::Date, 0},
                                 {"VBN11", "到期时间", RecordField::Date, 0}};
    RecordColumns record;
    record.Add(QStringLiteral("VAA01"), call.ArgInt(kVAA01));
    record.Add(QStringLiteral("VAA07"), call.ArgInt(kVAA07));
    record.Add(QStringLiteral("VBN04"), guarantor);
    record.Add(QStringLiteral("VBN05"), QVariant::fromValue(value));
    record.Add(QStringLiteral("VBN06"), call.Arg(kVBN06).isNull() ? 0 : (call.ArgInt(kVBN06) == 1 ? 1 : 0));
    record.Add(QStringLiteral("VBN07"), call.Arg(kVBN07));
    record.Add(QStringLiteral("BCK02"), call.ArgText(kBCK02).trimmed().left(20));
    record.Add(QStringLiteral("BCK03"), call.ArgText(kBCK03).trimmed().left(64));
    record.Add(QStringLiteral("VBN10"), ConvertField(call, dates[0], call.ArgText(kVBN10).trimmed()));
    record.Add(QStringLiteral("VBN11"), ConvertField(call, dates[1], call.ArgText(kVBN11).trimmed()));
    return record;
}

// QNPatient_VBN1_Save :VBN01, :VAA01, :VAA07, :VBN04, :VBN05, :VBN06, :VBN07, :BCK02, :BCK03,
// :VBN10, :VBN11 — a new guarantee (its VBN01 drawn by the desk from the sequence) or the change
// of one of the same stay; then the patient's summary.
void GuaranteeSave(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vbn01 = call.ArgInt(kVBN01);
    const qint64 vaa01 = call.ArgInt(kVAA01);
    const qint64 vae01 = call.ArgInt(kVAA07);
    if (vbn01 <= 0)
        call.Raise(QStringLiteral("担保记录ID[%1]无效.").arg(vbn01));
    const RecordColumns record = GuaranteeRecord(call);
    LockStay(call, vaa01, vae01);
    const Stored stored = ReadStored(db, vbn01);
    if (stored.found && stored.vae01 != vae01)
        call.Raise(QStringLiteral("担保记录[%1]不属于就诊记录[%2].").arg(vbn01).arg(vae01));
    QList<AuditEntry> audit{WriteRecordAudited(db, QStringLiteral("VBN1"), QStringLiteral("VBN01"), vbn01,
                                               record, !stored.found, db.Actor())};
    WriteSummary(db, vaa01, vae01, db.Actor(), audit);
    for (AuditEntry& entry : audit)
        entry.patient = vaa01;
    WriteAudits(db, audit);
}

// QNPatient_VBN1_Delete :VBN01 — one guarantee; then the patient's summary, whatever is left
// (one guarantor by name, none cleared).
void GuaranteeDelete(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vbn01 = call.ArgInt(0);
    Stored stored = ReadStored(db, vbn01);
    if (!stored.found)
        call.Raise(QStringLiteral("担保记录[%1]不存在.").arg(vbn01));
    LockStay(call, stored.vaa01, stored.vae01);
    // Read again under the locks: a merge may have moved it meanwhile.
    stored = ReadStored(db, vbn01);
    if (!stored.found)
        call.Raise(QStringLiteral("担保记录[%1]不存在.").arg(vbn01));
    const RowSet before = db.Run(QStringLiteral("SELECT %1 FROM VBN1 WHERE VBN01 = ?")
                                     .arg(GuaranteeColumns().join(QStringLiteral(", "))),
                                 {vbn01});
    AuditEntry deleted{QStringLiteral("VBN1"),
                       QString::number(vbn01),
                       QStringLiteral("delete"),
                       {},
                       {},
                       db.Actor(),
                       QString()};
    for (int i = 0; i < GuaranteeColumns().size(); ++i)
        deleted.before.insert(GuaranteeColumns()[i], before.Value(0, i));
    db.Run(QStringLiteral("DELETE FROM VBN1 WHERE VBN01 = ?"), {vbn01});
    QList<AuditEntry> audit{deleted};
    WriteSummary(db, stored.vaa01, stored.vae01, db.Actor(), audit);
    for (AuditEntry& entry : audit)
        entry.patient = stored.vaa01;
    WriteAudits(db, audit);
}

} // namespace

void RewriteGuaranteeSummaries(Connection& db, const QList<qint64>& patients, const QString& user,
                               QList<AuditEntry>& audit) {
    for (const qint64 patient : patients)
        WriteSummaryOfOpenStay(db, patient, user, audit);
}

void RegisterGuaranteeProcedures(ProcedureRegistry& registry) {
    const auto integer = [](const char* name) {
        return ProcParam{QString::fromLatin1(name), FieldType::Integer};
    };
    const auto text = [](const char* name) { return ProcParam{QString::fromLatin1(name), FieldType::Text}; };
    registry.AddProcedure(QStringLiteral("QNPatient_VBN1_Save"),
                          {integer("VBN01"),
                           integer("VAA01"),
                           integer("VAA07"),
                           text("VBN04"),
                           {QStringLiteral("VBN05"), FieldType::Money},
                           integer("VBN06"),
                           integer("VBN07"),
                           text("BCK02"),
                           text("BCK03"),
                           text("VBN10"),
                           text("VBN11")},
                          GuaranteeSave);
    registry.AddProcedure(QStringLiteral("QNPatient_VBN1_Delete"), {integer("VBN01")}, GuaranteeDelete);
}

} // namespace qndb
