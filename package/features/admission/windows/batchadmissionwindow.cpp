/*
 * Builds the batch admission window: a toolbar with an insurance-institution chooser and the card,
 * admit and close actions, then an editor grid over the batch's admission data beside a list of
 * the batch's patients, and a hidden progress bar below. Each look-up button in the grid goes
 * through PickFor, which posts the editor, asks the batch whether the row may be picked, runs the
 * data picker and copies the chosen record back. Card reading and admitting are left to the
 * TBatchAdmission member; the window catches their exceptions and shows them through Tell. While
 * Admit runs, SetWorking disables the actions and the grid, and closeEvent ignores any close.
 */
#include "package/features/admission/windows/batchadmissionwindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/db/coredm.h"
#include "package/features/insurance/siadapter.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// Every handler in the window reports a caught exception this way: the exception's text, read as
// UTF-8, in an error box with the shared caption.
void Tell(const std::exception& e) {
    ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
}

} // namespace

Tfrm_Batch_InHos::Tfrm_Batch_InHos(QWidget* parent) : TCForm(parent) {
    setObjectName(QStringLiteral("frm_Batch_InHos"));
    setWindowTitle(QStringLiteral("批量入院"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    tools->addWidget(new QLabel(QStringLiteral("保险机构 "), tools));
    institutions_ = new QComboBox(tools);
    institutions_->setMinimumWidth(160);
    tools->addWidget(institutions_);
    tools->addSeparator();
    // Actions made by AddTool are kept in tools_ so SetWorking can disable them together; Close
    // below is added directly, stays enabled while working, and is stopped by closeEvent instead.
    tools->addAction(
        AddTool("Action_InsuranceCard", QStringLiteral("医保卡"), &Tfrm_Batch_InHos::ReadInsuranceCard));
    tools->addAction(AddTool("Action_IDCard", QStringLiteral("身份证"), &Tfrm_Batch_InHos::ReadIdentityCard));
    tools->addAction(AddTool("Action_Admit", QStringLiteral("入院"), &Tfrm_Batch_InHos::Admit));
    QAction* close = tools->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("Action_Close"));
    // Ctrl+Y closes the window while any of its children has the focus.
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    close->setShortcutContext(Qt::WindowShortcut);

    auto* split = new QSplitter(Qt::Horizontal, this);
    grid_ = new TQnEditorGrid(split);
    grid_->setObjectName(QStringLiteral("grd_InHos"));
    list_ = new TQnDataGrid(batch_.Patients(), split);
    list_->setObjectName(QStringLiteral("kbm_Patient"));
    grid_->setMinimumWidth(300);
    // The grid keeps its width and the patient list takes all extra width when the window grows.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({320, 780});
    layout->addWidget(split, 1);
    progress_ = new QProgressBar(this);
    // Qt replaces %v with the bar's value and %m with its maximum, so 3 of 10 patients reads as
    // 3/10.
    progress_->setFormat(QStringLiteral("正在入院 %v/%m"));
    progress_->hide();
    layout->addWidget(progress_);

    // The batch is opened before the grid is bound to its data table.
    batch_.Open();
    grid_->SetDataSet(&batch_.Data());
    const int category = grid_->AddCategory(QStringLiteral("入院信息"));
    // Each button row edits one field of the batch's data and opens a look-up through PickFor; the
    // flag marks the row as required.
    const auto button = [&](const char* field, const char* caption, bool required) {
        TEditorRowDef def;
        def.FieldName = QString::fromLatin1(field);
        def.Caption = QString::fromUtf8(caption);
        def.Kind = TEditorKind::Button;
        def.Required = required;
        grid_->AddRow(category, def);
    };
    button("BCK03C", "入院科室", true);
    button("BCK03D", "入院病区", true);
    button("BAK05C", "入院诊断", true);
    button("BCE03C", "住院医生", false);
    TEditorRowDef memo;
    memo.FieldName = QStringLiteral("VAE83");
    memo.Caption = QStringLiteral("备注");
    memo.Kind = TEditorKind::Memo;
    memo.Lines = 4;
    grid_->AddRow(category, memo);
    // Every row that has a picker becomes an entry key of the grid.
    QStringList lookups;
    for (const TRecordPicker& picker : TBatchAdmission::Pickers())
        lookups.append(picker.row);
    // The doctor is not required: Enter on his empty row moves on rather than asking for one.
    grid_->SetEntryKeys(lookups, {QStringLiteral("BCE03C")}, {});
    // The grid reports the clicked row's field name, which PickFor uses to find the picker.
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, &Tfrm_Batch_InHos::PickFor);

    // Each column gives a field of the patient list, its caption, two flags and a width in pixels;
    // Reason holds why a patient was not admitted.
    list_->SetColumns({{QStringLiteral("VAA05"), QStringLiteral("姓名"), true, true, 80},
                       {QStringLiteral("ABW02"), QStringLiteral("性别"), true, true, 50},
                       {QStringLiteral("VAA12"), QStringLiteral("出生日期"), true, true, 90},
                       {QStringLiteral("VAA10"), QStringLiteral("年龄"), true, true, 50},
                       {QStringLiteral("VAA15"), QStringLiteral("身份证号"), true, true, 150},
                       {QStringLiteral("IAK05"), QStringLiteral("医保卡号"), true, true, 110},
                       {QStringLiteral("ABQ02"), QStringLiteral("民族"), true, true, 60},
                       {QStringLiteral("VAA28"), QStringLiteral("地址"), true, true, 200},
                       {QStringLiteral("Reason"), QStringLiteral("未入院原因"), true, true, 200}});
    // After an institution is chosen, the focus returns to the admission data.
    connect(institutions_, &QComboBox::activated, this, [this] { grid_->setFocus(); });
    resize(1100, 560);
}

