// The patient master index: the black list, stopping a record, turning an observation stay into
// an admission, and merging duplicate registrations into one patient (kept with what it moved,
// so that it can be undone).

#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/procedures/frontpageprocedures.h"
#include "database/procedures/guaranteeprocedures.h"
#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>

namespace qndb {

namespace {

constexpr int kInUse = 0;
constexpr int kStopped = 1;
constexpr int kMerged = 2;

// The records that follow their patient in a merge: table and key. VAB1 (the identity card, one
// a patient) is moved only to a kept patient without one.
struct Moved {
    const char* table;
    const char* key;
};
const Moved kMoved[] = {{"VAE1", "VAE01"}, {"VBM1", "VAE01"}, {"VBL1", "VBL01"}, {"IAR1", "IAR01"},
                        {"FAF1", "FAF01"}, {"FHN1", "FHN01"}, {"VDF1", "VDF01"}, {"VAB1", "VAA01"},
                        {"VAC1", "VAC01"}, {"VBR1", "VBR01"}, {"VBN1", "VBN01"}};

// The moved records that name their stay (VAA07): one naming a stay the merge moved, which the
// merge did not move itself, was added since.
const char* const kByStay[] = {"VBL1", "IAR1", "FAF1", "FHN1", "VBN1"};

struct Patient {
    bool found = false;
    int use = kInUse;
    qint64 mergedInto = 0;
    QString name;
};

Patient ReadPatient(Connection& db, qint64 id) {
    // The no-op update takes the row's lock: merges of the same patients wait for each other.
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = VAA61 WHERE VAA01 = ?"), {id});
    const RowSet row =
        db.Run(QStringLiteral("SELECT VAA61, MergedInto, VAA05 FROM VAA1 WHERE VAA01 = ?"), {id});
    if (row.IsEmpty())
        return {};
    return {true, row.Value(0, 0).toInt(), row.Value(0, 1).toLongLong(), row.Value(0, 2).toString()};
}

// QNPatient_VDF1_Update :VAA01, :EmpId, :EmpName, :AMemo, :ExpiryDate, :Type — marks the patient
// on the black list (Type 0) or takes the mark away (1), with the remark; each is kept.
void BlackListUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vaa01 = call.ArgInt(0);
    const int type = int(call.ArgInt(5));
    const QString memo = call.ArgText(3).trimmed();
    if (type != 0 && type != 1)
        call.Raise(QStringLiteral("黑名单操作类型[%1]无效.").arg(type));
    if (memo.isEmpty())
        call.Raise(QStringLiteral("备注信息不能为空。"));
    const Patient patient = ReadPatient(db, vaa01);
    if (!patient.found)
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    if (patient.use == kMerged)
        call.Raise(
            QStringLiteral("病人[%1]已经合并到病人[%2]，不能标记.").arg(vaa01).arg(patient.mergedInto));
    const QString expiry = call.ArgText(4).trimmed();
    const std::optional<QDateTime> until = expiry.isEmpty() ? std::nullopt : ParseRecordDate(expiry);
    if (!expiry.isEmpty() && !until)
        call.Raise(QStringLiteral("有效期[%1]不是有效的日期.").arg(expiry));
    const qint64 id = DrawIdentifier(db, QStringLiteral("VDF1"), QStringLiteral("VDF01"));
    const QVariantMap row = {{QStringLiteral("VAA01"), vaa01},
                             {QStringLiteral("VDF02"), type},
                             {QStringLiteral("VFD10"), memo.left(255)},
                             {QStringLiteral("VDF04"), until ? QVariant(*until) : QVariant()},
                             {QStringLiteral("BCE01"), call.ArgInt(1)},
                             {QStringLiteral("BCE03"), call.ArgText(2).left(20)}};
    db.Run(QStringLiteral("INSERT INTO VDF1(VDF01, VAA01, VDF02, VFD10, VDF04, BCE01, BCE03, VDF07) "
                          "VALUES(?, ?, ?, ?, ?, ?, ?, ?)"),
           {id, vaa01, type, row["VFD10"], row["VDF04"], row["BCE01"], row["BCE03"],
            QDateTime::currentDateTime()});
    WriteAudit(db, {QStringLiteral("VDF1"),
                    QString::number(id),
                    QStringLiteral("insert"),
                    {},
                    row,
                    call.ArgText(2),
                    QString()});
}

// QNPatient_VAA1_Stop :VAA01 — the record is no longer used (VAA61 1); a merged one stays merged.
void StopPatient(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vaa01 = call.ArgInt(0);
    const Patient patient = ReadPatient(db, vaa01);
    if (!patient.found)
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    if (patient.use != kInUse)
        call.Raise(QStringLiteral("病人[%1]已经停用或合并.").arg(patient.name));
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = ? WHERE VAA01 = ?"), {kStopped, vaa01});
    WriteAudit(db, {QStringLiteral("VAA1"),
                    QString::number(vaa01),
                    QStringLiteral("update"),
                    {{QStringLiteral("VAA61"), kInUse}},
                    {{QStringLiteral("VAA61"), kStopped}},
                    QString(),
                    QString()});
}

// QNPatient_VAE1_ToInpatient :Kind, :VAA01 — the patient's open observation stay becomes an
// admission (VAE04 0); Kind 2 is the only conversion there is.
void ObservationToInpatient(ProcedureCall& call) {
    Connection& db = call.Db();
    if (call.ArgInt(0) != 2)
        call.Raise(QStringLiteral("转换类型[%1]无效.").arg(call.ArgInt(0)));
    const qint64 vaa01 = call.ArgInt(1);
    const RowSet stays =
        db.Run(QStringLiteral("SELECT VAE01, VAE04 FROM VAE1 WHERE VAA01 = ? AND VAE04 IN (1, 2) "
                              "AND VAE26 IS NULL ORDER BY VAE01"),
               {vaa01});
    if (stays.IsEmpty())
        call.Raise(QStringLiteral("病人[%1]没有未出院的留观记录.").arg(vaa01));
    QList<AuditEntry> audit;
    for (int i = 0; i < stays.RowCount(); ++i) {
        const qint64 vae01 = stays.Value(i, 0).toLongLong();
        db.Run(QStringLiteral("UPDATE VAE1 SET VAE04 = 0 WHERE VAE01 = ?"), {vae01});
        audit.append({QStringLiteral("VAE1"),
                      QString::number(vae01),
                      QStringLiteral("update"),
                      {{QStringLiteral("VAE04"), stays.Value(i, 1)}},
                      {{QStringLiteral("VAE04"), 0}},
                      QString(),
                      QString(),
                      {},
                      vaa01});
    }
    WriteAudits(db, audit);
}

// The rows of a merged patient that move to the kept one: table and key of each.
QList<std::pair<QString, qint64>> RowsOf(Connection& db, qint64 patient, qint64 kept) {
    QList<std::pair<QString, qint64>> rows;
    for (const Moved& m : kMoved) {
        const QString table = QString::fromLatin1(m.table);
        if (table == u"VAB1" &&
            !db.Run(QStringLiteral("SELECT 1 FROM VAB1 WHERE VAA01 = ?"), {kept}).IsEmpty())
            continue;
        for (const QVariantList& r :
             db.Run(QStringLiteral("SELECT %1 FROM %2 WHERE VAA01 = ?").arg(QLatin1String(m.key), table),
                    {patient})
                 .rows)
            rows.append({table, r[0].toLongLong()});
    }
    return rows;
}

// Takes the locks of the patient's stays (saves on a stay lock it before its account and records).
void LockStaysOf(Connection& db, qint64 patient) {
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAA01 = ?"), {patient});
}

QString KeyOf(const QString& table) {
    for (const Moved& m : kMoved)
        if (table == QLatin1String(m.table))
            return QString::fromLatin1(m.key);
    return QString();
}

// QNPatient_VAA1_Merage :VAA01, :XML — folds the ticked patients of /Root/VAA1 (Ie VAA01,
// selected 1) into the kept patient: their stays, deposits and accounts, insurance registrations,
// terminal and network payments, black-list marks, identity card and outpatient visits (with
// their admission certificates) move to him; each is marked
// merged into him. The merge and every moved row are kept. A merge that would make a chain or a
// circle changes nothing: the kept patient merged away, a ticked patient merged already or kept
// by an earlier merge, a patient merged with himself.
void MergePatients(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 kept = call.ArgInt(0);
    const RecordXml xml = RecordXml::Parse(call.ArgText(1));
    QList<qint64> merged;
    for (const XmlRow& row : xml.Rows(QStringLiteral("VAA1"))) {
        if (row.value(QStringLiteral("selected")).trimmed() != u"1")
            continue;
        bool ok = false;
        const qint64 id = row.value(QStringLiteral("VAA01")).trimmed().toLongLong(&ok);
        if (!ok)
            call.Raise(QStringLiteral("合并XML中的病人ID[%1]无效.").arg(row.value(QStringLiteral("VAA01"))));
        if (!merged.contains(id))
            merged.append(id);
    }
    if (merged.isEmpty())
        call.Raise(QStringLiteral("请选择需要合并的病人记录！"));
    const Patient keptPatient = ReadPatient(db, kept);
    if (!keptPatient.found)
        call.Raise(QStringLiteral("当前没有要保留的病人！"));
    if (keptPatient.use == kMerged || keptPatient.mergedInto > 0)
        call.Raise(QStringLiteral("被保留的病人信息存在合并记录."));
    for (const qint64 id : merged) {
        if (id == kept)
            call.Raise(QStringLiteral("不能将病人与自身合并."));
        const Patient p = ReadPatient(db, id);
        if (!p.found)
            call.Raise(QStringLiteral("病人[%1]不存在.").arg(id));
        if (p.use == kMerged || p.mergedInto > 0)
            call.Raise(QStringLiteral("病人[%1]已经合并到病人[%2].").arg(p.name).arg(p.mergedInto));
        if (!db.Run(QStringLiteral("SELECT 1 FROM VAA1 WHERE MergedInto = ?"), {id}).IsEmpty())
            call.Raise(QStringLiteral("病人[%1]是其他病人合并后保留的病人，不能再被合并.").arg(p.name));
    }

    // The stays of the patients merged, locked before anything of theirs is read: a deposit or a
    // refund saved on one of them now waits, and is moved with it or refused after.
    for (const qint64 id : merged)
        LockStaysOf(db, id);
    // One patient is in hospital once: two stays not yet discharged would leave one off the ward's
    // lists. The clerk discharges or cancels one first.
    QStringList open;
    for (const qint64 id : QList<qint64>{kept} + merged)
        for (const QVariantList& stay :
             db.Run(QStringLiteral("SELECT VAE01, VAA04 FROM VAE1 WHERE VAA01 = ? AND VAE26 IS NULL AND "
                                   "VAE44 <> 5 ORDER BY VAE01"),
                    {id})
                 .rows)
            open.append(QStringLiteral("%1(住院号%2)")
                            .arg(QString::number(stay[0].toLongLong()), stay[1].toString()));
    if (open.size() > 1)
        call.Raise(QStringLiteral("合并后的病人将有多个未出院的住院记录: %1，请先处理后再合并.")
                       .arg(open.join(QStringLiteral("、"))));
    const XmlRow oper = xml.OperInfo();
    const QString named = oper.value(QStringLiteral("UserName"));
    const QString user = named.isEmpty() ? db.Actor() : named;
    const qint64 mergeId = DrawIdentifier(db, QStringLiteral("VAA1_Merge"), QStringLiteral("MergeID"));
    db.Run(QStringLiteral("INSERT INTO VAA1_Merge(MergeID, VAA01, UserName, Workstation, MergedAt) "
                          "VALUES(?, ?, ?, ?, ?)"),
           {mergeId, kept, user.left(64), oper.value(QStringLiteral("HostName")).left(128),
            QDateTime::currentDateTime()});
    QList<AuditEntry> audit;
    bool guarantees = false;
    for (const qint64 id : merged) {
        for (const auto& [table, key] : RowsOf(db, id, kept)) {
            guarantees = guarantees || table == u"VBN1";
            db.Run(QStringLiteral("UPDATE %1 SET VAA01 = ? WHERE %2 = ?").arg(table, KeyOf(table)),
                   {kept, key});
            db.Run(QStringLiteral("INSERT INTO VAA1_MergeMove(MergeID, TableName, RowKey, FromVAA01) "
                                  "VALUES(?, ?, ?, ?)"),
                   {mergeId, table, table == u"VAB1" ? kept : key, id});
            audit.append({table,
                          QString::number(table == u"VAB1" ? kept : key),
                          QStringLiteral("update"),
                          {{QStringLiteral("VAA01"), id}},
                          {{QStringLiteral("VAA01"), kept}},
                          user,
                          QString(),
                          {},
                          kept});
        }
        MoveFrontPagesInMerge(db, mergeId, id, kept, user, audit);
        // What the patient's use was (in use, stopped) is kept for the undo and told to the audit.
        const int use = ReadPatient(db, id).use;
        db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = ?, MergedInto = ? WHERE VAA01 = ?"),
               {kMerged, kept, id});
        db.Run(QStringLiteral("INSERT INTO VAA1_MergeMove(MergeID, TableName, RowKey, FromVAA01, FromUse) "
                              "VALUES(?, 'VAA1', ?, ?, ?)"),
               {mergeId, id, id, use});
        audit.append({QStringLiteral("VAA1"),
                      QString::number(id),
                      QStringLiteral("update"),
                      {{QStringLiteral("VAA61"), use}, {QStringLiteral("MergedInto"), QVariant()}},
                      {{QStringLiteral("VAA61"), kMerged}, {QStringLiteral("MergedInto"), kept}},
                      user,
                      QString()});
    }
    // The guarantees moved with the stays make the kept patient's summary.
    if (guarantees)
        RewriteGuaranteeSummaries(db, {kept}, user, audit);
    WriteAudits(db, audit);
}

