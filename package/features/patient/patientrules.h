#pragma once
// The rules of the patient record that need no window: the host's parameter text, the code
// tables, the age and birth-date checks, the pickers and what they copy, and the save's XML and
// statement.

#include "host/api/iqnxmldocument.h"
#include "package/data/recordpicker.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class TMemTable;

// A code table of the editor, loaded by its script: the key is stored in the row's field, the
// display column is shown (the same column for tables stored by name).
struct TPatientDictionary {
    int scriptNo;
    QString key;
    QString display;
    QString field;
};

const QList<TPatientDictionary>& PatientDictionaries();

struct TPatientOpenParams {
    int VAA01 = 0; // the patient
    int VAA07 = 0; // the visit, written to the save XML as VAC01
};

// The host's parameter text (name=value lines); a missing or malformed number reads as 0.
TPatientOpenParams ParsePatientParams(const QString& text);

// The age as typed: 1 to 150, else "年龄[text]超出有效范围.范围1～150.". An empty text is 0.
std::optional<int> CheckAge(const QString& typed, QString* error);
// The birth date as typed ("yyyy-MM-dd", also with "/" or without leading zeros), else
// "日期[text]格式有误！".
std::optional<QDate> CheckBirthDate(const QString& typed, QString* error);
// The birth date when the unit becomes years: the year of today minus the age, with the month and
// day of the old date. 29 February in a common year becomes 28 February.
QDate BirthDateForYears(const QDate& oldBirthDate, int age, const QDate& today);

// The editor's pickers name their rows by caption.
using TPatientPicker = TRecordPicker;

// The editor's pickers in row order.
const QList<TPatientPicker>& PatientPickers();

// Writes the working row under /Root/VAA as one Ie element with an attribute for each non-null
// field (its record XML value, in field order), then VAC01 and VAE01 on the first Ie. Answers
// the XML text of the root element.
QString BuildPatientSaveXml(TMemTable& row, IQNXMLDocument& doc, int vac01, int vae01);
// The four lines of the save statement for the patient.
QString PatientSaveStatement(int vaa01);
