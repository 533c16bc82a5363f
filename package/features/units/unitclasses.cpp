/*
 * Keeps two tables, the unit classes and the units of the current class, both loaded through core
 * data module scripts. currentClass_ names the class whose units are loaded. LoadClasses reloads
 * the classes, staying on the previous class when it is still there, and ChooseClass reloads that
 * class's units. The New and Edit methods describe which dialog to open and on which record. After
 * a save, TakeUnit and TakeClass merge the saved row into the lists, and the Delete methods run a
 * stored procedure before dropping the current row.
 */
#include "package/features/units/unitclasses.h"

#include "package/db/coredm.h"
#include "package/features/units/unitrules.h"

TUnitClasses::TUnitClasses() = default;

// Returns empty text when the table has no rows or lacks the field. Otherwise it returns the
// current row's text, trimmed.
QString TUnitClasses::CurrentText(const TMemTable& table, const QString& field) const {
    const TMemField* f = table.FindField(field);
    return table.IsEmpty() || !f ? QString() : f->AsString().trimmed();
}

// Reads the current class row. With no classes, every field reads as unitrules::kRootParent.
int TUnitClasses::ClassValue(const QString& field) const {
    return HasClasses() ? classes_.FieldByName(field).AsInteger() : unitrules::kRootParent;
}

// Scans rows by index, so the table's current row is never moved. Returns the first match's
// trimmed BEC02, or empty text when a column is missing or no row matches.
QString TUnitClasses::CodeOf(const TMemTable& classes, int classId) {
    const int id = classes.FieldIndex(QStringLiteral("BEC01"));
    const int code = classes.FieldIndex(QStringLiteral("BEC02"));
    for (int row = 0; id >= 0 && code >= 0 && row < classes.RowCount(); ++row)
        if (classes.RowValue(row, id).toInt() == classId)
            return classes.RowValue(row, code).toString().trimmed();
    return QString();
}

void TUnitClasses::LoadClasses() {
    // The class is saved before reopening because reopening moves the current row.
    const int keep = currentClass_;
    TCoreDM& dm = RequireCoreDM();
    dm.MuteTableEvents(classes_);
    // Events stay muted while the table reopens. On failure they are restored before the error is
    // rethrown, so the table is never left muted.
    try {
        dm.OpenScriptFmtToTable(classes_, {}, kClassesScript, false, true, false);
        // If the kept class is gone, the first class is taken. An empty table stays empty.
        if (!classes_.IsEmpty() && !classes_.Locate(QStringLiteral("BEC01"), keep))
            classes_.First();
    } catch (...) {
        dm.RestoreTableEvents(classes_, 0);
        throw;
    }
    dm.RestoreTableEvents(classes_, 0);
    ChooseClass(ClassValue(QStringLiteral("BEC01")));
}

void TUnitClasses::ChooseClass(int classId) {
    // currentClass_ is read back from the row the table is on, not taken from classId, so it
    // always matches the classes table.
    if (HasClasses() && ClassValue(QStringLiteral("BEC01")) != classId)
        classes_.Locate(QStringLiteral("BEC01"), classId);
    currentClass_ = HasClasses() ? ClassValue(QStringLiteral("BEC01")) : unitrules::kRootParent;
    TCoreDM& dm = RequireCoreDM();
    dm.MuteTableEvents(units_);
    try {
        dm.OpenScriptFmtToTable(units_, {currentClass_}, kUnitsScript, false, true, false);
    } catch (...) {
        dm.RestoreTableEvents(units_, 0);
        throw;
    }
    dm.RestoreTableEvents(units_, 0);
}

TUnitDialogStart TUnitClasses::NewUnit() const {
    return {QStringLiteral("BAQ1"), QStringLiteral("Append"), currentClass_, -1, ClassCode(currentClass_)};
}

// On an empty units list both ids read as empty text, which toInt turns into 0.
TUnitDialogStart TUnitClasses::EditUnit() const {
    return {QStringLiteral("BAQ1"), QStringLiteral("Modify"),
            CurrentText(units_, QStringLiteral("BEC01")).toInt(),
            CurrentText(units_, QStringLiteral("BAQ01")).toInt(), ClassCode(currentClass_)};
}

