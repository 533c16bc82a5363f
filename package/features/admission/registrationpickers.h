#pragma once
// The look-ups of the registration window, by the field of the row that opens them, with what
// each copies into the visit record.

#include "package/data/recordpicker.h"

#include <optional>

const QList<TRecordPicker>& RegistrationPickers();
// The picker of the row; none when the row has no look-up.
const TRecordPicker* RegistrationPickerOf(const QString& field);

// Why a look-up may not open yet: the row the clerk must fill first, and what he is told.
struct TPickerRefusal {
    QString row;
    QString message;
};
// A look-up that needs another row first: the insurance diseases their institution, a bed its
// ward and department.
std::optional<TPickerRefusal> PickerRefusal(const QString& field, const TMemTable& record);

// With parameter 112 "1" the hospital writes its own diagnoses: the three diagnosis rows keep the
// text typed as the diagnosis's name and their look-ups do nothing.
bool DiagnosisTypedAsName(const QString& field, const QString& parameter112);
