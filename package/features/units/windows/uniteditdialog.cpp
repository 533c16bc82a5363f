/*
 * The contract-unit dialog, built as an editor grid over the record's row, with one row per
 * TUnitRecord field, split under two category headings. Open loads the record and wires the class
 * list and the code validator. Leaving the name row and picking an address write through the
 * record and reload the grid. The changed_ flag tracks edits so that done can ask before an
 * unsaved cancel. Execute hands the saved row to TUnitClasses only after an OK result.
 */
#include "package/features/units/windows/uniteditdialog.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/core/qnerror.h"
#include "package/features/units/unitclasses.h"
#include "package/features/units/unitrules.h"
#include "package/features/units/windows/uniteditframe.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/showmsg.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Arguments passed unchanged to DataPicker().Pick in PickAddress.
const int kAddressPicker = 598;
const int kAddressOptions = 1572865;
const int kAddressLevels = 3; // list B of the address picker

// The first row of the contact's category.
const QString kContactFirst = QStringLiteral("BAQ15");

} // namespace

TFrmQNPatient_BAQ1_Edit::TFrmQNPatient_BAQ1_Edit(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("编辑"));
    Build();
}

void TFrmQNPatient_BAQ1_Edit::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    grid_ = new TQnEditorGrid;
    tabs->addTab(grid_, QStringLiteral("合约单位信息"));
    layout->addWidget(tabs, 1);
    grid_->SetDataSet(&record_.Row());
    // Rows are added under the current category. Fields() order matters: every field from
    // kContactFirst on lands under the contact heading.
    int category = grid_->AddCategory(QStringLiteral("单位信息"));
    for (const QString& field : TUnitRecord::Fields()) {
        if (field == kContactFirst)
            category = grid_->AddCategory(QStringLiteral("联系人信息"));
        TEditorRowDef def;
        def.FieldName = field;
        def.Caption = TUnitRecord::CaptionOf(field);
        // The editor's length limit comes from the row's field size, so the grid never accepts
        // more than the column holds.
        def.MaxLength = record_.Row().FieldByName(field).Size();
        def.Mask = unitrules::FieldMask(field);
        if (!def.Mask.isEmpty())
            def.MaskMessage = unitrules::FieldRefusal(field, QStringLiteral("%1"));
        if (field == QLatin1String("BEC01"))
            def.Kind = TEditorKind::ValueList;
        else if (field == QLatin1String("BAQ10"))
            def.Kind = TEditorKind::Button;
        else if (field == QLatin1String("BAQ20") || field == QLatin1String("BAQ21"))
            def.Kind = TEditorKind::DateTime;
        else if (field == QLatin1String("BAQ19")) {
            def.Kind = TEditorKind::Memo;
            def.Lines = 4;
        }
        // Only the code and the name are required; every other row may stay empty.
        def.Required = field == QLatin1String("BAQ02") || field == QLatin1String("BAQ03");
        grid_->AddRow(category, def);
    }
    uniteditframe::AddButtons(*this, *layout);
    // Only the address row's button is acted on; clicks from other button rows are ignored.
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, [this](const QString& field) {
        if (field == QLatin1String("BAQ10"))
            PickAddress();
    });
    connect(grid_, &TQnEditorGrid::ValueChanged, this, [this] { changed_ = true; });
    connect(grid_, &TQnEditorGrid::RowLeft, this, &TFrmQNPatient_BAQ1_Edit::RowLeft);
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    resize(460, 640);
}

// Must run after Build, because grid_ has to exist. The class drop-down is rebuilt from the
// classes that record_.Open read.
void TFrmQNPatient_BAQ1_Edit::Open(const TUnitDialogStart& start) {
    record_.Open(start);
    grid_->SetValueList(
        QStringLiteral("BEC01"),
        ValueListFromTable(record_.Classes(), QStringLiteral("BEC01"), QStringLiteral("BEC03")));
    // The code's mask: the class's code followed by letters or digits.
    grid_->SetValidator(QStringLiteral("BAQ02"), [this](const QVariant& value) {
        // An empty refusal means the code is accepted. Otherwise the validator throws, and the
        // grid reports the rejection through EditRejected.
        const QString refusal = unitrules::CodeRefusal(value.toString(), record_.Prefix());
        if (!refusal.isEmpty())
            throw EQnError(refusal);
    });
    grid_->Reload();
    // Cleared after the reload, so the dialog starts out unchanged whatever filling the rows did.
    changed_ = false;
    grid_->FocusRow(QStringLiteral("BAQ02"));
}

int TFrmQNPatient_BAQ1_Edit::Execute(const TUnitDialogStart& start, TUnitClasses& list, QWidget* parent) {
    // AfterConstruction runs before Open, in the same order the window uses.
    TFrmQNPatient_BAQ1_Edit dialog(parent);
    dialog.AfterConstruction();
    dialog.Open(start);
    const int result = dialog.exec();
    // The list takes the row only when exec answers mrOk; a cancelled dialog leaves the list as it
    // was.
    if (result == qn::mrOk)
        list.TakeUnit(start, dialog.record_.Row());
    return result;
}

void TFrmQNPatient_BAQ1_Edit::RowLeft(const QString& field) {
    // The name is kept trimmed, with its pinyin and wubi codes.
    if (field != QLatin1String("BAQ03"))
        return;
    // The record stores the name in its own form, so the grid is reloaded to show that form along
    // with the codes it derives.
    record_.SetName(record_.Text(field));
    grid_->Reload();
}

void TFrmQNPatient_BAQ1_Edit::PickAddress() {
    // Posts the editor first, so the picker starts from what was typed and not from the last
    // stored value.
    grid_->PostEditor();
    try {
        if (DataPicker().Pick(grid_->Editor(QStringLiteral("BAQ10")), kAddressPicker,
                              record_.Text(QStringLiteral("BAQ10")), kAddressOptions, QString(), {},
                              {kAddressLevels})) {
            // Only a confirmed pick changes the address and marks the row changed; a picker error
            // is shown, and the row stays as it was.
            record_.SetAddress(DataPicker().PickedText(QStringLiteral("ABU09")));
            changed_ = true;
        }
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
    }
    // Reloads and refocuses whether the pick succeeded, was cancelled or failed.
    grid_->Reload();
    grid_->FocusRow(QStringLiteral("BAQ10"));
}

bool TFrmQNPatient_BAQ1_Edit::CheckInput() {
    return uniteditframe::CheckAndSave(*this, *grid_, record_, QStringLiteral("发生异常，保存失败！"));
}

void TFrmQNPatient_BAQ1_Edit::done(int result) {
    if (!uniteditframe::MayClose(result, changed_, QStringLiteral("当前数据处于编辑状态，确定不保存退出吗?")))
        return;
    // A non-OK close with the row still in edit drops the pending edit, so nothing half-typed
    // stays on the record's row.
    if (result != qn::mrOk && record_.Row().Editing())
        record_.Row().Cancel();
    TDForm::done(result);
}
