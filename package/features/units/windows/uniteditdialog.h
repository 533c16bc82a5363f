#pragma once
// The contract-unit dialog ("编辑", tab "合约单位信息"): the unit's rows under "单位信息" and
// "联系人信息", the class drop-down, the address picker (598), the masked rows. "确定" (F5) checks
// and saves through TUnitRecord; a refused or failed save keeps the dialog open with the reason,
// so the list never takes a unit that was not saved. F6 or Esc cancels, asking first when the
// row was changed.

#include "package/features/units/unitrecord.h"
#include "package/ui/dform.h"

class TQnEditorGrid;
class TUnitClasses;

class TFrmQNPatient_BAQ1_Edit : public TDForm {
    Q_OBJECT
public:
    explicit TFrmQNPatient_BAQ1_Edit(QWidget* parent = nullptr);

    // Opens the dialog for start; after OK the list of units takes the saved row. Answers the
    // modal result.
    static int Execute(const TUnitDialogStart& start, TUnitClasses& list, QWidget* parent = nullptr);

    // Reads the unit (or starts a new one) and the classes offered.
    void Open(const TUnitDialogStart& start);
    TUnitRecord& Record() { return record_; }
    TQnEditorGrid* Grid() const { return grid_; }
    void PickAddress();
    void done(int result) override;

protected:
    bool CheckInput() override;

private:
    void Build();
    void RowLeft(const QString& field);

    TUnitRecord record_;
    TQnEditorGrid* grid_ = nullptr;
    bool changed_ = false;
};
