#pragma once
// The contract-unit window's data: the classes (script 680) with the current one, the units of
// the current class (script 683), what a dialog is opened with for each command, the list taking
// a saved record, and the deletions (QNpatient_BAQ1_Delete, QNpatient_BEC1_Delete).

#include "package/data/memtable.h"
#include "package/features/units/unitdialogstart.h"

class TUnitClasses {
public:
    static constexpr int kClassesScript = 680;
    static constexpr int kUnitsScript = 683;

    TUnitClasses();

    TMemTable& Classes() { return classes_; }
    TMemTable& Units() { return units_; }
    // The classes read again; the current one stays when it still exists.
    void LoadClasses();
    // Makes the class current and reads its units.
    void ChooseClass(int classId);
    int CurrentClass() const { return currentClass_; }
    bool HasClasses() const { return !classes_.IsEmpty(); }
    bool HasUnits() const { return !units_.IsEmpty(); }

    // What the unit and class dialogs open with for each command.
    TUnitDialogStart NewUnit() const;
    TUnitDialogStart EditUnit() const;
    TUnitDialogStart NewSiblingClass() const;
    TUnitDialogStart NewChildClass() const;
    TUnitDialogStart EditClass() const;

    // After a dialog's OK: the saved row takes the place of the list's current row ("Modify") or
    // joins the list ("Append"), and becomes current.
    void TakeUnit(const TUnitDialogStart& start, const TMemTable& saved);
    void TakeClass(const TUnitDialogStart& start, const TMemTable& saved);

    // Deletes the current unit / class (a class with its units) in the database, then from the
    // list. Raises with the database's reason; the lists are unchanged then.
    void DeleteUnit();
    void DeleteClass();

    QString CurrentText(const TMemTable& table, const QString& field) const;
    // The code of a class in a list of classes; empty when it is not there (the root level).
    static QString CodeOf(const TMemTable& classes, int classId);

private:
    int ClassValue(const QString& field) const;
    QString ClassCode(int classId) const { return CodeOf(classes_, classId); }
    static void Take(TMemTable& list, const QString& key, const TUnitDialogStart& start,
                     const TMemTable& saved);
    static void Run(const QString& sql, const QString& name, int id);

    TMemTable classes_;
    TMemTable units_;
    int currentClass_ = -1;
};
