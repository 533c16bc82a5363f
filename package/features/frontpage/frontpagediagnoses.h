#pragma once
// How the front page codes its diagnoses: the diagnosis rows of the page with their name, ICD and
// identifier fields and the kinds of the catalogue they are picked from, the three input modes
// (catalogue, custom diagnosis, typed text), and the rows of the further-diagnosis grids.

#include <QList>
#include <QString>
#include <QVariant>

class TMemTable;

namespace frontpage {

// The toolbar's "诊断" choice.
enum class TDiagnosisMode { Catalogue = 0, Custom = 1, FreeText = 2 };

struct TDiagnosisRow {
    QString Name; // the name field, e.g. BAK05A
    QString Icd;  // ICD10A
    QString Id;   // BAK01A
    QString Filter;
    bool CatalogueOnly = false; // the syndrome row takes no custom or typed name
};

// The page row's diagnosis rows.
const QList<TDiagnosisRow>& DiagnosisRows();
// The row whose name or ICD field this is; null for another field.
const TDiagnosisRow* DiagnosisRowOf(const QString& field);

// A picked or typed diagnosis: the identifier is null for a custom diagnosis without catalogue
// entry and for a typed name.
struct TChosenDiagnosis {
    QVariant Id;
    QString Icd;
    QString Name;
};

// Writes the choice into the current row of the table by the input mode and posts it: the
// catalogue writes all three; a custom diagnosis the name, and the identifier and ICD only when
// it has a catalogue entry; a typed name the name alone. The other fields are left as they were.
void ApplyDiagnosis(TMemTable& table, const TDiagnosisRow& row, TDiagnosisMode mode,
                    const TChosenDiagnosis& chosen);
// An ICD picked on its own row: identifier and ICD, never the name.
void ApplyIcd(TMemTable& table, const TDiagnosisRow& row, const TChosenDiagnosis& chosen);

// The kinds a further diagnosis of that kind (VAO11) is picked from: external causes for kind 7,
// otherwise the western or the traditional-medicine diagnoses.
QString FurtherDiagnosisFilter(bool traditional, int kind);
// The grid's row as a further diagnosis of its medicine: name in BAK05, ICD in BAK02, identifier
// in BAK01A.
TDiagnosisRow FurtherDiagnosisRow(bool traditional, int kind);
// A new row of a further-diagnosis grid with its defaults (an other diagnosis, kind 3).
void AppendFurtherDiagnosis(TMemTable& table, bool traditional);

} // namespace frontpage
