// The medical-record front page of a stay: QNPatient_MedCase_INSERT saves the page row and the
// sections the XML carries, in one transaction. A section absent from the XML stays as it is; a
// section present replaces the stay's rows of that section (an empty one clears it); nothing of
// another section or stay is touched. The patient, then the stay, are locked first, in the order
// every save of a stay takes them.

#include "database/procedures/frontpageprocedures.h"

#include "database/engine/dberror.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <span>

namespace qndb {

namespace {

// The page row's fields the save takes from the XML; the stay's own fields shown on the page
// (inpatient number, admission, departments, bed) are the stay's and are not written here.
const RecordField kPageFields[] = {
    {"VAA66", "病案号", RecordField::Text, 20},     {"ABJ01", "ABJ01", RecordField::Text, 2},
    {"IAK05", "IAK05", RecordField::Text, 30},      {"IAA05", "IAA05", RecordField::Text, 64},
    {"ABW01", "ABW01", RecordField::Text, 2},       {"VAA12", "出生日期", RecordField::Date, 0},
    {"VAA10", "年龄", RecordField::Integer, 0},     {"AAU01", "AAU01", RecordField::Text, 1},
    {"ACK01", "ACK01", RecordField::Text, 2},       {"AAT02", "AAT02", RecordField::Text, 64},
    {"ACC02", "ACC02", RecordField::Text, 64},      {"ABQ02", "ABQ02", RecordField::Text, 32},
    {"VAA15", "VAA15", RecordField::Text, 20},      {"ABL01", "ABL01", RecordField::Text, 4},
    {"VAA78", "VAA78", RecordField::Text, 1},       {"VAE62", "VAE62", RecordField::Text, 128},
    {"VAE60", "VAE60", RecordField::Text, 64},      {"VAE57", "VAE57", RecordField::Text, 128},
    {"VAE58", "户籍邮编", RecordField::Text, 6},    {"BAQ01", "BAQ01", RecordField::Integer, 0},
    {"BAQ02", "BAQ02", RecordField::Text, 20},      {"BAQ03", "BAQ03", RecordField::Text, 128},
    {"VAA47", "VAA47", RecordField::Text, 128},     {"VAA48", "VAA48", RecordField::Text, 30},
    {"VAA49", "VAA49", RecordField::Text, 128},     {"VAA50", "单位邮编", RecordField::Text, 6},
    {"VAA51", "VAA51", RecordField::Text, 64},      {"VAA52", "VAA52", RecordField::Text, 40},
    {"VAA28", "VAA28", RecordField::Text, 128},     {"VAA31", "VAA31", RecordField::Text, 64},
    {"VAA32", "VAA32", RecordField::Text, 64},      {"VAA33", "VAA33", RecordField::Text, 128},
    {"VAE55", "VAE55", RecordField::Text, 30},      {"VAE68", "VAE68", RecordField::Text, 64},
    {"VAE71", "VAE71", RecordField::Text, 30},      {"VAE70", "VAE70", RecordField::Text, 128},
    {"AAZ02", "AAZ02", RecordField::Text, 32},      {"VAM02", "VAM02", RecordField::Text, 64},
    {"ABO01", "ABO01", RecordField::Text, 2},       {"ABR01", "ABR01", RecordField::Text, 2},
    {"VAM04", "VAM04", RecordField::Integer, 0},    {"VAM06", "VAM06", RecordField::Integer, 0},
    {"VAM03", "VAM03", RecordField::Text, 64},      {"VAM87", "术前住院天数", RecordField::Integer, 0},
    {"VAE27", "住院天数", RecordField::Integer, 0}, {"ABV01", "ABV01", RecordField::Text, 2},
    {"VAE73", "VAE73", RecordField::Text, 1},       {"VAM15", "治疗内容", RecordField::Text, 255},
    {"VAM18", "VAM18", RecordField::Integer, 0},    {"VAE83", "备注", RecordField::Text, 500},
    {"BCE03A", "BCE03A", RecordField::Text, 20},    {"VAE30", "入院后确诊日期", RecordField::Date, 0},
    {"ABX01C", "ABX01C", RecordField::Text, 2},     {"BAK01A", "BAK01A", RecordField::Integer, 0},
    {"BAK05A", "BAK05A", RecordField::Text, 128},   {"ICD10A", "ICD10A", RecordField::Text, 32},
    {"BAK01B", "BAK01B", RecordField::Integer, 0},  {"BAK05B", "BAK05B", RecordField::Text, 128},
    {"ICD10B", "ICD10B", RecordField::Text, 32},    {"BAK01C", "BAK01C", RecordField::Integer, 0},
    {"BAK05C", "BAK05C", RecordField::Text, 128},   {"ICD10C", "ICD10C", RecordField::Text, 32},
    {"BAK01D", "BAK01D", RecordField::Integer, 0},  {"BAK05D", "BAK05D", RecordField::Text, 128},
    {"ICD10D", "ICD10D", RecordField::Text, 32},    {"BAK01H", "BAK01H", RecordField::Integer, 0},
    {"BAK05H", "BAK05H", RecordField::Text, 128},   {"ICD10H", "ICD10H", RecordField::Text, 32},
    {"BAK01N", "BAK01N", RecordField::Integer, 0},  {"BAK05N", "BAK05N", RecordField::Text, 128},
    {"ICD10N", "ICD10N", RecordField::Text, 32},    {"BAK01P", "BAK01P", RecordField::Integer, 0},
    {"BAK05P", "BAK05P", RecordField::Text, 128},   {"ICD10P", "ICD10P", RecordField::Text, 32},
    {"BAK01S", "BAK01S", RecordField::Integer, 0},  {"BAK05S", "BAK05S", RecordField::Text, 128},
    {"ICD10S", "ICD10S", RecordField::Text, 32},    {"BAK01E", "BAK01E", RecordField::Integer, 0},
    {"BAK05E", "BAK05E", RecordField::Text, 128},   {"ICD10E", "ICD10E", RecordField::Text, 32},
    {"BAK01F", "BAK01F", RecordField::Integer, 0},  {"BAK05F", "BAK05F", RecordField::Text, 128},
    {"ICD10F", "ICD10F", RecordField::Text, 32},    {"BAK01G", "BAK01G", RecordField::Integer, 0},
    {"BAK05G", "BAK05G", RecordField::Text, 128},   {"ICD10G", "ICD10G", RecordField::Text, 32},
    {"VAM86", "VAM86", RecordField::Text, 30},      {"VAM32", "VAM32", RecordField::Text, 4},
    {"VAM80", "VAM80", RecordField::Text, 30},      {"VAM81", "VAM81", RecordField::Text, 30},
    {"VAM84", "VAM84", RecordField::Text, 30},      {"VAM85", "VAM85", RecordField::Text, 30},
    {"VAM82", "VAM82", RecordField::Text, 30},      {"VAM07", "VAM07", RecordField::Text, 4},
    {"VAM21", "VAM21", RecordField::Integer, 0},    {"VAM22", "VAM22", RecordField::Integer, 0},
    {"VAM23", "VAM23", RecordField::Integer, 0},    {"VAM24", "VAM24", RecordField::Integer, 0},
    {"VAM78", "VAM78", RecordField::Integer, 0},    {"VAM79", "VAM79", RecordField::Integer, 0},
    {"VAM25", "VAM25", RecordField::Integer, 0},    {"VAM19", "VAM19", RecordField::Integer, 0},
    {"VAM20", "VAM20", RecordField::Integer, 0},    {"VAM08", "VAM08", RecordField::Integer, 0},
    {"VAM09", "VAM09", RecordField::Integer, 0},    {"VAM10", "VAM10", RecordField::Integer, 0},
    {"VAE33", "抢救次数", RecordField::Integer, 0}, {"VAE34", "成功次数", RecordField::Integer, 0},
    {"VAM17", "VAM17", RecordField::Text, 1},       {"VAM12", "VAM12", RecordField::Integer, 0},
    {"VAM13", "VAM13", RecordField::Integer, 0},    {"VAM11", "VAM11", RecordField::Integer, 0},
    {"VAM38", "VAM38", RecordField::Text, 128},     {"VAM39", "死亡时间", RecordField::Date, 0},
    {"VAE38", "VAE38", RecordField::Integer, 0},    {"VAM40", "VAM40", RecordField::Integer, 0},
    {"VAM41", "VAM41", RecordField::Integer, 0},    {"VAM42", "VAM42", RecordField::Integer, 0},
    {"VAM43", "VAM43", RecordField::Integer, 0},    {"VAE35", "VAE35", RecordField::Integer, 0},
    {"VAE36", "随诊周期", RecordField::Integer, 0}, {"VAE37", "VAE37", RecordField::Text, 1},
    {"VAM45", "VAM45", RecordField::Integer, 0},    {"VAM46", "VAM46", RecordField::Integer, 0},
    {"VAM49", "VAM49", RecordField::Integer, 0},    {"VAM55", "VAM55", RecordField::Integer, 0},
    {"VAM56", "VAM56", RecordField::Integer, 0},    {"VAM47", "VAM47", RecordField::Integer, 0},
    {"VAM48", "VAM48", RecordField::Integer, 0},    {"VAM37", "VAM37", RecordField::Integer, 0},
    {"VAM66", "VAM66", RecordField::Integer, 0},    {"VAM50", "VAM50", RecordField::Text, 20},
    {"VAM51", "VAM51", RecordField::Text, 20},      {"VAM52", "VAM52", RecordField::Text, 20},
    {"VAM53", "VAM53", RecordField::Text, 20},      {"VAM54", "VAM54", RecordField::Text, 20},
    {"VAM57", "VAM57", RecordField::Integer, 0},    {"VAM58", "VAM58", RecordField::Integer, 0},
    {"VAM59", "VAM59", RecordField::Integer, 0},    {"VAM60", "VAM60", RecordField::Integer, 0},
    {"VAM61", "VAM61", RecordField::Integer, 0},    {"VAM62", "VAM62", RecordField::Integer, 0},
    {"VAM64", "VAM64", RecordField::Integer, 0},    {"VAM74", "VAM74", RecordField::Text, 64},
    {"VAM72", "VAM72", RecordField::Integer, 0},    {"VAM73", "VAM73", RecordField::Integer, 0},
    {"VAM75", "使用天数", RecordField::Integer, 0}, {"VAM76", "VAM76", RecordField::Integer, 0},
    {"VAM77", "VAM77", RecordField::Integer, 0},    {"VAM26", "VAM26", RecordField::Text, 20},
    {"VAM27", "VAM27", RecordField::Text, 20},      {"VAM31", "VAM31", RecordField::Text, 20},
    {"BCE03C", "BCE03C", RecordField::Text, 20},    {"VAM28", "VAM28", RecordField::Text, 20},
    {"VAM29", "VAM29", RecordField::Text, 20},      {"VAM30", "VAM30", RecordField::Text, 20},
    {"BCE03", "BCE03", RecordField::Text, 20},      {"VAM68", "VAM68", RecordField::Text, 20},
    {"VAM70", "VAM70", RecordField::Text, 20},      {"VAM33", "VAM33", RecordField::Text, 1},
    {"VAM34", "VAM34", RecordField::Text, 20},      {"VAM35", "VAM35", RecordField::Text, 20},
    {"VAM36", "质控日期", RecordField::Date, 0},    {"VAM71", "创建日期", RecordField::Date, 0},
    {"VAE84", "VAE84", RecordField::Integer, 0}};

// The sections' fields, each row also carrying its stay (VAA07) and position (SEQNO).
const RecordField kVAO1Fields[] = {
    {"VAF01", "VAF01", RecordField::Integer, 0}, {"ACF01", "ACF01", RecordField::Integer, 0},
    {"VAO10", "VAO10", RecordField::Integer, 0}, {"VAO11", "VAO11", RecordField::Integer, 0},
    {"VAO07", "VAO07", RecordField::Integer, 0}, {"BAK01A", "BAK01A", RecordField::Integer, 0},
    {"BAK05", "名称", RecordField::Text, 128},   {"BAK02", "BAK02", RecordField::Text, 32},
    {"ABX01", "ABX01", RecordField::Text, 2},    {"VAO19", "发生(现)日期", RecordField::Date, 0},
    {"VAO18", "VAO18", RecordField::Integer, 0}};
// Each field list gives the columns converted from a section row. WriteSection also uses it, in
// the same order, as the column list of the before image when a stored row is deleted.
const RecordField kVBP1Fields[] = {{"BCK01", "BCK01", RecordField::Integer, 0},
                                   {"BCK03", "BCK03", RecordField::Text, 64},
                                   {"VBP06", "转科日期", RecordField::Date, 0}};
const RecordField kRAB1Fields[] = {
    {"RAB03", "手术日期", RecordField::Date, 0}, {"BAK05", "名称", RecordField::Text, 128},
    {"BAK02", "BAK02", RecordField::Text, 32},   {"BCE03A", "BCE03A", RecordField::Text, 20},
    {"BCE03B", "BCE03B", RecordField::Text, 20}, {"BCE03C", "BCE03C", RecordField::Text, 20},
    {"RAB09", "RAB09", RecordField::Text, 64},   {"AAB01", "AAB01", RecordField::Text, 2},
    {"ABD01", "ABD01", RecordField::Text, 2},    {"BCE03D", "BCE03D", RecordField::Text, 20}};
const RecordField kRAC1Fields[] = {
    {"RAC01", "分娩时间", RecordField::Date, 0}, {"RAC02", "RAC02", RecordField::Integer, 0},
    {"RAC03", "RAC03", RecordField::Integer, 0}, {"RAC04", "RAC04", RecordField::Integer, 0},
    {"RAC05", "RAC05", RecordField::Integer, 0}, {"RAC06", "RAC06", RecordField::Integer, 0},
    {"RAC07", "RAC07", RecordField::Text, 20},   {"RAC08", "RAC08", RecordField::Text, 20},
    {"RAC09", "RAC09", RecordField::Text, 20},   {"RAC10", "RAC10", RecordField::Text, 20},
    {"RAC11", "RAC11", RecordField::Text, 20}};
const RecordField kRAD1Fields[] = {
    {"VAP01", "VAP01", RecordField::Integer, 0}, {"ROWNR", "ROWNR", RecordField::Integer, 0},
    {"RAD05", "RAD05", RecordField::Text, 64},   {"ABW01", "ABW01", RecordField::Text, 2},
    {"RAD07", "生日", RecordField::Date, 0},     {"RAD08", "RAD08", RecordField::Integer, 0},
    {"RAD09", "RAD09", RecordField::Text, 64},   {"RAD10", "RAD10", RecordField::Text, 64},
    {"RAD11", "RAD11", RecordField::Integer, 0}, {"RAD12", "RAD12", RecordField::Text, 20},
    {"RAD13", "RAD13", RecordField::Integer, 0}, {"RAD14", "RAD14", RecordField::Text, 20},
    {"RAD15", "RAD15", RecordField::Integer, 0}, {"RAD16", "RAD16", RecordField::Integer, 0},
    {"RAD17", "RAD17", RecordField::Integer, 0}, {"RAD18", "RAD18", RecordField::Integer, 0},
    {"RAD19", "RAD19", RecordField::Integer, 0}, {"RAD20", "RAD20", RecordField::Integer, 0},
    {"RAD21", "RAD21", RecordField::Text, 20},   {"RAD22", "RAD22", RecordField::Text, 20},
    {"RAD23", "RAD23", RecordField::Integer, 0}, {"RAD24", "RAD24", RecordField::Integer, 0},
    {"RAD25", "RAD25", RecordField::Integer, 0}, {"RAD26", "RAD26", RecordField::Integer, 0},
    {"RAD27", "RAD27", RecordField::Integer, 0}, {"RAD28", "RAD28", RecordField::Integer, 0},
    {"RAD29", "RAD29", RecordField::Text, 128},  {"RAD30", "RAD30", RecordField::Text, 32},
    {"RAD31", "RAD31", RecordField::Integer, 0}, {"RAD32", "RAD32", RecordField::Integer, 0},
    {"RAD33", "RAD33", RecordField::Integer, 0}, {"RAD35", "死亡时间", RecordField::Date, 0}};
const RecordField kRAE1Fields[] = {{"ROWNR", "ROWNR", RecordField::Integer, 0},
                                   {"BAK01", "BAK01", RecordField::Integer, 0},
                                   {"BAK05", "名称", RecordField::Text, 128},
                                   {"RAE05", "RAE05", RecordField::Integer, 0}};
const RecordField kRAG1Fields[] = {
    {"RAG02", "RAG02", RecordField::Text, 64},   {"RAG03", "RAG03", RecordField::Integer, 0},
    {"RAG04", "RAG04", RecordField::Integer, 0}, {"RAG05", "RAG05", RecordField::Integer, 0},
    {"RAG06", "RAG06", RecordField::Text, 64},   {"RAG07", "RAG07", RecordField::Text, 64},
    {"RAG08", "RAG08", RecordField::Integer, 0}, {"RAG09", "RAG09", RecordField::Text, 64}};
const RecordField kRAF1Fields[] = {
    {"RAF03", "RAF03", RecordField::Text, 64},   {"BGL01", "BGL01", RecordField::Integer, 0},
    {"RAF05", "RAF05", RecordField::Text, 128},  {"RAF06", "RAF06", RecordField::Text, 20},
    {"RAF07", "RAF07", RecordField::Integer, 0}, {"RAF08", "RAF08", RecordField::Integer, 0},
    {"RAF09", "开始日期", RecordField::Date, 0}, {"RAF10", "结束日期", RecordField::Date, 0}};
const RecordField kRAH1Fields[] = {
    {"RAH03", "RAH03", RecordField::Text, 128},  {"RAH04", "起始日期", RecordField::Date, 0},
    {"RAH05", "终止日期", RecordField::Date, 0}, {"BBY01", "BBY01", RecordField::Integer, 0},
    {"BBY04", "BBY04", RecordField::Text, 64},   {"RAH06", "RAH06", RecordField::Text, 128},
    {"RAH07", "RAH07", RecordField::Text, 64},   {"RAH08", "RAH08", RecordField::Text, 20},
    {"RAH09", "RAH09", RecordField::Integer, 0}};
const RecordField kVAN1Fields[] = {{"VAN09", "记录时间", RecordField::Date, 0},
                                   {"BBX01", "BBX01", RecordField::Integer, 0},
                                   {"BBX05", "BBX05", RecordField::Text, 128}};
const RecordField kRAI1Fields[] = {{"ABA01", "ABA01", RecordField::Text, 10},
                                   {"ABA02", "ABA02", RecordField::Text, 64},
                                   {"RAI04", "金额", RecordField::Money, 0}};
const RecordField kRAA1Fields[] = {{"RAA06", "转科日期", RecordField::Date, 0},
                                   {"BCK01", "BCK01", RecordField::Integer, 0},
                                   {"BCK03A", "BCK03A", RecordField::Text, 64},
                                   {"BCK01A", "BCK01A", RecordField::Integer, 0},
                                   {"BCK03B", "BCK03B", RecordField::Text, 64}};

// One XML section mapped to the table it replaces rows in, with the fields converted from each of
// its rows. WriteSection reads every member.
struct Section {
    const char* name; // the element under Root
    const char* table;
    std::span<const RecordField> fields;
    // A value of 0 or more also restricts the stored rows to those with that VAO10, so WVAO1 and
    // CVAO1 each replace only their own half of VAO1. It also turns on the diagnosis checks and
    // fixes VAO10 and VAO07 on each written row.
    int medicine = -1; // VAO1: 0 western, 1 traditional medicine; -1 for other tables
};

// MedCaseInsert writes the sections in this order, and only those whose name PresentSections
// found. The two VAO1 entries share one field list and differ only in name and medicine.
const Section kSections[] = {
    {"WVAO1", "VAO1", kVAO1Fields, 0}, {"CVAO1", "VAO1", kVAO1Fields, 1}, {"VBP1", "VBP1", kVBP1Fields},
    {"RAB1", "RAB1", kRAB1Fields},     {"RAC1", "RAC1", kRAC1Fields},     {"RAD1", "RAD1", kRAD1Fields},
    {"RAE1", "RAE1", kRAE1Fields},     {"RAG1", "RAG1", kRAG1Fields},     {"RAF1", "RAF1", kRAF1Fields},
    {"RAH1", "RAH1", kRAH1Fields},     {"VAN1", "VAN1", kVAN1Fields},     {"RAI1", "RAI1", kRAI1Fields},
    {"RAA1", "RAA1", kRAA1Fields}};

// The diagnosis identifiers of the page row, each naming a catalogue entry when given.
const char* const kPageDiagnoses[] = {"BAK01A", "BAK01B", "BAK01C", "BAK01D", "BAK01E", "BAK01F",
                                      "BAK01G", "BAK01H", "BAK01N", "BAK01P", "BAK01S"};

// The sections the XML names under Root, present even when they hold no row: RecordXml answers
// rows only, and an empty section (clear it) must not be taken for an absent one (leave it).
QSet<QString> PresentSections(const QString& text) {
    QSet<QString> present;
    QXmlStreamReader reader(text);
    // The root element is depth 1 and its children are depth 2. The depth is raised only on a
    // start element and lowered on every end element, so it returns to 1 after each section
    // closes.
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth == 2)
            present.insert(reader.name().toString());
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return present;
}

// The row's fields; a field the row leaves out is empty on the page (the page writes no attribute
// for an empty field), so it is cleared, never kept from the stored row.
RecordColumns Convert(ProcedureCall& call, std::span<const RecordField> fields, const XmlRow& row) {
    // Adds every field of the list, in list order, whether or not the row gives it. The record
    // therefore always carries each column of the list, which Set relies on. A value that is blank
    // after trimming becomes a null QVariant; any other value goes through ConvertField.
    RecordColumns record;
    for (const RecordField& field : fields) {
        const QString value = row.value(QString::fromLatin1(field.name)).trimmed();
        record.Add(QString::fromLatin1(field.name),
                   value.isEmpty() ? QVariant() : ConvertField(call, field, value));
    }
    return record;
}

// Sets a column the record already carries.
void Set(RecordColumns& record, const QString& column, const QVariant& value) {
    record.values[record.columns.indexOf(column)] = value;
}

// Raises when a positive identifier has no BAK1 row. A null id skips the lookup, and so does any
// id that converts to zero or less.
void CheckDiagnosis(ProcedureCall& call, const QVariant& id) {
    if (id.isNull() || id.toLongLong() <= 0)
        return; // free text or a custom diagnosis without catalogue entry
    if (call.Db().Run(QStringLiteral("SELECT 1 FROM BAK1 WHERE BAK01 = ?"), {id}).IsEmpty())
        call.Raise(QStringLiteral("诊断[%1]不在诊断目录中.").arg(id.toLongLong()));
}

// The page row's own checks: rescues, discharge after admission, the record number held by no
// other patient, the coded diagnoses in the catalogue.
void CheckPage(ProcedureCall& call, const RecordColumns& page, qint64 vaa01, const QVariant& admitted,
               const QVariant& discharged) {
    // Null counts convert to 0. Rescues 2 with successes 3 raises, and rescues 2 with no successes
    // given (0 > 2 is false) passes.
    if (page.Value(QStringLiteral("VAE34")).toLongLong() > page.Value(QStringLiteral("VAE33")).toLongLong())
        call.Raise(QStringLiteral("成功次数不能大于抢救次数！"));
    // The order is checked only when both times are known. A missing admission or discharge time
    // skips the check.
    if (!admitted.isNull() && !discharged.isNull() && discharged.toDateTime() < admitted.toDateTime())
        call.Raise(QStringLiteral("出院日期不能早于入院时间！"));
    // The check excludes only rows of the same patient. Other stays of this patient may share the
    // number, and an empty number is not checked at all.
    const QString number = page.Value(QStringLiteral("VAA66")).toString();
    if (!number.isEmpty() &&
        !call.Db()
             .Run(QStringLiteral("SELECT 1 FROM VAM1 WHERE VAA66 = ? AND VAA01 <> ?"), {number, vaa01})
             .IsEmpty())
        call.Raise(QStringLiteral("该病案号已经被使用"));
    // Runs CheckDiagnosis on each of the eleven page diagnosis columns, so one uncatalogued coded
    // id is enough to raise.
    for (const char* id : kPageDiagnoses)
        CheckDiagnosis(call, page.Value(QString::fromLatin1(id)));
}

// The section's rows of the stay replace those stored, position by position: a row at a stored
// position keeps its line (its audit row tells what changed), further rows are added, stored rows
// beyond the new count are deleted.
void WriteSection(ProcedureCall& call, const Section& section, const QList<XmlRow>& rows, qint64 vae01,
                  QList<AuditEntry>& audit) {
    Connection& db = call.Db();
    const QString table = QString::fromLatin1(section.table);
    const QString key = QStringLiteral("LineID");
    // The medicine value comes from kSections, not from the XML, and is formatted straight into
    // the statement. For non-VAO1 tables the filter is empty, and every row of the stay counts as
    // stored.
    const QString ofStay =
        section.medicine < 0 ? QString() : QStringLiteral(" AND VAO10 = %1").arg(section.medicine);
    // Stored lines are ordered by SEQNO so that stored.Value(i, 0) is the line at position i + 1.
    // That is the line the i-th new record overwrites.
    const RowSet stored = db.Run(
        QStringLiteral("SELECT LineID FROM %1 WHERE VAA07 = ?%2 ORDER BY SEQNO").arg(table, ofStay), {vae01});
    // A line left blank on the page (a card never filled in) is no record.
    QList<RecordColumns> records;
    // Blank rows are dropped before positions are numbered. Kept rows get dense positions 1..n,
    // and a blank row in the middle consumes no stored line.
    for (const XmlRow& row : rows) {
        RecordColumns record = Convert(call, section.fields, row);
        if (std::any_of(record.values.cbegin(), record.values.cend(),
                        [](const QVariant& v) { return !v.isNull(); }))
            records.append(record);
    }
    for (int i = 0; i < records.size(); ++i) {
        RecordColumns& record = records[i];
        // Only the VAO1 sections get here. Each row must have a name, its BAK01A must pass the
        // catalogue check, and VAO10 and VAO07 are overwritten whatever the XML gave.
        if (section.medicine >= 0) {
            if (record.Value(QStringLiteral("BAK05")).toString().isEmpty())
                call.Raise(QStringLiteral("出院诊断不能为空!"));
            CheckDiagnosis(call, record.Value(QStringLiteral("BAK01A")));
            Set(record, QStringLiteral("VAO10"), section.medicine);
            Set(record, QStringLiteral("VAO07"), 1);
        }
        // VAA07 and SEQNO are not in any field list, so they are appended after conversion. They
        // are therefore written on every insert and update but never read into a before image on
        // delete.
        record.Add(QStringLiteral("VAA07"), vae01);
        record.Add(QStringLiteral("SEQNO"), i + 1);
        // Example: with 3 stored lines and 5 records, positions 1 to 3 update the stored lines in
        // place, and positions 4 and 5 draw new LineID values. With 3 stored lines and 2 records,
        // the loop below deletes the third line.
        const bool insert = i >= stored.rows.size();
        // Stored lines are reused by position, not matched by content. Reordering rows on the page
        // rewrites lines in place rather than moving them.
        const qint64 line = insert ? DrawIdentifier(db, table, key) : stored.Value(i, 0).toLongLong();
        audit.append(WriteRecordAudited(db, table, key, line, record, insert, db.Actor()));
    }
    // Runs only when fewer records remain than were stored. When the section is present but empty,
    // every stored line of the stay (and of the medicine for VAO1) is deleted here.
    for (int i = int(records.size()); i < stored.rows.size(); ++i) {
        const qint64 line = stored.Value(i, 0).toLongLong();
        // A delete entry has an empty after image. Its before image is filled below from the
        // section's field columns.
        AuditEntry deleted{table,    QString::number(line), QStringLiteral("delete"), {}, {}, db.Actor(),
                           QString()};
        QStringList columns;
        for (const RecordField& field : section.fields)
            columns.append(QString::fromLatin1(field.name));
        // The before values must be read before the DELETE, because afterwards the row is gone and
        // before.Value would find nothing to record.
        const RowSet before = db.Run(QStringLiteral("SELECT %1 FROM %2 WHERE LineID = ?")
                                         .arg(columns.join(QStringLiteral(", ")), table),
                                     {line});
        // Column c of the select is columns[c], because both come from the same field list in the
        // same order.
        for (int c = 0; c < columns.size(); ++c)
            deleted.before.insert(columns[c], before.Value(0, c));
        db.Run(QStringLiteral("DELETE FROM %1 WHERE LineID = ?").arg(table), {line});
        audit.append(deleted);
    }
}

// Arguments of QNPatient_MedCase_INSERT by position.
enum Arg { kXml, kVAA01, kVAE01, kEmpId, kEmpCode, kEmpName, kUpVAE26 };

// QNPatient_MedCase_INSERT :Xml, @VAA01, @VAE01, :EmpId, :EmpCode, :EmpName, :UpVAE26 — the stay
// is the one of the page row (VAM1's VAE01). With UpVAE26 1 the discharge date of the page row is
// written to the stay.
void MedCaseInsert(ProcedureCall& call) {
    Connection& db = call.Db();
    // The XML text is read twice: RecordXml gives the rows, and PresentSections tells an empty
    // section from one the XML leaves out.
    const QString text = call.ArgText(kXml);
    const RecordXml xml = RecordXml::Parse(text);
    const QSet<QString> present = PresentSections(text);
    const QList<XmlRow> pageRows = xml.Rows(QStringLiteral("VAM1"));
    // Exactly one VAM1 row is accepted. Both zero and two or more page rows raise before anything
    // is read or locked.
    if (pageRows.size() != 1)
        call.Raise(QStringLiteral("首页数据缺少病案首页记录."));
    bool ok = false;
    // ok is false for an empty or non-numeric VAE01. Together with the sign check, only a positive
    // stay number passes.
    const qint64 vae01 = pageRows.first().value(QStringLiteral("VAE01")).trimmed().toLongLong(&ok);
    if (!ok || vae01 <= 0)
        call.Raise(QStringLiteral("首页数据缺少就诊记录."));
    // The patient is taken from the stored stay, not from the XML. It is read once here to know
    // which patient row to lock.
    const RowSet stay = db.Run(QStringLiteral("SELECT VAA01 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    if (stay.IsEmpty())
        call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
    const qint64 vaa01 = stay.Value(0, 0).toLongLong();
    // These self-assigning updates change no value. They exist only to take the row locks, the
    // patient before the stay.
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    // Read again under the locks: a merge may have moved the stay meanwhile.
    const RowSet locked =
        db.Run(QStringLiteral("SELECT VAA01, VAE11, VAE26 FROM VAE1 WHERE VAE01 = ?"), {vae01});
    // If the stay now belongs to another patient, the patient locked above is the wrong one, and
    // the save raises instead of writing.
    if (locked.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("就诊记录[%1]已转到其他病人，请重新打开首页.").arg(vae01));

    // Page fields missing from the XML are cleared, as Convert does for every field.
    RecordColumns page = Convert(call, kPageFields, pageRows.first());
    const bool updateDischarge = call.ArgInt(kUpVAE26) == 1;
    const RecordField dischargeField{"VAE26", "出院日期", RecordField::Date, 0};
    const QString dischargeText = pageRows.first().value(QStringLiteral("VAE26")).trimmed();
    // The discharge date that will stand after the save is the one checked. When UpVAE26 is 1 and
    // the XML gives VAE26, that converted value is used; in every other case the stay's stored
    // VAE26 is used.
    const QVariant discharged = updateDischarge && !dischargeText.isEmpty()
                                    ? ConvertField(call, dischargeField, dischargeText)
                                    : locked.Value(0, 2);
    CheckPage(call, page, vaa01, locked.Value(0, 1), discharged);
    // VAE84 is normalised to a flag. A null value, 0, 2 or any other value except 1 is stored as
    // 0.
    if (page.Value(QStringLiteral("VAE84")).toInt() != 1)
        Set(page, QStringLiteral("VAE84"), 0);
    // VAA01 always comes from the locked stay. VAE85 is stamped with the current time on every
    // save, whether the page is inserted or updated.
    page.Add(QStringLiteral("VAA01"), vaa01);
    page.Add(QStringLiteral("VAE85"), QDateTime::currentDateTime());
    // VAM1 is keyed by VAE01, so a stay has at most one page row. An existing row is updated and a
    // missing one is inserted.
    const bool newPage = db.Run(QStringLiteral("SELECT 1 FROM VAM1 WHERE VAE01 = ?"), {vae01}).IsEmpty();
    QList<AuditEntry> audit{WriteRecordAudited(db, QStringLiteral("VAM1"), QStringLiteral("VAE01"), vae01,
                                               page, newPage, db.Actor())};
    // Only VAE26 is written to the stay, and always as an update of the existing VAE1 row. When
    // UpVAE26 is 1 but the XML gives no VAE26, the stay is left alone.
    if (updateDischarge && !dischargeText.isEmpty()) {
        RecordColumns visit;
        visit.Add(QStringLiteral("VAE26"), discharged);
        audit.append(WriteRecordAudited(db, QStringLiteral("VAE1"), QStringLiteral("VAE01"), vae01, visit,
                                        false, db.Actor()));
    }
    // Sections absent from the XML are not touched. A present section goes to WriteSection even
    // when xml.Rows gives it no row, and that clears it.
    for (const Section& section : kSections)
        if (present.contains(QString::fromLatin1(section.name)))
            WriteSection(call, section, xml.Rows(QString::fromLatin1(section.name)), vae01, audit);
    // Every collected entry, including those WriteSection added, is stamped with the locked
    // patient before the single write of the audit list.
    for (AuditEntry& entry : audit)
        entry.patient = vaa01;
    WriteAudits(db, audit);
}

} // namespace

// Repoints every page row of the merged patient to the kept one, in VAE01 order. Each move is
// recorded in VAM1_MergeMove under mergeId with its former patient, so ReturnFrontPagesOfMerge can
// reverse it. Audit entries are only appended to the caller's list; this function does not write
// them.
void MoveFrontPagesInMerge(Connection& db, qint64 mergeId, qint64 merged, qint64 kept, const QString& user,
                           QList<AuditEntry>& audit) {
    const RowSet rows =
        db.Run(QStringLiteral("SELECT VAE01 FROM VAM1 WHERE VAA01 = ? ORDER BY VAE01"), {merged});
    // row[0] is the page's VAE01. The same value keys the update, the move record and the audit
    // entry.
    for (const QVariantList& row : rows.rows) {
        db.Run(QStringLiteral("UPDATE VAM1 SET VAA01 = ? WHERE VAE01 = ?"), {kept, row[0]});
        db.Run(QStringLiteral("INSERT INTO VAM1_MergeMove(MergeID, VAE01, FromVAA01) VALUES(?, ?, ?)"),
               {mergeId, row[0], merged});
        // The audit entry records VAA01 changing from merged to kept, and its last member assigns
        // the entry to the kept patient.
        audit.append({QStringLiteral("VAM1"),
                      row[0].toString(),
                      QStringLiteral("update"),
                      {{QStringLiteral("VAA01"), merged}},
                      {{QStringLiteral("VAA01"), kept}},
                      user,
                      QString(),
                      {},
                      kept});
    }
}

// Returns the page rows moved by mergeId to the patients they came from. It refuses when any of
// them has changed since the merge.
void ReturnFrontPagesOfMerge(Connection& db, qint64 mergeId, qint64 kept, const QString& user,
                             QList<AuditEntry>& audit) {
    // The LEFT JOIN keeps a move row even when its page row no longer exists. In that case p.VAA01
    // comes back null and the check below rejects it.
    const RowSet moves = db.Run(QStringLiteral("SELECT m.VAE01, m.FromVAA01, p.VAA01 FROM VAM1_MergeMove m "
                                               "LEFT JOIN VAM1 p ON p.VAE01 = m.VAE01 WHERE m.MergeID = ? "
                                               "ORDER BY m.VAE01"),
                                {mergeId});
    // All moves are checked before any update. One page row that is missing or now belongs to
    // another patient throws, and no page is returned.
    for (const QVariantList& m : moves.rows)
        if (m[2].isNull() || m[2].toLongLong() != kept)
            throw EDbError(
                QStringLiteral("合并后[VAM1]记录[%1]已被改动，不能撤销合并.").arg(m[0].toString()));
    // m[1] is the patient recorded at merge time. Each page goes back to it, and the audit entry
    // is assigned to that patient, not to kept.
    for (const QVariantList& m : moves.rows) {
        db.Run(QStringLiteral("UPDATE VAM1 SET VAA01 = ? WHERE VAE01 = ?"), {m[1], m[0]});
        audit.append({QStringLiteral("VAM1"),
                      m[0].toString(),
                      QStringLiteral("update"),
                      {{QStringLiteral("VAA01"), kept}},
                      {{QStringLiteral("VAA01"), m[1]}},
                      user,
                      QString(),
                      {},
                      m[1].toLongLong()});
    }
}

// Registers MedCaseInsert with seven parameters. Their order gives the positions named by Arg, so
// adding or reordering a parameter means changing that enum to match.
void RegisterFrontPageProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("QNPatient_MedCase_INSERT"),
                          {{QStringLiteral("Xml"), FieldType::Text},
                           {QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("EmpId"), FieldType::Integer},
                           {QStringLiteral("EmpCode"), FieldType::Text},
                           {QStringLiteral("EmpName"), FieldType::Text},
                           {QStringLiteral("UpVAE26"), FieldType::Integer}},
                          MedCaseInsert);
}

} // namespace qndb
