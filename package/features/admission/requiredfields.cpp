/*
 * Loads the catalogue rows of script 1254 into TRequiredField values, lays the caller's layout and
 * input-method lines over them, lets the settings window edit them by position, and stores them as
 * user parameters under the program chosen from the kind. Each row is stored twice: its layout as
 * parameter i + 1 and its input method as i + 1 + 200, where i is the row's position in the loaded
 * list, not its RowNo. The catalogue's row order therefore decides the parameter numbers.
 */
#include "package/features/admission/requiredfields.h"

#include "common/paramtext.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationrecord.h"

namespace {

constexpr int kCatalogueScript = 1254;
// Indexed by kind: kind 0 is 104004, kinds 1 to 3 the entries after it.
constexpr int kPrograms[] = {104004, 10400401, 10400402, 10400403};
// The input method of row n is stored as number n + 200.
constexpr int kInputMethodOffset = 200;
// Stored as the user's own: script 854 reads the registration's settings of the user with
// privilege 1, the input methods with them.
constexpr int kPrivilege = 1;

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool TRequiredField::Fixed() const {
    // Compares the catalogue's RowNo, not the row's position in the list.
    return RowNo == 88 || RowNo == 89 || RowNo == 90 || RowNo == 94;
}

QString TRequiredField::Layout() const {
    // For example, a required, editable, hidden row gives "1;1;0;".
    return Flag(Selected) + u';' + Flag(CanEdit) + u';' + Flag(Visible) + u';';
}

TRequiredFields::TRequiredFields(int kind) : program_(ProgramOfKind(kind)) {}

int TRequiredFields::ProgramOfKind(int kind) {
    // Any kind outside 1 to 3, negative ones included, gives 104004; kind 2 gives 10400402.
    return kind >= 1 && kind <= 3 ? kPrograms[kind] : kPrograms[0];
}

int TRequiredFields::KindOfProgram(int program) {
    // Both 104004 and an unknown program give 0.
    for (int kind = 0; kind < 4; ++kind)
        if (kPrograms[kind] == program)
            return kind;
    return 0;
}

void TRequiredFields::Load() {
    TMemTable rows;
    RequireCoreDM().OpenScriptToTable(rows, kCatalogueScript, false, true, false);
    LoadRows(rows);
}

void TRequiredFields::LoadRows(TMemTable& rows) {
    // Earlier rows are dropped, so loading again does not duplicate them.
    rows_.clear();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        TRequiredField row;
        row.RowNo = rows.FieldByName(QStringLiteral("RowNo")).AsInteger();
        // Trimmed because FieldName is the key ApplySettings matches lines against.
        row.FieldName = rows.FieldByName(QStringLiteral("FieldName")).AsString().trimmed();
        row.Des = rows.FieldByName(QStringLiteral("Des")).AsString();
        row.Selected = rows.FieldByName(QStringLiteral("Selected")).AsInteger() != 0;
        row.CanEdit = rows.FieldByName(QStringLiteral("CanEdit")).AsInteger() != 0;
        row.Visible = rows.FieldByName(QStringLiteral("Visible")).AsInteger() != 0;
        row.ImeName = rows.FieldByName(QStringLiteral("ImeName")).AsString();
        rows_.append(row);
    }
}

// "S;E" sets required and editable; only a value ending in ";" after all three ("S;E;V;") sets
// whether the row is shown. Rows without a value keep the catalogue's.
void TRequiredFields::ApplySettings(const QStringList& settings, const QStringList& inputMethods) {
    const qn::TParamText layouts = qn::TParamText::FromLines(settings);
    const qn::TParamText methods = qn::TParamText::FromLines(inputMethods);
    for (TRequiredField& row : rows_) {
        // A field without a line gives empty text, which splits into one part and changes nothing.
        // "1;0" (two parts) sets required and not editable; "1;0;1;" splits into four parts, the
        // last empty, and also shows the row; "1;0;1" has only three parts and keeps the
        // visibility.
        const QStringList parts = layouts.Value(row.FieldName).value_or(QString()).split(u';');
        if (parts.size() >= 2) {
            row.Selected = parts[0] == QLatin1String("1");
            // Only "0" makes the row read-only; any other text, an empty one included, leaves it
            // editable.
            row.CanEdit = parts[1] != QLatin1String("0");
        }
        if (parts.size() >= 4)
            row.Visible = parts[2] == QLatin1String("1");
        // A row with an input-method line takes that name; the others keep the catalogue's.
        if (const std::optional<QString> method = methods.Value(row.FieldName))
            row.ImeName = *method;
    }
}

bool TRequiredFields::SetSelected(int row, bool on) {
    // A position out of range or a fixed row leaves everything unchanged and answers false.
    if (row < 0 || row >= rows_.size() || rows_[row].Fixed())
        return false;
    rows_[row].Selected = on;
    return true;
}

bool TRequiredFields::SetVisible(int row, bool on) {
    if (row < 0 || row >= rows_.size() || rows_[row].Fixed())
        return false;
    rows_[row].Visible = on;
    return true;
}

// Unlike the required and shown flags, editability may change on fixed rows; a position out of
// range is ignored.
void TRequiredFields::SetCanEdit(int row, bool on) {
    if (row >= 0 && row < rows_.size())
        rows_[row].CanEdit = on;
}

void TRequiredFields::SetImeName(int row, const QString& name) {
    if (row >= 0 && row < rows_.size())
        rows_[row].ImeName = name;
}

void TRequiredFields::SelectAll() {
    // SetSelected refuses fixed rows, so they stay required.
    for (int i = 0; i < rows_.size(); ++i)
        SetSelected(i, true);
}

void TRequiredFields::InvertSelection() {
    // Fixed rows are skipped here too, so inverting never clears their required flag.
    for (int i = 0; i < rows_.size(); ++i)
        SetSelected(i, !rows_[i].Selected);
}

QStringList TRequiredFields::InputMethods() const {
    // The leading empty entry is the "none" choice. Names are compared exactly, so "ABC" and "ABC
    // " both appear, while whitespace-only names are left out.
    QStringList names{QString()};
    for (const TRequiredField& row : rows_)
        if (!row.ImeName.trimmed().isEmpty() && !names.contains(row.ImeName))
            names.append(row.ImeName);
    return names;
}

void TRequiredFields::Save() {
    TCoreDM& dm = RequireCoreDM();
    // One transaction: the registration never reads half of a new setting.
    dm.MainConnection().InTransaction([&] {
        // Row positions count from 0 and parameter numbers from 1.
        for (int i = 0; i < rows_.size(); ++i) {
            const TRequiredField& row = rows_[i];
            dm.SaveUserParameter(admission::ProductId, program_, i + 1, row.FieldName, row.Layout(), row.Des,
                                 kPrivilege, 0);
            // For example, the third row is stored as parameter 3 with its layout and as 203 with
            // its input method, described with "--输入法" added.
            dm.SaveUserParameter(admission::ProductId, program_, i + 1 + kInputMethodOffset, row.FieldName,
                                 row.ImeName, row.Des + QStringLiteral("--输入法"), kPrivilege, 0);
        }
    });
}
