#pragma once
// What a contract-unit or class dialog is opened with: the table ("BAQ1" or "BEC1"), the mode
// ("Append" or "Modify"), the class of the unit or the parent of the class, the record's
// identifier (-1 for a new one) and the prefix its code must begin with.

#include <QString>

struct TUnitDialogStart {
    QString Table;
    QString Mode;
    int Owner = -1;
    int Id = -1;
    QString Prefix;

    bool Appending() const { return Mode == QLatin1String("Append"); }
};
