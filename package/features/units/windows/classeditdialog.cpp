/*
 * Builds a one-tab editor grid bound to record_'s row, with three rows. Open loads the record,
 * then installs the parent list and a live code check that follows the chosen parent. Execute
 * creates the dialog, runs it modally and gives the saved row to the class list only on OK.
 * CheckInput and done pass to the shared frame helpers. changed_ records user edits so that
 * closing without saving can ask first.
 */
#include "package/features/units/windows/classeditdialog.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/core/qnerror.h"
#include "package/features/units/unitclasses.h"
#include "package/features/units/unitrules.h"
#include "package/features/units/windows/uniteditframe.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/showmsg.h"

#include <QTabWidget>
#include <QVBoxLayout>

TFrmQNPatient_BCE1_Edit::TFrmQNPatient_BCE1_Edit(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("编辑"));
    Build();
}

void TFrmQNPatient_BCE1_Edit::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    grid_ = new TQnEditorGrid;
    tabs->addTab(grid_, QStringLiteral("合约单位分类"));
    layout->addWidget(tabs, 1);
    // The grid is bound to the row before it has content. Open fills the row, and Reload then
    // shows it.
    grid_->SetDataSet(&record_.Row());
    const int category = grid_->AddCategory(QStringLiteral("合约单位分类"));
    for (const char* name : {"BEC01A", "BEC02", "BEC03"}) {
        TEditorRowDef def;
        def.FieldName = QString::fromLatin1(name);
        def.Caption = TUnitClassRecord::CaptionOf(def.FieldName);
        // The parent row is a value list and the others are text. MaxLength comes from the column
        // sizes (20 and 64). The parent row is not required, since the root level is a valid
        // choice.
        def.Kind = def.FieldName == QLatin1String("BEC01A") ? TEditorKind::ValueList : TEditorKind::Text;
        def.MaxLength = record_.Row().FieldByName(def.FieldName).Size();
        def.Required = def.FieldName != QLatin1String("BEC01A");
        grid_->AddRow(category, def);
    }
    uniteditframe::AddButtons(*this, *layout);
    // Any value edited in the grid marks the dialog as changed. done reads this flag.
    connect(grid_, &TQnEditorGrid::ValueChanged, this, [this] { changed_ = true; });
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    resize(380, 260);
}

void TFrmQNPatient_BCE1_Edit::Open(const TUnitDialogStart& start) {
    record_.Open(start);
    // The root level is offered beside the classes: a class may be moved up to it.
    TValueList parents =
        ValueListFromTable(record_.Parents(), QStringLiteral("BEC01"), QStringLiteral("BEC03"));
    // The root entry carries -1 (kRootParent) and is listed first, above the classes read from the
    // database.
    parents.items.prepend({QString::number(unitrules::kRootParent), QStringLiteral("（顶级分类）")});
    grid_->SetValueList(QStringLiteral("BEC01A"), parents);
    // The check runs with the prefix of the parent chosen at that moment, so changing the parent
    // changes which codes are accepted. An empty code passes here.
    grid_->SetValidator(QStringLiteral("BEC02"), [this](const QVariant& value) {
        const QString refusal = unitrules::CodeRefusal(value.toString(), record_.Prefix());
        if (!refusal.isEmpty())
            throw EQnError(refusal);
    });
    grid_->Reload();
    // The flag is reset after Reload, so loading the values does not count as a change.
    changed_ = false;
    grid_->FocusRow(QStringLiteral("BEC02"));
}

int TFrmQNPatient_BCE1_Edit::Execute(const TUnitDialogStart& start, TUnitClasses& list, QWidget* parent) {
    TFrmQNPatient_BCE1_Edit dialog(parent);
    // AfterConstruction runs before Open, so that Open works on a fully built form.
    dialog.AfterConstruction();
    dialog.Open(start);
    const int result = dialog.exec();
    if (result == qn::mrOk)
        list.TakeClass(start, dialog.record_.Row());
    return result;
}

bool TFrmQNPatient_BCE1_Edit::CheckInput() {
    return uniteditframe::CheckAndSave(*this, *grid_, record_, QStringLiteral("发生异常，数据保存失败！"));
}

void TFrmQNPatient_BCE1_Edit::done(int result) {
    if (!uniteditframe::MayClose(result, changed_,
                                 QStringLiteral("当前数据处于编辑状态，确定不保存退出吗？")))
        return;
    // A row left in append or edit state is cancelled when the dialog closes without OK, so no
    // unsaved record stays pending.
    if (result != qn::mrOk && record_.Row().Editing())
        record_.Row().Cancel();
    TDForm::done(result);
}
