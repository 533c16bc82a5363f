#pragma once
// The look-ups of the front page row that copy fields of the picked row: occupation, places,
// employer, department and staff.

#include "package/data/recordpicker.h"

namespace frontpage {

// The picker of the page row's field; null for a field without one.
const TRecordPicker* PagePickerOf(const QString& field);
// Every page field with a picker, in the order of the rows.
QStringList PagePickerFields();

} // namespace frontpage
