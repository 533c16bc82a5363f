#pragma once
// The contract-unit class dialog ("编辑", tab "合约单位分类"): the parent ("上级", never the class
// itself), the code after the parent's code and the name. "确定" (F5) checks and saves through
// TUnitClassRecord; a refused or failed save keeps the dialog open with the reason. F6 or Esc
// cancels, asking first when the row was changed.

#include "package/features/units/unitclassrecord.h"
#include "package/ui/dform.h"

class TQnEditorGrid;
class TUnitClasses;

class TFrmQNPatient_BCE1_Edit : public TDForm {
    Q_OBJECT
public:
    explicit TFrmQNPatient_BCE1_Edit(QWidget* parent = nullptr);

    // Opens the dialog for start; after OK the class list takes the saved row and the unit list
    // follows it. Answers the modal result.
    static int Execute(const TUnitDialogStart& start, TUnitClasses& list, QWidget* parent = nullptr);

    void Open(const TUnitDialogStart& start);
    TUnitClassRecord& Record() { return record_; }
    TQnEditorGrid* Grid() const { return grid_; }
    void done(int result) override;

protected:
    bool CheckInput() override;

private:
    void Build();

    TUnitClassRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    bool changed_ = false;
};
