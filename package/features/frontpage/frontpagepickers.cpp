/*
 * Defines the front page's look-ups as data: page-row pickers keyed by field, and section-grid
 * pickers keyed by section and field. Each entry names a picker number and a mode. It also has
 * argument lists built from the row or the typed text. Its TPickerCopy entries copy a field of the
 * picked record into a field of the row, with a flag for integer values. Both lists are built
 * once, on first use, into function-local statics, and the look-ups return pointers into them that
 * stay valid for the rest of the process. Field names are matched without regard to case, but
 * section names must match exactly.
 */
#include "package/features/frontpage/frontpagepickers.h"

#include "package/core/helpers.h"
#include "package/data/memtable.h"
#include "package/features/frontpage/frontpagerules.h"

#include <QStringList>

namespace frontpage {

namespace {

// This mode is shared by every picker here except the BAQ03 employer picker, which uses mode 1.
constexpr int kMode = 1572865;

// The doctors ("01") or nurses ("02") of the staff picker, the picked name into the field.
TRecordPicker Staff(const char* field, const char* kind) {
    // Picker 623 copies the picked BCE03 name into the picker's own field.
    TRecordPicker picker{
        QString::fromLatin1(field), 623, kMode, {}, {{QStringLiteral("BCE03"), QString::fromLatin1(field)}}};
    const QString text = QString::fromLatin1(kind);
    // The kind text is captured by value, so the lambda can safely be called after this function
    // returns.
    picker.arguments = [text](const TMemTable&) { return TArgList{text}; };
    return picker;
}

TRecordPicker Place(const char* field, QList<TPickerCopy> copies) {
    // Place pickers use picker 598 with the fixed argument 3. Their copies decide which address
    // fields get filled.
    return {QString::fromLatin1(field), 598, kMode, {3}, std::move(copies)};
}

QList<TRecordPicker> BuildPickers() {
    // One picked value can fill several fields. For example, the VAE62 pick writes ABU09 into both
    // VAA28 and VAE62.
    QList<TRecordPicker> pickers{
        {QStringLiteral("AAT02"), 595, kMode, {}, {{QStringLiteral("AAT02"), QStringLiteral("AAT02")}}},
        Place("VAE62", {{QStringLiteral("province"), QStringLiteral("VAA31")},
                        {QStringLiteral("Area"), QStringLiteral("VAA32")},
                        {QStringLiteral("ABU09"), QStringLiteral("VAA28")},
                        {QStringLiteral("ABU09"), QStringLiteral("VAE62")}}),
        {QStringLiteral("VAE60"),
         207,
         kMode,
         {},
         {{QStringLiteral("ABU02"), QStringLiteral("VAA31")},
          {QStringLiteral("ABU02"), QStringLiteral("VAE60")}}},
        Place("VAE57", {{QStringLiteral("ABU09"), QStringLiteral("VAA33")},
                        {QStringLiteral("ABU09"), QStringLiteral("VAE57")}}),
        Place("VAE70", {{QStringLiteral("ABU09"), QStringLiteral("VAE70")}}),
        {QStringLiteral("BAQ03"),
         600,
         1,
         {},
         {{QStringLiteral("BAQ01"), QStringLiteral("BAQ01"), true},
          {QStringLiteral("BAQ02"), QStringLiteral("BAQ02")},
          {QStringLiteral("BAQ03"), QStringLiteral("VAA47")},
          {QStringLiteral("BAQ03"), QStringLiteral("BAQ03")},
          {QStringLiteral("BAQ08"), QStringLiteral("VAA48")},
          {QStringLiteral("BAQ08"), QStringLiteral("VAE55")},
          {QStringLiteral("BAQ10"), QStringLiteral("VAA49")},
          {QStringLiteral("BAQ11"), QStringLiteral("VAA50")},
          {QStringLiteral("BAQ12"), QStringLiteral("VAA51")},
          {QStringLiteral("BAQ13"), QStringLiteral("VAA52")}}},
        {QStringLiteral("InDept"),
         622,
         kMode,
         {},
         {{QStringLiteral("BCK01"), QStringLiteral("BCK01B"), true},
          {QStringLiteral("BCK03"), QStringLiteral("InDept")}}},
        Staff("BCE03A", "01"),
    };
    // Ten more doctor fields and two nurse fields reuse the staff picker. They differ only in the
    // field that is filled and the kind passed.
    for (const char* doctor :
         {"VAM26", "VAM27", "VAM31", "BCE03C", "VAM28", "VAM29", "VAM30", "VAM68", "VAM70", "VAM34"})
        pickers.append(Staff(doctor, "01"));
    for (const char* nurse : {"BCE03", "VAM35"})
        pickers.append(Staff(nurse, "02"));
    return pickers;
}

const QList<TRecordPicker>& Pickers() {
    // This is a function-local static, so it is built once, and the language makes its
    // initialisation thread-safe.
    static const QList<TRecordPicker> pickers = BuildPickers();
    return pickers;
}

TPickerCopy Copy(const char* picked, const char* field, bool integer = false) {
    return {QString::fromLatin1(picked), QString::fromLatin1(field), integer};
}

// The typed text as the start of a name, quoted as the scripts take it.
TArgList Starting(const QString& text) {
    // For example, " chol " becomes the quoted form of "chol%", which matches names that start
    // with "chol".
    return {qn::QuotedStr(text.trimmed() + QStringLiteral("%"))};
}

TSectionPicker Cell(const char* section, const char* field, int pickerNo, QList<TPickerCopy> copies,
                    std::function<TArgList(const QString&)> listB = {}) {
    TSectionPicker picker;
    picker.section = QString::fromLatin1(section);
    picker.field = QString::fromLatin1(field);
    picker.pickerNo = pickerNo;
    picker.mode = kMode;
    picker.listB = std::move(listB);
    picker.copies = std::move(copies);
    return picker;
}

TSectionPicker Ward(const char* field, const char* kind, QList<TPickerCopy> copies) {
    const QString text = QString::fromLatin1(kind);
    // Ward cells use picker 8026. List B is the ward kind and 2, and list A is the typed text
    // passed unchanged.
    TSectionPicker picker = Cell("RAA1", field, 8026, std::move(copies), [text](const QString&) {
        return TArgList{text, 2};
    });
    picker.listA = [](const QString& typed) { return TArgList{typed}; };
    // Ward look-ups are keyed on BCK03.
    picker.keyField = QStringLiteral("BCK03");
    return picker;
}

QList<TSectionPicker> BuildSectionPickers() {
    const auto operatingStaff = [](const QString&) { return TArgList{QStringLiteral("01")}; };
    QList<TSectionPicker> pickers{
        Cell("RAB1", "BAK05", 4196, {Copy("BAK02", "BAK02"), Copy("BAK05", "BAK05")}, Starting),
        Cell("RAB1", "RAB09", 814, {Copy("BBX05", "RAB09")},
             [](const QString& text) {
                 // This is the same starts-with text that Starting builds, with "A" added as a
                 // second argument.
                 return TArgList{qn::QuotedStr(text.trimmed() + QStringLiteral("%")), QStringLiteral("A")};
             }),
        Cell("VAN1", "BBX05", 1367, {Copy("BBX01", "BBX01", true), Copy("BBX05", "BBX05")}, Starting),
        Cell("RAE1", "BAK05", 638, {Copy("BAK01", "BAK01", true), Copy("BAK05", "BAK05")}, Starting),
        Cell("VBP1", "BCK03", 622, {Copy("BCK01", "BCK01", true), Copy("BCK03", "BCK03")}),
        Ward("BCK03A", "01", {Copy("BCK01", "BCK01", true), Copy("BCK03", "BCK03A")}),
        Ward("BCK03B", "02", {Copy("BCK01", "BCK01A", true), Copy("BCK03", "BCK03B")}),
        Cell("RAF1", "BGL01", 8006, {Copy("BGL01", "BGL01", true), Copy("BGL03", "RAF05")}),
        Cell("RAH1", "BBY04", 5238,
             {Copy("BBY01", "BBY01", true), Copy("BBY04", "BBY04"), Copy("BBY04", "RAH06")}, Starting),
    };
    // Four operating-staff cells of RAB1 use picker 1663 with kind "01", whatever text was typed.
    for (const char* staff : {"BCE03A", "BCE03B", "BCE03C", "BCE03D"})
        pickers.append(Cell("RAB1", staff, 1663, {Copy("BCE03", staff)}, operatingStaff));
    // The infant picker passes InfantCondition of the trimmed text as list B.
    TSectionPicker infant =
        Cell("RAD1", "VAP01", 8000,
             {Copy("VAP01", "VAP01", true), Copy("ROWNR", "ROWNR", true), Copy("VAP05", "RAD05"),
              Copy("ABW01", "ABW01"), Copy("VAP07", "RAD07"), Copy("VAP09", "RAD08", true)},
             [](const QString& text) { return TArgList{InfantCondition(text.trimmed())}; });
    // The infant picker also searches on that condition instead of the plain trimmed text.
    infant.search = [](const QString& text) { return InfantCondition(text.trimmed()); };
    pickers.append(infant);
    return pickers;
}

} // namespace

const TSectionPicker* SectionPickerOf(const QString& section, const QString& field) {
    // Built on the first call; the pointers returned point into this static list.
    static const QList<TSectionPicker> pickers = BuildSectionPickers();
    for (const TSectionPicker& picker : pickers)
        if (picker.section == section && picker.field.compare(field, Qt::CaseInsensitive) == 0)
            return &picker;
    return nullptr;
}

const TRecordPicker* PagePickerOf(const QString& field) {
    // A page picker's row member holds the page field it serves.
    for (const TRecordPicker& picker : Pickers())
        if (picker.row.compare(field, Qt::CaseInsensitive) == 0)
            return &picker;
    return nullptr;
}

QStringList PagePickerFields() {
    QStringList fields;
    for (const TRecordPicker& picker : Pickers())
        fields.append(picker.row);
    return fields;
}

} // namespace frontpage