QAction* Tfrm_Batch_InHos::AddTool(const char* name, const QString& caption,
                                   void (Tfrm_Batch_InHos::*slot)()) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, slot);
    tools_.append(action);
    return action;
}

// Errors while starting are shown here and not passed on, so the window still opens.
void Tfrm_Batch_InHos::FirstShow() {
    TCForm::FirstShow();
    try {
        Start();
    } catch (const std::exception& e) {
        Tell(e);
    }
}

// started_ makes the setup run once, however often FirstShow is called.
void Tfrm_Batch_InHos::Start() {
    if (started_)
        return;
    started_ = true;
    // The institution list is loaded only when the insurance adapter reports at least one
    // institution; otherwise the combo stays empty and card reading passes 0.
    if (SIAdapter().InstitutionCount() > 0)
        LoadInstitutions();
    grid_->FocusRow(QStringLiteral("BCK03C"));
}

void Tfrm_Batch_InHos::LoadInstitutions() {
    TMemTable institutions;
    // Each record gives one combo item: IAA03 as the text and IAA01 as the integer data that
    // ReadInsuranceCard passes on.
    RequireCoreDM().OpenScriptToTable(institutions, 2251, false, true, false);
    institutions_->clear();
    for (institutions.First(); !institutions.Eof(); institutions.Next())
        institutions_->addItem(institutions.FieldByName(QStringLiteral("IAA03")).AsString(),
                               institutions.FieldByName(QStringLiteral("IAA01")).AsInteger());
    institutions_->setCurrentIndex(institutions_->count() > 0 ? 0 : -1);
}

