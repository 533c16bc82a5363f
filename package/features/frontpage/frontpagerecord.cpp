/*
 * Holds a visit's front page as an in-memory table for each section name, and loads and saves the
 * sections together. Load fills each section from its script using the visit id; the two
 * further-diagnosis sections also get a kind and medicine argument. Load then derives the days in
 * hospital when that field is blank. The editing helpers write page fields and post them at once,
 * and AppendRow sets up new rows in a section. Save stamps the archive flag and time, and writes
 * every section under /Root into one XML document. It keeps a copy of that document in the work
 * folder and passes the XML, together with the current user, to the insert procedure.
 */
#include "package/features/frontpage/frontpagerecord.h"

#include "database/engine/query.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"
#include "package/features/frontpage/frontpagediagnoses.h"
#include "package/features/frontpage/frontpagerules.h"

#include <QDir>

namespace {

// The script of each section, by the order of SectionNames; the further diagnoses share 1361.
constexpr int kScripts[] = {1360, 1361, 1361, 1364, 4195, 7999, 8001,
                            8002, 8003, 8004, 8005, 1366, 8008, 8025};

// Further diagnoses are kind 3 on (other diagnoses, infections, complications, external causes).
constexpr int kFurtherDiagnoses = 3;

} // namespace

const QStringList& TFrontPageRecord::SectionNames() {
    static const QStringList names{QStringLiteral("VAM1"), QStringLiteral("WVAO1"), QStringLiteral("CVAO1"),
                                   QStringLiteral("VBP1"), QStringLiteral("RAB1"),  QStringLiteral("RAC1"),
                                   QStringLiteral("RAD1"), QStringLiteral("RAE1"),  QStringLiteral("RAG1"),
                                   QStringLiteral("RAF1"), QStringLiteral("RAH1"),  QStringLiteral("VAN1"),
                                   QStringLiteral("RAI1"), QStringLiteral("RAA1")};
    return names;
}

TFrontPageRecord::TFrontPageRecord(int visitId) : visitId_(visitId) {
    // Every slot gets an empty table, so Section never hands back a missing table.
    for (auto& table : sections_)
        table = std::make_unique<TMemTable>();
}

TMemTable& TFrontPageRecord::Section(const QString& name) {
    // The name must match exactly, case included; an unknown name throws.
    const qsizetype i = SectionNames().indexOf(name);
    if (i < 0)
        throw EQnError(QStringLiteral("首页没有[%1]部分.").arg(name));
    return *sections_[size_t(i)];
}

void TFrontPageRecord::Load(int visitId) {
    visitId_ = visitId;
    TCoreDM& dm = RequireCoreDM();
    for (int i = 0; i < SectionNames().size(); ++i) {
        TMemTable& table = *sections_[size_t(i)];
        // For i = 1 (WVAO1) the medicine argument is 0 and for i = 2 (CVAO1) it is 1, matching
        // VAO10 as AppendFurtherDiagnosis sets it.
        if (i == 1 || i == 2)
            dm.OpenScriptFmtToTable(table, {kFurtherDiagnoses, i - 1, visitId}, kScripts[i], false, true,
                                    false);
        else
            dm.OpenScriptFmtToTable(table, {visitId}, kScripts[i], false, true, false);
        // Every loaded field is made writable so the editing helpers can set any of them.
        table.SetAllWritable();
    }
    // The page section must have a row. This check runs only after all sections have loaded.
    if (Page().IsEmpty())
        throw EQnError(QStringLiteral("就诊记录[%1]不存在.").arg(visitId));
    const TMemField& admitted = Page().FieldByName(QStringLiteral("VAE11"));
    const TMemField& discharged = Page().FieldByName(QStringLiteral("VAE26"));
    // VAE27 is filled only when both dates are present and VAE27 is blank, so a stored value is
    // never overwritten.
    if (!admitted.IsNull() && !discharged.IsNull() && Text(QStringLiteral("VAE27")).isEmpty())
        SetPageValue(QStringLiteral("VAE27"),
                     frontpage::DaysInHospital(admitted.AsDateTime(), discharged.AsDateTime()));
}

QString TFrontPageRecord::Text(const QString& field) {
    return Page().FieldByName(field).AsString().trimmed();
}

void TFrontPageRecord::SetPageValue(const QString& field, const QVariant& value) {
    TMemTable& page = Page();
    // Editing starts only if it has not already, and the row is posted at once, so each call
    // commits on its own.
    if (!page.Editing())
        page.Edit();
    page.FieldByName(field).SetValue(value);
    page.Post();
}

void TFrontPageRecord::ApplyNumberParameter(bool numberFromInpatientNumber) {
    if (numberFromInpatientNumber && Text(QStringLiteral("VAA66")).isEmpty())
        SetPageValue(QStringLiteral("VAA66"), Text(QStringLiteral("VAA04")));
}

bool TFrontPageRecord::NumberFromInpatientNumber() {
    TMemTable params;
    RequireCoreDM().LoadParametersForUser(params, 500, 501, 1, 0);
    bool numberFromInpatient = false;
    // Each number comes with the system value first and the user's own after it, which wins.
    for (params.First(); !params.Eof(); params.Next())
        if (params.FieldByName(QStringLiteral("ParamNo")).AsInteger() == 1)
            numberFromInpatient = params.FieldByName(QStringLiteral("Value")).AsString().trimmed() == u"1";
    return numberFromInpatient;
}

