/*
 * Declares the insurance records as column lists on TQNSIDataSet, each with its default XML path.
 * The registration TIAR1Helper commits every setter at once. It saves itself through script 2194
 * and takes back the IAR01 the database returns. TInptRegInfo fills itself from one visit's row by
 * copying two name lists, and it owns a diagnosis record that is emptied whenever a different
 * visit is loaded. TPersonalInfo starts with one blank row; the other records start empty.
 */
#include "package/features/insurance/sirecords.h"

#include "host/api/iqnxmldocument.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"
#include "package/features/insurance/versionutils.h"

namespace {

// What the registration copies from the visit's row: always, and only where the row has it.
const char* const kAlways[] = {
    "VAA01",        "VAA04",     "VAA05",      "BDP02",      "ABW01", "VAA10", "VAA12",  "AAU01",
    "VAA15",        "VAE02",     "VAE11",      "VAE19",      "ABO01", "VAE15", "WardID", "WardCode",
    "WardName",     "InpDeptID", "InDeptCode", "InDeptName", "BedNo", "VAE26", "VAE27",  "OutDoctor",
    "InDoctorCode", "InDoctor",  "VAE83",      "VAE44",      "VAE58", "VAE62", "VAE63",  "VAE64"};
// These names are looked up with FindField, so a row from either visit script that lacks one
// leaves that field as it was. Names in kAlways are read with FieldByName and so are expected in
// every row the script returns.
const char* const kWhenPresent[] = {
    "VAE68",      "VAE71",         "VAE72",          "VBM04",          "VBM05",  "InWardID", "InWardCode",
    "InWardName", "InpDeptID_New", "InDeptCode_New", "InDeptName_New", "BCQ04A", "ABR01",    "ABV01",
    "ACK01",      "VAE94",         "VAE95",          "VAE96",          "VAE97",  "VAE98"};

} // namespace

// The column order here is the order the fields take in the table and so in the written XML. Text
// sizes bound what each field holds, and money columns use ftCurrency.
TIAR1Helper::TIAR1Helper()
    : TQNSIDataSet(QStringLiteral("/Root/IAR1"),
                   {{"IAR01", ftInteger},     {"ACF01", ftInteger},        {"VAA01", ftInteger},
                    {"VAA07", ftInteger},     {"IAA01", ftInteger},        {"IAB02", ftString, 10},
                    {"IAK04", ftString, 64},  {"IAK05", ftString, 50},     {"IAK06", ftString, 50},
                    {"IAR10", ftString, 64},  {"IAR11", ftString, 64},     {"IAR12", ftString, 20},
                    {"IAR13", ftString, 64},  {"IAR14", ftString, 10},     {"IAR15", ftString, 20},
                    {"IAR16", ftString, 20},  {"IAR17", ftString, 20},     {"IAR18", ftString, 2},
                    {"IAR19", ftString, 20},  {"IAR20", ftString, 2},      {"IAR21", ftString, 2},
                    {"IAR22", ftDateTime},    {"IAI03", ftString, 10},     {"IAR24", ftString, 32},
                    {"IAR25", ftString, 50},  {"IAR26", ftInteger},        {"IAR27", ftString, 50},
                    {"IAR28", ftString, 50},  {"IAR29", ftString, 50},     {"IAR30", ftString, 50},
                    {"IAR31", ftString, 50},  {"IAR32", ftInteger},        {"IAR33", ftCurrency},
                    {"IAR34", ftCurrency},    {"IAR35", ftCurrency},       {"IAC02", ftString, 32},
                    {"IAC03", ftString, 64},  {"IAD03", ftString, 32},     {"IAD04", ftString, 64},
                    {"IAR40", ftString, 255}, {"IAR41", ftString, 255},    {"IAK22", ftInteger},
                    {"IAR43", ftString, 40},  {"IAR44", ftString, 50},     {"IAR45", ftString, 50},
                    {"Memo", ftString, 500},  {"Cli_IAI03", ftString, 10}, {"IAR46", ftString, 128},
                    {"IAR47", ftString, 64},  {"IAR48", ftString, 64},     {"IAR49", ftInteger},
                    {"IAR50", ftDateTime},    {"IAR51", ftCurrency},       {"IAR52", ftCurrency},
                    {"IAR53", ftCurrency},    {"IAR54", ftCurrency},       {"IAR55", ftCurrency},
                    {"IAR56", ftCurrency},    {"IAR57", ftCurrency},       {"IAR58", ftCurrency},
                    {"IAR59", ftCurrency},    {"IAR60", ftCurrency},       {"IAR61", ftString, 32},
                    {"IAR62", ftString, 32},  {"IAR63", ftString, 32},     {"IAR64", ftString, 64},
                    {"IAR65", ftString, 64},  {"IAR66", ftString, 64},     {"IAR67", ftString, 128},
                    {"IAR68", ftString, 128}, {"IAR69", ftString, 128},    {"IAR70", ftString, 128},
                    {"IAR71", ftString, 128}, {"IAR72", ftString, 255},    {"IAR73", ftString, 255},
                    {"IAR74", ftString, 255}, {"IAR75", ftString, 255}}) {}

