#pragma once
// What the unit and class dialogs share: the "确定(F5)" and "取消(F6)" buttons with their keys,
// a refusal shown on its row (focused and framed), and the question before an edited row is
// left unsaved.

#include <QString>

class QBoxLayout;
class TDForm;
class TQnEditorGrid;
class EUnitRefusal;

namespace uniteditframe {

// Adds the buttons below the dialog's grid; F5 confirms, F6 cancels.
void AddButtons(TDForm& dialog, QBoxLayout& layout);
// Focuses and frames the refused row and shows the message (application title, warning).
void ShowRefusal(TDForm& dialog, TQnEditorGrid& grid, const EUnitRefusal& refusal);
// Whether a dialog closing with result may close: OK always, otherwise an unchanged row, or the
// clerk's Yes to question.
bool MayClose(int result, bool changed, const QString& question);
// "确定": the record's checks, then its save. A refusal names its row; a failed save is told with
// failure and its reason. Both keep the dialog open: answers whether the record was saved.
template <typename Record>
bool CheckAndSave(TDForm& dialog, TQnEditorGrid& grid, Record& record, const QString& failure);

} // namespace uniteditframe
