#pragma once
// One contract-unit class (BEC1) as its dialog edits it: the row read with script 679 or a new one
// below its parent, the parents it may be put under (every class but itself), the checks of
// "确定" (code, uniqueness, name) and the save through QNpatient_BEC1_Save.

#include "package/data/memtable.h"
#include "package/features/units/unitdialogstart.h"

class TUnitClassRecord {
public:
    static constexpr int kClassesScript = 680;
    static constexpr int kClassScript = 679;
    static constexpr int kCodeTakenScript = 1148;

    TUnitClassRecord();

    // The class of start.Id, or in "Append" a new one below start.Owner; the parents offered.
    void Open(const TUnitDialogStart& start);
    TMemTable& Row() { return row_; }
    // The classes offered as parent ("上级"): in "Modify" never the class itself.
    TMemTable& Parents() { return parents_; }
    const TUnitDialogStart& Start() const { return start_; }
    int Id() const { return row_.FieldByName(QStringLiteral("BEC01")).AsInteger(); }
    QString Text(const QString& field) const;
    static QString CaptionOf(const QString& field);

    // The prefix of the code: the code of the parent chosen now (the one opened with when it is
    // not listed).
    QString Prefix() const;
    // The checks of "确定", the first failure raised as EUnitRefusal naming its row.
    void Check() const;
    // Saves the row (a new class gets its identifier). Raises with the database's reason; the row
    // is unchanged then.
    void Save();

private:
    TMemTable row_;
    TMemTable parents_;
    TUnitDialogStart start_;
};
