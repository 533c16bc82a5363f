/*
 * Builds, once, the table of look-ups the registration window offers, each keyed by the row that
 * opens it. An entry names the script that lists the choices, how the list behaves, which columns
 * of the picked record go into which record fields and, for some entries, script arguments taken
 * from the record as it stands. RegistrationPickerOf finds a row's entry in that table.
 * PickerRefusal says when a look-up's argument fields are still unfilled, and DiagnosisTypedAsName
 * says when the three diagnosis look-ups are to do nothing.
 */
#include "package/features/admission/registrationpickers.h"

#include "package/core/helpers.h"
#include "package/data/memtable.h"

namespace {

constexpr int Listed = 0x180001; // a list to choose from, searched by code and name
constexpr int Searched = 0x90001;

// Trimmed text of a record field, used to build script arguments from what the clerk has already
// filled in.
QString Text(const TMemTable& record, const char* field) {
    return record.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

// The regions one level under the region named in the parent row (script 8040): 1 the cities of
// a province, 2 the districts of a city.
TRecordPicker RegionUnder(const char* row, const char* parent, int level) {
    // Picks a region below the one named in the parent row, and copies the picked ABU02 into the
    // row itself. Rows chain this way: VAE60 is picked first, VAE61 lists level 1 under VAE60's
    // name, and VCT41 lists level 2 under VAE61's name.
    return {QString::fromLatin1(row),
            8040,
            Searched,
            {},
            {{"ABU02", row}},
            [parent, level](const TMemTable& record) {
                // The parent's text is read when the list opens, so an empty parent row sends an
                // empty quoted name.
                return TArgList{qn::QuotedStr(Text(record, parent)), level};
            }};
}

// The diagnosis catalogue of one kind (script 624): the picked diagnosis's id and name.
TRecordPicker Diagnosis(const char* row, const char* kind, int mode, const char* id) {
    // Only the kind letter is passed as an argument. Each diagnosis row writes the picked BAK01
    // into its own id field and BAK05 into its own row.
    return {QString::fromLatin1(row),
            624,
            mode,
            {},
            {{"BAK01", id, true}, {"BAK05", row}},
            [kind](const TMemTable&) { return TArgList{qn::QuotedStr(QString::fromLatin1(kind))}; }};
}

} // namespace

const QList<TRecordPicker>& RegistrationPickers() {
    // A function-local static: built on the first call and shared by every later one, so the
    // pointers RegistrationPickerOf returns stay valid. BBY05 searches by what is typed: the
    // trimmed text is sent quoted with a trailing %. VAE62 and VAE57 also copy the picked
    // province, Area and City into their region rows, so one pick fills the whole chain.
    static const QList<TRecordPicker> pickers = {
        {QStringLiteral("InDept"), 622, Listed, {}, {{"BCK01", "BCK01B", true}, {"BCK03", "InDept"}}},
        {QStringLiteral("InWard"),
         2026,
         Listed,
         {},
         {{"BCK01", "BCK01A", true}, {"BCK03", "InWard"}},
         [](const TMemTable& record) {
             // The ward list is restricted by the department already in BCK01B.
             // TRegistrationRecord::DepartmentPicked clears the ward when that department changes.
             return TArgList{record.FieldByName(QStringLiteral("BCK01B")).AsInteger()};
         }},
        {QStringLiteral("BCQ04B"),
         17106,
         Listed,
         {},
         {{"BCQ04", "BCQ04B"}},
         [](const TMemTable& record) {
             // The bed list takes the ward id and then the department id; PickerRefusal checks
             // both before the look-up opens.
             return TArgList{record.FieldByName(QStringLiteral("BCK01A")).AsInteger(),
                             record.FieldByName(QStringLiteral("BCK01B")).AsInteger()};
         }},
        {QStringLiteral("BBY05"),
         621,
         1,
         {},
         {{"BBY01", "AAG01", true}, {"BBY05", "BBY05"}},
         [](const TMemTable& record) { return TArgList{qn::QuotedStr(Text(record, "BBY05") + u'%')}; }},
        {QStringLiteral("BCE03A"), 623, Listed, {}, {{"BCE02", "BCE02A"}, {"BCE03", "BCE03A"}}},
        {QStringLiteral("BCE03B"), 623, Listed, {}, {{"BCE03", "BCE03B"}}},
        {QStringLiteral("BCE03C"), 623, 0x80001, {}, {{"BCE02", "BCE02C"}, {"BCE03", "BCE03C"}}},
        Diagnosis("BAK05A", "D", Listed, "BAK01A"),
        Diagnosis("BAK05B", "B", 0x1, "BAK01B"),
        Diagnosis("BAK05C", "D", 0x100001, "BAK01C"),
        {QStringLiteral("VAE86"), 1014, Searched, {}, {{"BCE03", "VAE86"}}},
        {QStringLiteral("CManage"), 10166, Listed, {}, {{"BCE01", "CManageId", true}, {"BCE03", "CManage"}}},
        {QStringLiteral("QueryPeople"),
         10166,
         Listed,
         {},
         {{"BCE01", "QueryPeopleId", true}, {"BCE03", "QueryPeople"}}},
        {QStringLiteral("SCF04"),
         5249,
         0xC0001,
         {},
         {{"SCF01", "SCF01", true},
          {"SCF04", "SCF04"},
          {"SCA01", "SCA01", true},
          {"BCE01D", "QueryPeopleId", true},
          {"BCE03D", "QueryPeople"}}},
        {QStringLiteral("IAD04"),
         2715,
         Searched,
         {},
         {{"IAD03", "IAD03"}, {"IAD04", "IAD04"}},
         [](const TMemTable& record) {
             // The insurance disease list belongs to the institution in IAA01; PickerRefusal stops
             // this look-up while IAA01 is below 1.
             return TArgList{record.FieldByName(QStringLiteral("IAA01")).AsInteger()};
         }},
        {QStringLiteral("ABL02"), 1339, Listed, {}, {{"ABL01", "ABL01"}, {"ABL02", "ABL02"}}},
        {QStringLiteral("ACK02"), 593, Listed, {}, {{"ACK01", "ACK01"}, {"ACK02", "ACK02"}}},
        {QStringLiteral("ACC02"), 596, Listed, {}, {{"ACC02", "ACC02"}}},
        {QStringLiteral("AAY02"), 43, Listed, {}, {{"AAY02", "AAY02"}}},
        {QStringLiteral("ABQ02"), 39, Listed, {}, {{"ABQ02", "ABQ02"}}},
        {QStringLiteral("ACM02"), 594, Listed, {}, {{"ACM02", "ACM02"}}},
        {QStringLiteral("AAT02"), 595, 1, {}, {{"AAT02", "AAT02"}}},
        {QStringLiteral("BDP02"), 4169, Listed, {}, {{"BDP02", "BDP02"}}},
        {QStringLiteral("ABC02"), 575, Listed, {}, {{"ABC02", "ABC02"}}},
        {QStringLiteral("ABK02"), 620, Listed, {}, {{"ABK02", "ABK02"}}},
        {QStringLiteral("ABZ02"), 626, Listed, {}, {{"ABZ02", "ABZ02"}}},
        {QStringLiteral("BDX02"), 617, Listed, {}, {{"BDX02", "BDX02"}}},
        {QStringLiteral("AAZ02"), 597, Listed, {}, {{"AAZ02", "AAZ02"}}},
        {QStringLiteral("VAE60"), 207, Searched, {}, {{"ABU02", "VAE60"}}},
        {QStringLiteral("VCT37"), 207, Searched, {}, {{"ABU02", "VCT37"}}},
        {QStringLiteral("VCT32"), 207, Searched, {}, {{"ABU02", "VCT32"}}},
        {QStringLiteral("VCT35"), 207, Searched, {}, {{"ABU02", "VCT35"}}},
        RegionUnder("VAE61", "VAE60", 1),
        RegionUnder("VCT41", "VAE61", 2),
        RegionUnder("VCT38", "VCT37", 1),
        RegionUnder("VCT39", "VCT38", 2),
        RegionUnder("VCT33", "VCT32", 1),
        RegionUnder("VCT34", "VCT33", 2),
        RegionUnder("VCT36", "VCT35", 1),
        {QStringLiteral("VAE62"),
         598,
         Searched,
         {3},
         {{"province", "VAE60"},
          {"Area", "VAE61"},
          {"City", "VCT41"},
          {"ABU09", "VAE62"},
          {"ABU12", "VCT42"}}},
        {QStringLiteral("VAE57"),
         598,
         Searched,
         {3},
         {{"province", "VCT37"},
          {"Area", "VCT38"},
          {"City", "VCT39"},
          {"ABU09", "VAE57"},
          {"ABU12", "VAE58"}}},
        {QStringLiteral("VAE70"), 598, Searched, {3}, {{"ABU09", "VAE70"}}},
        {QStringLiteral("BAQ03"),
         600,
         Listed,
         {},
         {{"BAQ01", "BAQ01", true},
          {"BAQ02", "BAQ02"},
          {"BAQ03", "BAQ03"},
          {"BAQ08", "VAE55"},
          {"BAQ10", "VAE56"},
          {"BAQ11", "VAA50"},
          {"BAQ12", "VAA51"},
          {"BAQ13", "VAA52"}}},
    };
    return pickers;
}

// Linear search by exact, case-sensitive row name. The first matching entry wins, and the pointer
// refers into the static list.
const TRecordPicker* RegistrationPickerOf(const QString& field) {
    for (const TRecordPicker& picker : RegistrationPickers()) {
        if (picker.row == field)
            return &picker;
    }
    // A row with no look-up gets null rather than an empty picker.
    return nullptr;
}

std::optional<TPickerRefusal> PickerRefusal(const QString& field, const TMemTable& record) {
    // A value below 1, including 0 for an id not yet picked, counts as missing.
    const auto missing = [&](const char* id) {
        return record.FieldByName(QString::fromLatin1(id)).AsInteger() < 1;
    };
    if (field == u"IAD04" && missing("IAA01"))
        return TPickerRefusal{QStringLiteral("IAA01"), QStringLiteral("请选择保险机构！")};
    // The ward is checked before the department, so when both are empty the refusal names InWard.
    if (field == u"BCQ04B" && missing("BCK01A"))
        return TPickerRefusal{QStringLiteral("InWard"), QStringLiteral("请选择病区。")};
    if (field == u"BCQ04B" && missing("BCK01B"))
        return TPickerRefusal{QStringLiteral("InDept"), QStringLiteral("请选择科室。")};
    // Every other row may open, and so may these rows once their ids are set.
    return std::nullopt;
}

bool DiagnosisTypedAsName(const QString& field, const QString& parameter112) {
    // The parameter is trimmed, so " 1" counts. Any other value, including an empty one, keeps the
    // look-ups working. Only these three row names are affected.
    return parameter112.trimmed() == u"1" && (field == u"BAK05A" || field == u"BAK05B" || field == u"BAK05C");
}
