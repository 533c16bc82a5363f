#include "package/features/frontpage/frontpagepickers.h"

#include "package/data/memtable.h"

#include <QStringList>

namespace frontpage {

namespace {

constexpr int kMode = 1572865;

// The doctors ("01") or nurses ("02") of the staff picker, the picked name into the field.
TRecordPicker Staff(const char* field, const char* kind) {
    TRecordPicker picker{
        QString::fromLatin1(field), 623, kMode, {}, {{QStringLiteral("BCE03"), QString::fromLatin1(field)}}};
    const QString text = QString::fromLatin1(kind);
    picker.arguments = [text](const TMemTable&) { return TArgList{text}; };
    return picker;
}

TRecordPicker Place(const char* field, QList<TPickerCopy> copies) {
    return {QString::fromLatin1(field), 598, kMode, {3}, std::move(copies)};
}

QList<TRecordPicker> BuildPickers() {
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
    for (const char* doctor :
         {"VAM26", "VAM27", "VAM31", "BCE03C", "VAM28", "VAM29", "VAM30", "VAM68", "VAM70", "VAM34"})
        pickers.append(Staff(doctor, "01"));
    for (const char* nurse : {"BCE03", "VAM35"})
        pickers.append(Staff(nurse, "02"));
    return pickers;
}

const QList<TRecordPicker>& Pickers() {
    static const QList<TRecordPicker> pickers = BuildPickers();
    return pickers;
}

} // namespace

const TRecordPicker* PagePickerOf(const QString& field) {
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