// Edit opens the single row, appending it on an empty record, and Post commits it, so each setter
// takes effect at once. A row the caller already had in edit is committed by this as well, because
// Edit leaves it open and Post then posts it.
void TIAR1Helper::Set(const QString& field, const QVariant& value) {
    Edit();
    FieldByName(field).SetValue(value);
    Post();
}

void TIAR1Helper::SaveInsuranceRecord() {
    // The Memo is emptied and committed before the XML is built, so the saved record carries no
    // memo. The Post inside WriteToXml then has nothing left to do.
    Edit();
    FieldByName(QStringLiteral("Memo")).Clear();
    Post();
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    WriteToXml(*doc);
    const QString xml = DocumentXml(*doc);
    // Script 2194 takes the record id as its argument and the document as the bound :Xml, so the
    // card's texts never become a part of the statement.
    TCoreDM& dm = RequireCoreDM();
    // The record id is formatted into the script text, while the whole XML goes in as the bound
    // parameter Xml. Quotes or other characters in the card's texts therefore cannot change the
    // statement.
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(dm.GetScriptFmt(2194, {RecordId()}));
    query->Parameters().ByName(QStringLiteral("Xml")).SetText(xml);
    dm.ExecQuery(*query, true, 0, QStringLiteral("医保登记"), true, true, false);
    // The first row of the answer holds the IAR01 the database kept. Set commits it, so the next
    // SaveInsuranceRecord passes that id to script 2194.
    Set(QStringLiteral("IAR01"), query->Rows().Value(0, QStringLiteral("IAR01")).toInt());
}

TPersonalInfo::TPersonalInfo()
    : TQNSIDataSet(QStringLiteral("/Root/PersonInfo"), {{"Location", ftInteger},
                                                        {"PtName", ftString, 64},
                                                        {"Sex", ftInteger},
                                                        {"BirthDay", ftDateTime},
                                                        {"Age", ftInteger},
                                                        {"IDNumber", ftString, 20},
                                                        {"Folk", ftString, 34},
                                                        {"Address", ftString, 128},
                                                        {"PtType", ftString, 50},
                                                        {"ownPay", ftInteger}}) {
    // The table is empty here, so Edit appends and Post commits. The record therefore has its one
    // row from construction on, ready for field reads and writes.
    Edit();
    Post();
}

// Holds diagnosis rows at "/Root/Data". A TInptRegInfo empties its instance whenever it loads
// another visit.
TInptVAO1Data::TInptVAO1Data()
    : TQNSIDataSet(QStringLiteral("/Root/Data"), {{"BAK01", ftInteger},
                                                  {"BAK02", ftString, 32},
                                                  {"BAK05", ftString, 128},
                                                  {"VAO11", ftInteger},
                                                  {"VAO06", ftInteger},
                                                  {"ABX01", ftString, 3},
                                                  {"VAO15", ftString, 150},
                                                  {"IS_CAM", ftBoolean},
                                                  {"ACF01", ftInteger},
                                                  {"VAO10", ftInteger},
                                                  {"VAO01", ftInteger},
                                                  {"VAO19", ftDateTime},
                                                  {"VAO25", ftInteger},
                                                  {"IAD01", ftInteger},
                                                  {"IAD03", ftString, 32},
                                                  {"IAD04", ftString, 128}}) {}

