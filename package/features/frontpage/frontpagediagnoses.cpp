/*
 * Records where each front-page diagnosis lives in the page row, and writes chosen diagnoses into
 * a table according to the input mode. Row derives a row's name, ICD and identifier field names
 * from one letter. DiagnosisRows lists the page's rows together with the catalogue filter each one
 * picks from, and DiagnosisRowOf finds a row by a field name. ApplyDiagnosis and ApplyIcd edit the
 * current row and post it. The further-diagnosis helpers give the grid row's fields and the
 * defaults for a new row.
 */
#include "package/features/frontpage/frontpagediagnoses.h"

#include "package/data/memtable.h"

namespace frontpage {

namespace {

// Each filter is a list of quoted kind letters separated by commas, used as it stands.
const QString kWestern = QStringLiteral("'D','M'");
const QString kTraditional = QStringLiteral("'B'");
const QString kExternal = QStringLiteral("'Y'");

TDiagnosisRow Row(char letter, const QString& filter, bool catalogueOnly = false) {
    const QString l(QChar::fromLatin1(letter));
    // For example, letter 'A' gives BAK05A, ICD10A and BAK01A.
    return {QStringLiteral("BAK05") + l, QStringLiteral("ICD10") + l, QStringLiteral("BAK01") + l, filter,
            catalogueOnly};
}

void Set(TMemTable& table, const QString& field, const QVariant& value) {
    table.FieldByName(field).SetValue(value);
}

} // namespace

const QList<TDiagnosisRow>& DiagnosisRows() {
    // Built once, on the first call. Row G is the only catalogue-only row, and it picks from kind
    // 'Z'.
    static const QList<TDiagnosisRow> rows{Row('A', kWestern),
                                           Row('B', kWestern),
                                           Row('C', kWestern),
                                           Row('D', kWestern),
                                           Row('H', kExternal),
                                           Row('N', kWestern),
                                           Row('P', kWestern),
                                           Row('S', kWestern),
                                           Row('E', kTraditional),
                                           Row('F', kTraditional),
                                           Row('G', QStringLiteral("'Z'"), true)};
    return rows;
}

const TDiagnosisRow* DiagnosisRowOf(const QString& field) {
    // The first row in list order wins. A row matches on its name or ICD field, never on its
    // identifier field.
    for (const TDiagnosisRow& row : DiagnosisRows())
        if (row.Name.compare(field, Qt::CaseInsensitive) == 0 ||
            row.Icd.compare(field, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

void ApplyDiagnosis(TMemTable& table, const TDiagnosisRow& row, TDiagnosisMode mode,
                    const TChosenDiagnosis& chosen) {
    if (!table.Editing())
        table.Edit();
    // A custom choice with a null Id has no catalogue entry, so only the name is written. FreeText
    // never writes the identifier or the ICD.
    const bool coded =
        mode == TDiagnosisMode::Catalogue || (mode == TDiagnosisMode::Custom && !chosen.Id.isNull());
    if (coded) {
        Set(table, row.Id, chosen.Id);
        Set(table, row.Icd, chosen.Icd);
    }
    Set(table, row.Name, chosen.Name);
    // Each call posts straight away, so the change is committed to the table before the function
    // returns.
    table.Post();
}

void ApplyIcd(TMemTable& table, const TDiagnosisRow& row, const TChosenDiagnosis& chosen) {
    if (!table.Editing())
        table.Edit();
    Set(table, row.Id, chosen.Id);
    Set(table, row.Icd, chosen.Icd);
    table.Post();
}

QString FurtherDiagnosisFilter(bool traditional, int kind) {
    // Kind 7 always picks from external causes, whichever medicine the grid is for.
    if (kind == 7)
        return kExternal;
    return traditional ? kTraditional : kWestern;
}

TDiagnosisRow FurtherDiagnosisRow(bool traditional, int kind) {
    // Unlike the page rows, the ICD here goes in BAK02 and the name in the shared BAK05.
    return {QStringLiteral("BAK05"), QStringLiteral("BAK02"), QStringLiteral("BAK01A"),
            FurtherDiagnosisFilter(traditional, kind), false};
}

void AppendFurtherDiagnosis(TMemTable& table, bool traditional) {
    table.Append();
    Set(table, QStringLiteral("VAF01"), 0);
    Set(table, QStringLiteral("ACF01"), 3);
    // VAO10 is 1 in the traditional grid and 0 in the western one; AppendRow passes true for the
    // CVAO1 section.
    Set(table, QStringLiteral("VAO10"), traditional ? 1 : 0);
    Set(table, QStringLiteral("VAO11"), 3);
}

} // namespace frontpage