void TFrontPageRecord::ClearFollowUp() {
    SetPageValue(QStringLiteral("VAE36"), QVariant());
    SetPageValue(QStringLiteral("VAE37"), QVariant());
}

void TFrontPageRecord::DischargeConditionLeft() {
    // A value of "4" leaves the discharge fields as they are. Any other value clears VAM38 and
    // VAM39 and sets VAE38 to 0.
    if (Text(QStringLiteral("ABX01C")) == u"4")
        return;
    SetPageValue(QStringLiteral("VAE38"), 0);
    SetPageValue(QStringLiteral("VAM38"), QVariant());
    SetPageValue(QStringLiteral("VAM39"), QVariant());
}

void TFrontPageRecord::AppendRow(const QString& section) {
    TMemTable& table = Section(section);
    // Any edit still pending in the section is posted before the new row is started.
    if (table.Editing())
        table.Post();
    // The further-diagnosis grids get their own defaults and are not linked to the visit through
    // VAA07.
    if (section == u"WVAO1" || section == u"CVAO1") {
        frontpage::AppendFurtherDiagnosis(table, section == u"CVAO1");
        return;
    }
    table.Append();
    if (section == u"RAA1")
        table.FieldByName(QStringLiteral("RAA06")).SetValue(RequireCoreDM().ServerNow());
    // Only sections that have a VAA07 field get the visit id.
    if (TMemField* stay = table.FindField(QStringLiteral("VAA07")))
        stay->SetValue(visitId_);
}

void TFrontPageRecord::ReloadCosts() {
    // Only the costs section is reloaded, using script 8010; the other sections are left as they
    // are.
    RequireCoreDM().OpenScriptFmtToTable(Section(QStringLiteral("RAI1")), {visitId_}, 8010, false, true,
                                         false);
    Section(QStringLiteral("RAI1")).SetAllWritable();
}

bool TFrontPageRecord::RecordNumberTaken(const QString& number) {
    // A blank number counts as free, without asking the database.
    if (number.trimmed().isEmpty())
        return false;
    TMemTable found;
    // Script 8015 takes the visit id and the quoted, trimmed number. Any row it returns means the
    // number is taken.
    RequireCoreDM().OpenScriptFmtToTable(found, {visitId_, qn::QuotedStr(number.trimmed())}, 8015, false,
                                         true, false);
    return !found.IsEmpty();
}

QString TFrontPageRecord::BuildSaveXml(IQNXMLDocument& doc, bool withTransfers) {
    for (int i = 0; i < SectionNames().size(); ++i) {
        // Without transfers, the RAA1 section is left out of the XML entirely.
        if (!withTransfers && SectionNames()[i] == u"RAA1")
            continue;
        TMemTable& table = *sections_[size_t(i)];
        // Any pending edit is posted first so the XML includes it.
        if (table.Editing())
            table.Post();
        DataSetToXml(table, doc, QStringLiteral("/Root/") + SectionNames()[i], QStringLiteral("Item"));
    }
    return DocumentXml(doc);
}

void TFrontPageRecord::Save(bool archive, bool withTransfers, bool updateDischarge) {
    TCoreDM& dm = RequireCoreDM();
    // The archive flag and save time are written before the XML is built, so both are part of the
    // saved page.
    SetPageValue(QStringLiteral("VAE84"), archive ? 1 : 0);
    SetPageValue(QStringLiteral("VAE85"), dm.ServerNow());
    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLDocument> doc = gateway.NewXmlDocument();
    const QString xml = BuildSaveXml(*doc, withTransfers);
    bool written = false;
    // The same document is also written to the work folder as QnMR.XML.
    doc->SaveToFile(QDir(gateway.GetPathInfo().WorkFolder).filePath(QStringLiteral("QnMR.XML")), written);
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    // The procedure returns the new diagnosis and patient ids in @VAE01 and @VAA01, and the final
    // Select reads them back.
    query->SetSql(
        QStringLiteral("Declare @VAE01 int,@VAA01 int \r\n"
                       "Exec QNPatient_MedCase_INSERT :Xml,@VAA01,@VAE01,:EmpId,:EmpCode,:EmpName,:UpVAE26 "
                       "\r\nSelect @VAE01 as DiagId,@VAA01 as PatId"));
    qndb::Params& p = query->Parameters();
    p.ByName(QStringLiteral("Xml")).SetText(xml);
    p.ByName(QStringLiteral("EmpId")).SetInteger(QNUserInfo::EmpId());
    p.ByName(QStringLiteral("EmpCode")).SetText(QNUserInfo::EmpNo());
    // The user's name is passed with a length of 20.
    p.ByName(QStringLiteral("EmpName")).SetText(QNUserInfo::EmpName(), 20);
    p.ByName(QStringLiteral("UpVAE26")).SetInteger(updateDischarge ? 1 : 0);
    dm.ExecQuery(*query, true, 14, QStringLiteral("首页编辑"), true, true, false);
}