// PostEditor comes first so text typed in the row is in the data before it is read as the search
// text.
void Tfrm_Batch_InHos::PickFor(const QString& row) {
    try {
        grid_->PostEditor();
        // A refused pick returns from inside the try, so the row does not get the focus back.
        if (!batch_.MayPick(row))
            return;
        const TRecordPicker& picker = *TBatchAdmission::PickerOf(row);
        TMemTable& data = batch_.Data();
        const QString search = data.FieldByName(row).AsString().trimmed();
        // The department id is read before CopyPickedRow overwrites it, so DepartmentPicked
        // receives the department held before this pick.
        const int department = data.FieldByName(QStringLiteral("BCK01C")).AsInteger();
        const TArgList listB = PickerArguments(picker, data);
        QWidget* control = grid_->Editor(row);
        // A picker with no arguments built from the data uses the simple look-up; otherwise the
        // arguments are passed to the full one.
        const bool picked =
            listB.isEmpty()
                ? DataPicker().PickSimple(control, picker.pickerNo, search, picker.mode)
                : DataPicker().Pick(control, picker.pickerNo, search, picker.mode, QString(), {}, listB);
        if (picked) {
            CopyPickedRow(data, picker, [](const QString& name) { return DataPicker().PickedText(name); });
            if (row == u"BCK03C")
                batch_.DepartmentPicked(department);
        }
        // The grid is reloaded whether or not a record was picked, so it shows whatever the data
        // now holds.
        grid_->Reload();
    } catch (const std::exception& e) {
        Tell(e);
    }
    grid_->FocusRow(row);
}

void Tfrm_Batch_InHos::ReadIdentityCard() {
    try {
        // The card reader is made and opened with "Default" on the first read only, then kept for
        // later reads.
        if (!reader_) {
            reader_ = QnApplication().GetIDCard();
            reader_->Open(QStringLiteral("Default"));
        }
        batch_.ReadIdentityCard(*reader_);
    } catch (const std::exception& e) {
        Tell(e);
    }
}

void Tfrm_Batch_InHos::ReadInsuranceCard() {
    try {
        // With no institution chosen (index -1, e.g. an empty combo) the batch is given
        // institution 0.
        batch_.ReadInsuranceCard(institutions_->currentIndex() < 0 ? 0
                                                                   : institutions_->currentData().toInt());
    } catch (const std::exception& e) {
        Tell(e);
    }
}

void Tfrm_Batch_InHos::closeEvent(QCloseEvent* event) {
    if (working_) {
        event->ignore();
        return;
    }
    TCForm::closeEvent(event);
}

// Every tool action and the grid follow one flag, and the bar is visible only while working.
void Tfrm_Batch_InHos::SetWorking(bool working) {
    working_ = working;
    for (QAction* action : tools_)
        action->setEnabled(!working);
    grid_->setEnabled(!working);
    progress_->setVisible(working);
}

void Tfrm_Batch_InHos::Admit() {
    // A value the editor refuses to post stops the admission; the editor keeps the input.
    if (!grid_->PostEditor())
        return;
    if (batch_.Data().Editing())
        batch_.Data().Post();
    // The first missing field gets the focus and its message; nothing is admitted.
    if (const std::optional<TRegistrationRefusal> missing = batch_.MissingData()) {
        grid_->FocusRow(missing->Field);
        ShowMsg(missing->Text, kCaption, qn::mb::IconError);
        return;
    }
    TBatchReport report;
    try {
        batch_.RefuseEmptyList();
        // The bar's maximum is the patient count, so it is full when the callback reports all of
        // them done.
        progress_->setRange(0, batch_.Patients().RecordCount());
        progress_->setValue(0);
        SetWorking(true);
        report = batch_.AdmitAll([this](int done, int) {
            progress_->setValue(done);
            // The bar is drawn while the list is admitted; the clerk's keys wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        SetWorking(false);
    } catch (const std::exception& e) {
        // The window is unlocked on failure too, before the error is shown.
        SetWorking(false);
        Tell(e);
        return;
    }
    // The report is shown with the information icon when nobody was refused and with the warning
    // icon otherwise.
    ShowMsgDetails(report.Summary(), report.Details(), kCaption,
                   report.Refused.isEmpty() ? qn::mb::IconInformation : qn::mb::IconWarning);
}
