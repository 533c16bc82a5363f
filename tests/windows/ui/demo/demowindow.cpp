/*
 * Builds a window from a memory table of patients, a data grid with count and sum footers over
 * that table, and an editor-row grid on the same table's current record, placed side by side in a
 * three-to-two layout. The grid and the editor share patients_, so moving or editing its current
 * record affects both. The department row's button calls PickDepartment, which runs the look-up
 * window from the editor's control and writes the picked id and name into the current record. It
 * then posts the record and reloads the editor so the new values show.
 */
#include "tests/windows/ui/demo/demowindow.h"

#include "package/ui/datapicker.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/editorgrid.h"

#include <QHBoxLayout>

// Fields are added in this order because AppendRecord below fills them by position: id, name,
// department id, department, amount.
TDemoWindow::TDemoWindow() {
    setWindowTitle(QStringLiteral("演示窗口"));
    patients_.AddField(QStringLiteral("VAA01"), ftInteger).SetDisplayLabel(QStringLiteral("病人ID"));
    patients_.AddField(QStringLiteral("VAA05"), ftString, 20).SetDisplayLabel(QStringLiteral("姓名"));
    patients_.AddField(QStringLiteral("BCK01"), ftInteger).SetDisplayLabel(QStringLiteral("科室ID"));
    patients_.AddField(QStringLiteral("BCK03"), ftString, 20).SetDisplayLabel(QStringLiteral("科室"));
    patients_.AddField(QStringLiteral("VBL13"), ftCurrency).SetDisplayLabel(QStringLiteral("预交金"));
    patients_.Open();
    patients_.AppendRecord({1, QStringLiteral("张三"), 1, QStringLiteral("内科"), QStringLiteral("500.00")});
    // The second patient has null department fields, which PickDepartment can fill later.
    patients_.AppendRecord({2, QStringLiteral("李四"), QVariant(), QVariant(), QStringLiteral("1200.50")});
    // Moves back to the first record so the editor starts on the first patient rather than the
    // last one appended.
    patients_.First();

    grid_ = new TQnDataGrid(patients_);
    for (const char* field : {"VAA01", "VAA05", "BCK03", "VBL13"})
        grid_->AddColumn(QString::fromLatin1(field));
    grid_->SetFooterVisible(true);
    // Each footer names its field, its kind and a display template; for the two rows, the sum is
    // 500.00 + 1200.50 = 1700.50.
    grid_->AddFooter({QStringLiteral("VAA05"), TFooterKind::Count, QStringLiteral("0位")});
    grid_->AddFooter({QStringLiteral("VBL13"), TFooterKind::Sum, QStringLiteral("合计(0.00)")});

    editor_ = new TQnEditorGrid;
    editor_->SetDataSet(&patients_);
    const int person = editor_->AddCategory(QStringLiteral("病人信息"));
    TEditorRowDef name;
    name.FieldName = QStringLiteral("VAA05");
    name.Caption = QStringLiteral("姓名");
    name.Required = true;
    editor_->AddRow(person, name);
    TEditorRowDef dept;
    dept.FieldName = QStringLiteral("BCK03");
    dept.Caption = QStringLiteral("科室");
    dept.Kind = TEditorKind::Button;
    dept.OnButton = [this] { PickDepartment(); };
    editor_->AddRow(person, dept);
    TEditorRowDef money;
    money.FieldName = QStringLiteral("VBL13");
    money.Caption = QStringLiteral("预交金");
    money.Kind = TEditorKind::Money;
    editor_->AddRow(person, money);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(grid_, 3);
    layout->addWidget(editor_, 2);
    resize(900, 360);
}

// The grids sit in the layout, so they are children of this widget; left to ~QWidget, they would
// be deleted only after the member patients_ is gone.
TDemoWindow::~TDemoWindow() {
    delete grid_;
    delete editor_;
}

void TDemoWindow::PickDepartment() {
    QWidget* control = editor_->Editor(QStringLiteral("BCK03"));
    // When nothing is picked, the method returns and the record is left unchanged.
    if (!DataPicker().PickSimple(control, 622, QString(), 0x180001))
        return;
    int id = 0;
    QString name;
    DataPicker().PickedField(QStringLiteral("BCK01"))->GetAsInteger(id);
    DataPicker().PickedField(QStringLiteral("BCK03"))->GetAsWideString(name);
    // Edit is called only from browse state, so a record already being edited stays in its current
    // edit.
    if (patients_.State() == dsBrowse)
        patients_.Edit();
    patients_.FieldByName(QStringLiteral("BCK01")).SetAsInteger(id);
    patients_.FieldByName(QStringLiteral("BCK03")).SetAsString(name);
    patients_.Post();
    // The new values are in the table after Post, and Reload is what makes the editor display
    // them.
    editor_->Reload();
}
