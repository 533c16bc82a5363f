#pragma once
// A look-up that fills a record's row: the host's picker by number with its options and list B,
// and the fields it copies from the picked row into the record.

#include "package/core/varrec.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class TMemTable;

struct TPickerCopy {
    QString picked; // the picked row's field
    QString field;  // the record's field
    bool integer = false;
};

struct TRecordPicker {
    QString row; // the row that opens it (a caption or a field, as the window names its rows)
    int pickerNo = 0;
    int mode = 0;
    QList<int> listB;
    QList<TPickerCopy> copies;
    // List B taken from the record as the look-up opens, in place of listB: a parent's name or the
    // typed text, quoted as the script expects.
    std::function<TArgList(const TMemTable& record)> arguments = {};
};

// The look-up's list B for the record: its arguments, or its fixed numbers.
TArgList PickerArguments(const TRecordPicker& picker, const TMemTable& record);

// The picked row's fields (as text, as the picker hands them) into the record's current row, as
// the picker's copies say; the row is edited and posted.
void CopyPickedRow(TMemTable& record, const TRecordPicker& picker,
                   const std::function<QString(const QString& field)>& picked);
