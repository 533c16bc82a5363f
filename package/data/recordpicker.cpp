/*
 * Copies a picked row's text values into a record's fields, with the row edited and posted, and
 * builds a picker's argument list from its callback or from its fixed numbers.
 */
#include "package/data/recordpicker.h"

#include "package/data/memtable.h"

void CopyPickedRow(TMemTable& record, const TRecordPicker& picker,
                   const std::function<QString(const QString& field)>& picked) {
    if (record.State() == dsBrowse)
        record.Edit();
    for (const TPickerCopy& copy : picker.copies) {
        const QString value = picked(copy.picked);
        TMemField& to = record.FieldByName(copy.field);
        // The text is trimmed first; text that does not parse as an integer is written as 0, which
        // is what QString::toInt answers.
        if (copy.integer)
            to.SetAsInteger(value.trimmed().toInt());
        else
            to.SetAsString(value);
    }
    if (record.Editing())
        record.Post();
}

TArgList PickerArguments(const TRecordPicker& picker, const TMemTable& record) {
    if (picker.arguments)
        return picker.arguments(record);
    TArgList list;
    for (int item : picker.listB)
        list.append(item);
    return list;
}
