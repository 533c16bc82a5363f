#pragma once
// The look-ups of the registration window, by the field of the row that opens them, with what
// each copies into the visit record.

#include "package/data/recordpicker.h"

const QList<TRecordPicker>& RegistrationPickers();
// The picker of the row; none when the row has no look-up.
const TRecordPicker* RegistrationPickerOf(const QString& field);