// VBM08, VBM09, VBM10, AAZ02 and AloneCall are in neither copy list, so LoadVisit never sets them.
// They keep whatever the caller or an XML read put there.
TInptRegInfo::TInptRegInfo()
    : TQNSIDataSet(QStringLiteral("/Root/RegInfo"), {{"VAE01", ftInteger},
                                                     {"VAA01", ftInteger},
                                                     {"VAA04", ftString, 20},
                                                     {"VAA05", ftString, 64},
                                                     {"BDP02", ftString, 50},
                                                     {"ABW01", ftString, 1},
                                                     {"VAA10", ftInteger},
                                                     {"VAA12", ftDateTime},
                                                     {"AAU01", ftString, 1},
                                                     {"VAA15", ftString, 20},
                                                     {"VAE02", ftString, 20},
                                                     {"VAE11", ftDateTime},
                                                     {"ABO01", ftString, 3},
                                                     {"VAE15", ftString, 64},
                                                     {"WardID", ftInteger},
                                                     {"WardCode", ftString, 10},
                                                     {"WardName", ftString, 64},
                                                     {"InpDeptID", ftInteger},
                                                     {"InDeptCode", ftString, 10},
                                                     {"InDeptName", ftString, 64},
                                                     {"BedNo", ftString, 20},
                                                     {"VAE26", ftDateTime},
                                                     {"VAE27", ftInteger},
                                                     {"OutDoctor", ftString, 64},
                                                     {"InDoctorCode", ftString, 20},
                                                     {"InDoctor", ftString, 64},
                                                     {"VAE83", ftString, 255},
                                                     {"VAE44", ftInteger},
                                                     {"VAE58", ftString, 6},
                                                     {"VAE62", ftString, 64},
                                                     {"VAE63", ftString, 20},
                                                     {"VAE64", ftString, 13},
                                                     {"VAE68", ftString, 20},
                                                     {"VAE71", ftString, 20},
                                                     {"VAE72", ftString, 16},
                                                     {"VBM04", ftCurrency},
                                                     {"VBM05", ftCurrency},
                                                     {"VAE19", ftInteger},
                                                     {"VBM08", ftCurrency},
                                                     {"VBM09", ftCurrency},
                                                     {"VBM10", ftCurrency},
                                                     {"InWardID", ftInteger},
                                                     {"InWardCode", ftString, 10},
                                                     {"InWardName", ftString, 64},
                                                     {"InpDeptID_New", ftInteger},
                                                     {"InDeptCode_New", ftString, 10},
                                                     {"InDeptName_New", ftString, 64},
                                                     {"BCQ04A", ftString, 20},
                                                     {"ABR01", ftString, 2},
                                                     {"ABV01", ftString, 2},
                                                     {"ACK01", ftString, 2},
                                                     {"AAZ02", ftString, 32},
                                                     {"VAE94", ftString, 20},
                                                     {"VAE95", ftString, 64},
                                                     {"VAE96", ftString, 1},
                                                     {"VAE97", ftDateTime},
                                                     {"VAE98", ftString, 20},
                                                     {"AloneCall", ftInteger}}) {}

void TInptRegInfo::LoadVisit(int vae01) {
    // Example: LoadVisit(5) on a record already holding VAE01 5 returns at once, keeping edits and
    // diagnoses. LoadVisit(6) afterwards reloads the record and empties the diagnoses.
    if (!Table().IsEmpty() && FieldByName(QStringLiteral("VAE01")).AsInteger() == vae01)
        return;
    // Remembered so that an edit the caller had open stays open afterwards. Otherwise the Post
    // below would commit a row the caller is still filling.
    const bool wasEditing = Table().Editing();
    // A negative comparison picks 2239, and zero or above picks 2468. A database at exactly 2.19.6
    // therefore uses 2468.
    const int script = TVersionUtils::CompareDbVersion(QStringLiteral("2.19.6")) < 0 ? 2239 : 2468;
    TMemTable row;
    RequireCoreDM().OpenScriptFmtToTable(row, {vae01}, script, true, true, false);
    // Raised before Edit, so an unknown VAE01 leaves the record and its diagnoses unchanged.
    if (row.IsEmpty())
        throw EQnError(QStringLiteral("无效的住院就诊ID，VAE01=%1").arg(vae01));
    Edit();
    // VAE01 is taken from the argument rather than the row, so the early-return check above
    // matches on the next call.
    FieldByName(QStringLiteral("VAE01")).SetAsInteger(vae01);
    for (const char* name : kAlways)
        FieldByName(QString::fromLatin1(name)).SetValue(row.FieldByName(QString::fromLatin1(name)).Value());
    for (const char* name : kWhenPresent) {
        if (const TMemField* field = row.FindField(QString::fromLatin1(name)))
            FieldByName(QString::fromLatin1(name)).SetValue(field->Value());
    }
    // Only a record that was not in edit before is committed here.
    if (!wasEditing)
        Post();
    // Cleared only after the new visit has been loaded, so diagnoses from the previous visit are
    // not sent with this one.
    diagnoses_.Clear();
}
