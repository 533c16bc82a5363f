/*
 * Prepares and runs a patient merge. LoadConditions must come first, because its FieldName values
 * are the only columns, besides 病人ID, that LoadCandidates accepts. LoadKept fills the kept patient
 * and LoadCandidates the rows that may fold into it. SmartMatch feeds the kept patient's own value
 * into LoadCandidates. Swap trades the current candidate with the kept patient. Merge checks
 * MergeRefusal, builds the XML from every candidate row and passes it, with KeptId, to the merge
 * procedure.
 */
#include "package/features/patient/patientmerge.h"

#include "database/engine/query.h"
#include "host/api/iqnxmldocument.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"

#include <QDir>

namespace {

// The column names are decoded once from the header's constants: UTF-8 for the Chinese names,
// Latin-1 for "selected".
const QString kPatientId = QString::fromUtf8(TPatientMerge::PatientIdColumn);
const QString kRelatedId = QString::fromUtf8(TPatientMerge::RelatedIdColumn);
const QString kSelected = QString::fromLatin1(TPatientMerge::SelectedColumn);

// A value as the statement compares it: date-times in the stored form.
QString ValueText(const TMemField& field) {
    // Date-times are written down to milliseconds, so a smart match on a date-time column compares
    // with the full stored value; everything else goes through AsString.
    const QVariant v = field.Value();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return field.AsString();
}

} // namespace

void TPatientMerge::LoadConditions() {
    RequireCoreDM().OpenScriptToTable(conditions_, 11950, false, true, false);
}

void TPatientMerge::LoadKept(qint64 patient) {
    RequireCoreDM().OpenScriptFmtToTable(kept_, {patient}, 11952, false, true, false);
}

qint64 TPatientMerge::KeptId() const {
    const TMemField* id = kept_.FindField(kPatientId);
    // 0 when no kept patient is loaded or the column is missing.
    return id && !kept_.IsEmpty() ? id->Value().toLongLong() : 0;
}

QStringList TPatientMerge::ConditionColumns() const {
    QStringList columns;
    const TMemField* name = conditions_.FindField(QStringLiteral("FieldName"));
    // Empty when conditions were not loaded or lack FieldName; then only 病人ID passes
    // LoadCandidates.
    for (int i = 0; name && i < conditions_.RowCount(); ++i)
        columns.append(conditions_.RowValue(i, name->Index()).toString());
    return columns;
}

void TPatientMerge::LoadCandidates(const QString& column, const QString& value) {
    // The column name goes into the statement unquoted, so it must match a known name exactly; the
    // value is only ever passed quoted.
    if (column != kPatientId && !ConditionColumns().contains(column))
        throw EQnError(QStringLiteral("匹配条件[%1]无效.").arg(column));
    // The name is one of ours (checked above) and sits between quotes in the script; the value is
    // a quoted literal.
    RequireCoreDM().OpenScriptFmtToTable(candidates_, {column, qn::QuotedStr(value), KeptId()}, 11951, false,
                                         true, false);
    // The selection column arrives read-only from the script and is opened so the rows can be
    // ticked.
    if (TMemField* selected = candidates_.FindField(kSelected))
        selected->SetReadOnly(false);
}

void TPatientMerge::SmartMatch(const QString& condition) {
    // Order of checks: a blank condition raises even with no kept patient, no kept patient returns
    // quietly, and a column missing from the kept row raises.
    if (condition.trimmed().isEmpty())
        throw EQnError(QStringLiteral("请选择只能匹配的条件."));
    if (kept_.IsEmpty())
        return;
    const TMemField* field = kept_.FindField(condition);
    if (!field)
        throw EQnError(QStringLiteral("匹配条件[%1]无效.").arg(condition));
    // LoadCandidates checks the column again, so a kept-row column that is not among the
    // conditions still raises there.
    LoadCandidates(condition, ValueText(*field));
}