TUnitDialogStart TUnitClasses::NewSiblingClass() const {
    const int parent = unitrules::SiblingParent(HasClasses(), ClassValue(QStringLiteral("BEC01A")));
    return {QStringLiteral("BEC1"), QStringLiteral("Append"), parent, -1, ClassCode(parent)};
}

TUnitDialogStart TUnitClasses::NewChildClass() const {
    const int parent = unitrules::ChildParent(HasClasses(), currentClass_);
    return {QStringLiteral("BEC1"), QStringLiteral("Append"), parent, -1, ClassCode(parent)};
}

TUnitDialogStart TUnitClasses::EditClass() const {
    const int parent = ClassValue(QStringLiteral("BEC01A"));
    return {QStringLiteral("BEC1"), QStringLiteral("Modify"), parent, currentClass_, ClassCode(parent)};
}

// In Modify mode the old row found by start.Id is removed, and the saved row is appended as a new
// one. Only fields with the same name in both tables are copied, and the cursor then moves to the
// saved key. For example, editing unit 12 removes row 12, adds it back with the new values and
// leaves it current.
void TUnitClasses::Take(TMemTable& list, const QString& key, const TUnitDialogStart& start,
                        const TMemTable& saved) {
    if (!start.Appending() && !list.IsEmpty() && list.Locate(key, start.Id))
        list.Delete();
    list.Append();
    for (int i = 0; i < saved.FieldCount(); ++i)
        if (TMemField* to = list.FindField(saved.Field(i).FieldName()))
            to->SetValue(saved.Field(i).Value());
    list.Post();
    list.Locate(key, saved.FieldByName(key).Value());
}

void TUnitClasses::TakeUnit(const TUnitDialogStart& start, const TMemTable& saved) {
    // A unit moved to another class leaves this class's list.
    if (saved.FieldByName(QStringLiteral("BEC01")).AsInteger() != currentClass_) {
        if (!start.Appending() && units_.Locate(QStringLiteral("BAQ01"), start.Id))
            units_.Delete();
        return;
    }
    Take(units_, QStringLiteral("BAQ01"), start, saved);
}

void TUnitClasses::TakeClass(const TUnitDialogStart& start, const TMemTable& saved) {
    TCoreDM& dm = RequireCoreDM();
    dm.MuteTableEvents(classes_);
    // Events are muted while the saved class is merged. ChooseClass then moves to that class and
    // loads its units.
    Take(classes_, QStringLiteral("BEC01"), start, saved);
    dm.RestoreTableEvents(classes_, 0);
    ChooseClass(saved.FieldByName(QStringLiteral("BEC01")).AsInteger());
}

// Runs one statement with a single integer parameter named by name.
void TUnitClasses::Run(const QString& sql, const QString& name, int id) {
    TCoreDM& dm = RequireCoreDM();
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(sql);
    query->Parameters().ByName(name).SetInteger(id);
    dm.ExecQuery(*query, false, 14, QString(), true, true, false);
}

void TUnitClasses::DeleteUnit() {
    const int id = CurrentText(units_, QStringLiteral("BAQ01")).toInt();
    Run(QStringLiteral("Exec QNpatient_BAQ1_Delete :BAQ01"), QStringLiteral("BAQ01"), id);
    // The local row is removed only after Run returns.
    units_.Delete();
}

void TUnitClasses::DeleteClass() {
    Run(QStringLiteral("Exec QNpatient_BEC1_Delete :BEC01"), QStringLiteral("BEC01"), currentClass_);
    TCoreDM& dm = RequireCoreDM();
    dm.MuteTableEvents(classes_);
    classes_.Delete();
    dm.RestoreTableEvents(classes_, 0);
    // After the delete, whichever class row is current is chosen. With none left, units load for
    // unitrules::kRootParent.
    ChooseClass(ClassValue(QStringLiteral("BEC01")));
}