// QNPatient_VAA1_MergeUndo :VAA01, :UserName — undoes the latest merge into the patient while
// nothing was added since to what it moved: every moved row goes back to its patient, and the
// merged patients are in use again. Refused when a moved row has left the patient since, or a
// record of a moved stay was added since.
void UndoMerge(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 kept = call.ArgInt(0);
    const QString user = call.ArgText(1).isEmpty() ? db.Actor() : call.ArgText(1);
    if (!ReadPatient(db, kept).found)
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(kept));
    const RowSet latest =
        db.Run(QStringLiteral("SELECT MergeID, MergedAt FROM VAA1_Merge WHERE VAA01 = ? AND "
                              "UndoneAt IS NULL ORDER BY MergeID DESC LIMIT 1"),
               {kept});
    if (latest.IsEmpty())
        call.Raise(QStringLiteral("病人[%1]没有可以撤销的合并.").arg(kept));
    const qint64 mergeId = latest.Value(0, 0).toLongLong();
    const RowSet moves =
        db.Run(QStringLiteral("SELECT TableName, RowKey, FromVAA01, COALESCE(FromUse, 0) FROM VAA1_MergeMove "
                              "WHERE MergeID = ? ORDER BY TableName, RowKey"),
               {mergeId});
    QSet<QString> movedRows;
    QList<qint64> stays;
    for (const QVariantList& m : moves.rows) {
        movedRows.insert(m[0].toString() + u'/' + m[1].toString());
        if (m[0].toString() == u"VAE1")
            stays.append(m[1].toLongLong());
    }
    // The patients given back and the stays moved, locked in the merge's order before anything is
    // checked: saves on those stays wait for the undo, or it for them.
    for (const QVariantList& m : moves.rows)
        if (m[0].toString() == u"VAA1")
            ReadPatient(db, m[2].toLongLong());
    for (const qint64 stay : stays)
        db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {stay});
    for (const QVariantList& m : moves.rows) {
        const QString table = m[0].toString();
        if (table == u"VAA1")
            continue;
        const RowSet owner =
            db.Run(QStringLiteral("SELECT VAA01 FROM %1 WHERE %2 = ?").arg(table, KeyOf(table)), {m[1]});
        if (owner.IsEmpty() || owner.Value(0, 0).toLongLong() != kept)
            call.Raise(
                QStringLiteral("合并后[%1]记录[%2]已被改动，不能撤销合并.").arg(table, m[1].toString()));
    }
    for (const char* byStay : kByStay) {
        const QString table = QString::fromLatin1(byStay);
        for (const qint64 stay : stays)
            for (const QVariantList& r :
                 db.Run(QStringLiteral("SELECT %1 FROM %2 WHERE VAA07 = ?").arg(KeyOf(table), table), {stay})
                     .rows)
                if (!movedRows.contains(table + u'/' + r[0].toString()))
                    call.Raise(QStringLiteral("合并后病人的住院记录[%1]又有新的%2记录，不能撤销合并.")
                                   .arg(stay)
                                   .arg(table));
    }
    QList<AuditEntry> audit;
    for (const QVariantList& m : moves.rows) {
        const QString table = m[0].toString();
        const qint64 from = m[2].toLongLong();
        if (table == u"VAA1") {
            // Back to the use it had: a stopped record stays stopped.
            const int use = m[3].toInt();
            db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = ?, MergedInto = NULL WHERE VAA01 = ?"),
                   {use, from});
            audit.append({table,
                          QString::number(from),
                          QStringLiteral("update"),
                          {{QStringLiteral("VAA61"), kMerged}, {QStringLiteral("MergedInto"), kept}},
                          {{QStringLiteral("VAA61"), use}, {QStringLiteral("MergedInto"), QVariant()}},
                          user,
                          QString()});
            continue;
        }
        db.Run(QStringLiteral("UPDATE %1 SET VAA01 = ? WHERE %2 = ?").arg(table, KeyOf(table)), {from, m[1]});
        audit.append({table,
                      QString::number(table == u"VAB1" ? from : m[1].toLongLong()),
                      QStringLiteral("update"),
                      {{QStringLiteral("VAA01"), kept}},
                      {{QStringLiteral("VAA01"), from}},
                      user,
                      QString(),
                      {},
                      from});
    }
    ReturnFrontPagesOfMerge(db, mergeId, kept, user, audit);
    // The guarantees taken back leave each patient the summary of his own.
    QList<qint64> guaranteed;
    for (const QVariantList& m : moves.rows)
        if (m[0].toString() == u"VBN1" && !guaranteed.contains(m[2].toLongLong()))
            guaranteed.append(m[2].toLongLong());
    if (!guaranteed.isEmpty())
        RewriteGuaranteeSummaries(db, guaranteed + QList<qint64>{kept}, user, audit);
    db.Run(QStringLiteral("UPDATE VAA1_Merge SET UndoneAt = ?, UndoneBy = ? WHERE MergeID = ?"),
           {QDateTime::currentDateTime(), user.left(64), mergeId});
    WriteAudits(db, audit);
}

} // namespace

void RegisterPatientIndexProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("QNPatient_VDF1_Update"),
                          {{QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("EmpId"), FieldType::Integer},
                           {QStringLiteral("EmpName"), FieldType::Text},
                           {QStringLiteral("AMemo"), FieldType::Text},
                           {QStringLiteral("ExpiryDate"), FieldType::Text},
                           {QStringLiteral("Type"), FieldType::Integer}},
                          BlackListUpdate);
    registry.AddProcedure(QStringLiteral("QNPatient_VAA1_Stop"),
                          {{QStringLiteral("VAA01"), FieldType::Integer}}, StopPatient);
    registry.AddProcedure(
        QStringLiteral("QNPatient_VAE1_ToInpatient"),
        {{QStringLiteral("Kind"), FieldType::Integer}, {QStringLiteral("VAA01"), FieldType::Integer}},
        ObservationToInpatient);
    registry.AddProcedure(
        QStringLiteral("QNPatient_VAA1_Merage"),
        {{QStringLiteral("VAA01"), FieldType::Integer}, {QStringLiteral("XML"), FieldType::Text}},
        MergePatients);
    registry.AddProcedure(
        QStringLiteral("QNPatient_VAA1_MergeUndo"),
        {{QStringLiteral("VAA01"), FieldType::Integer}, {QStringLiteral("UserName"), FieldType::Text}},
        UndoMerge);
}

} // namespace qndb
