#pragma once
// A small business window made only of the framework's parts: a data grid of patients with a
// footer, an editor-row grid over the current patient, and a department filled through the
// look-up window.

#include "package/data/memtable.h"
#include "package/ui/cform.h"

class TQnDataGrid;
class TQnEditorGrid;

class TDemoWindow : public TCForm {
    Q_OBJECT
public:
    TDemoWindow();
    // The grids go before the table they show.
    ~TDemoWindow() override;

    TMemTable& Patients() { return patients_; }
    TQnEditorGrid* Editor() const { return editor_; }
    TQnDataGrid* Grid() const { return grid_; }
    // The department row's button: pick from the department list.
    void PickDepartment();

private:
    TMemTable patients_;
    TQnDataGrid* grid_;
    TQnEditorGrid* editor_;
};
