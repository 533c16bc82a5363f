#pragma once
// The look-ups of the front page row that copy fields of the picked row: occupation, places,
// employer, department and staff.

#include "package/data/recordpicker.h"

#include <functional>

namespace frontpage {

// The picker of the page row's field; null for a field without one.
const TRecordPicker* PagePickerOf(const QString& field);
// Every page field with a picker, in the order of the rows.
QStringList PagePickerFields();

// The look-up of a cell of a section's grid: list A and list B from the cell's text, the key
// field, and the fields it copies into the grid's row.
struct TSectionPicker {
    QString section;
    QString field;
    int pickerNo = 0;
    int mode = 0;
    std::function<TArgList(const QString& text)> listA;
    std::function<TArgList(const QString& text)> listB;
    QString keyField;
    QList<TPickerCopy> copies;
    // The search text from the cell's text (the cell's text trimmed unless given).
    std::function<QString(const QString& text)> search = {};
};

// The picker of a section's cell; null for a cell without one (the further diagnoses are coded as
// the diagnosis rows are).
const TSectionPicker* SectionPickerOf(const QString& section, const QString& field);

} // namespace frontpage