void TPatientMerge::Swap() {
    if (kept_.IsEmpty() || candidates_.IsEmpty())
        throw EQnError(QStringLiteral("没有需要交换的客户资料."));
    // A candidate with a related id above 0 is refused as the kept patient, just as MergeRefusal
    // refuses such a kept one.
    if (candidates_.FieldByName(kRelatedId).AsInteger() > 0)
        throw EQnError(QStringLiteral("当前被合并客户资料存在合并记录，不能作为保留病人信息！"));
    // The chosen id is read before the current row is deleted.
    const qint64 chosen = candidates_.FieldByName(kPatientId).Value().toLongLong();
    QVariantList former;
    // The former kept patient is rebuilt in the candidates' column order, matched by name. Columns
    // the kept row lacks get null, and selected starts at 0 so the swapped row is not ticked.
    for (int i = 0; i < candidates_.FieldCount(); ++i) {
        const TMemField* same = kept_.FindField(candidates_.Field(i).FieldName());
        former.append(candidates_.Field(i).FieldName() == kSelected ? QVariant(0)
                      : same                                        ? same->Value()
                                                                    : QVariant());
    }
    candidates_.Delete();
    candidates_.AppendRecord(former);
    // LoadKept replaces the kept table, so the candidate table ends up with the former kept row in
    // place of the chosen one.
    LoadKept(chosen);
}

QString TPatientMerge::MergeRefusal() const {
    if (candidates_.IsEmpty())
        return QStringLiteral("当前没有要合并的病人！");
    if (kept_.IsEmpty())
        return QStringLiteral("当前没有要保留的病人！");
    if (kept_.FieldByName(kRelatedId).AsInteger() > 0)
        return QStringLiteral("被保留的病人信息存在合并记录.");
    const TMemField& selected = candidates_.FieldByName(kSelected);
    // Only the value 1 counts as ticked; one ticked row is enough.
    for (int i = 0; i < candidates_.RowCount(); ++i)
        if (candidates_.RowValue(i, selected.Index()).toInt() == 1)
            return QString();
    return QStringLiteral("请选择需要合并的病人记录！");
}

QString TPatientMerge::MergeXml(IQNXMLDocument& doc) const {
    QnRef<IQNXMLNode> group;
    // ForceNode creates /Root/VAA1 if needed; a failed call or null node raises before anything is
    // added.
    if (!qn::Succeeded(doc.ForceNode(QStringLiteral("/Root/VAA1"), group)) || !group)
        throw EQnError(QStringLiteral("创建XML数据集节点失败."));
    const TMemField& id = candidates_.FieldByName(kPatientId);
    const TMemField& selected = candidates_.FieldByName(kSelected);
    for (int i = 0; i < candidates_.RowCount(); ++i) {
        QnRef<IQNXMLNode> item;
        if (!qn::Succeeded(doc.AddChild(group.get(), QStringLiteral("Ie"), item)) || !item)
            throw EQnError(QStringLiteral("创建XML数据集节点失败."));
        SetXmlAttribute(*item, QStringLiteral("VAA01"), candidates_.RowValue(i, id.Index()).toLongLong());
        // Every candidate gets an Ie, and any selected value other than 1 is written as 0.
        SetXmlAttribute(*item, kSelected, candidates_.RowValue(i, selected.Index()).toInt() == 1 ? 1 : 0);
    }
    // OperInfo is added after the items, and DocumentXml renders the finished document.
    AddOperInfo(doc);
    return DocumentXml(doc);
}

void TPatientMerge::Merge(const QString& workFolder) {
    const QString refusal = MergeRefusal();
    // The refusal is checked first, so with a refusal nothing is built, saved or run.
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    // The same XML text is both saved and sent, so the file shows exactly what the procedure
    // received.
    const QString xml = MergeXml(*doc);
    if (!workFolder.isEmpty()) {
        bool saved = false;
        doc->SaveToFile(QDir(workFolder).filePath(QStringLiteral("MerageVAA1.xml")), saved);
    }
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QStringLiteral("Exec QNPatient_VAA1_Merage :VAA01 , :XML "));
    // The kept patient's id goes along as VAA01, next to the XML listing the candidates.
    query->Parameters().ByName(QStringLiteral("VAA01")).SetInteger(KeptId());
    query->Parameters().ByName(QStringLiteral("XML")).SetText(xml);
    dm.ExecQuery(*query, true, 14, QStringLiteral("病人合并"), true, true, false);
}
