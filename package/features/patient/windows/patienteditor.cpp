/*
 * Edits one patient's record in an editor-row grid bound to the row that `record_` holds;
 * `record_` does the loading, deriving, card decoding and saving. The order of calls matters: the
 * constructor builds the grid and the commands, `AfterConstruction` fills the value lists from the
 * dictionaries and takes the identity-card reader, `SetParams` or `EditPatient` sets the patient
 * and the mode, `FirstShow` loads the row, and `Save` closes with OK. Grid signals drive the
 * derived values: a changed birth date, age or age unit, and leaving the identity number row, each
 * call into `record_`.
 */
#include "package/features/patient/windows/patienteditor.h"

#include "package/core/qnerror.h"
#include "package/features/patient/windows/patientselectdialog.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/db/valuelist.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/requiredrows.h"
#include "package/ui/pairmenu.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmQNPatient_VAA1_New::TfrmQNPatient_VAA1_New(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("病人信息-[修改]"));
    grid_ = new TQnEditorGrid(this);
    // All rows are added here, and the member-card and prepayment categories come back hidden;
    // `categories_` keeps their item indexes so that `SetParams` and `SetMode` can hide them
    // again.
    categories_ = BuildPatientEditorRows(*grid_);
    grid_->SetDataSet(&record_.Row());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Must follow the creation of the layout above, because `BuildCommands` adds the toolbar
    // through `layout()`; added first, the toolbar sits above the grid.
    BuildCommands();
    layout->addWidget(grid_, 1);
    ConnectGrid();
    resize(480, 680);
}

TfrmQNPatient_VAA1_New::~TfrmQNPatient_VAA1_New() {
    // The destructor body runs before `record_` is destroyed, while the grid as a child would only
    // go in the base destructor, after `record_`; deleting it here keeps the grid from outliving
    // the row it shows.
    delete grid_;
}

void TfrmQNPatient_VAA1_New::AfterConstruction() {
    TDForm::AfterConstruction();
    record_.LoadDictionaries();
    // Needs the `LoadDictionaries` call above: each dictionary table becomes its field's value
    // list, keyed by `d.key` and showing `d.display`.
    for (const TPatientDictionary& d : PatientDictionaries())
        grid_->SetValueList(d.field, ValueListFromTable(record_.Dictionary(d.scriptNo), d.key, d.display));
    // Taken once here; `Reader()` fetches it again only if it is still null.
    reader_ = QnApplication().GetIDCard();
    // A reader that does not open is no reason to refuse the editor: cards can still be typed.
    reader_->Open(QStringLiteral("Default"));
}

void TfrmQNPatient_VAA1_New::SetParams(const QString& param) {
    TDForm::SetParams(param);
    TPatientOpenParams params = ParsePatientParams(param);
    // Opened from the function tree without a patient: the clerk chooses one first.
    if (params.VAA01 <= 0) {
        params.VAA01 = int(TFrm_QNPatient_SelPat::SelectPatient(this));
        // The chosen patient is shown in stay 0.
        params.VAA07 = 0;
        if (params.VAA01 <= 0)
            throw EQnAbort();
    }
    SetPatient(params.VAA01, params.VAA07, 0);
    // `SetMode` hides the prepayment category for "Modify".
    SetMode(QStringLiteral("Modify"));
    showMenu_->setVisible(false);
    inputMenu_->setVisible(false);
    grid_->SetItemVisible(categories_.vip, false);
    grid_->SetRowVisible(QStringLiteral("VAA04"), false);
}

bool TfrmQNPatient_VAA1_New::EditPatient(const QString& mode, int vaa01, int vac01, int vae01, int deptId,
                                         TMemTable* list, const std::function<void()>& refresh,
                                         QWidget* parent) {
    Q_UNUSED(deptId); // the register hands its department on; the editor has no use for it yet
    // The editor is deleted on every return, whether it closed with OK or not.
    auto editor = std::make_unique<TfrmQNPatient_VAA1_New>(parent);
    editor->AfterConstruction();
    editor->SetMode(mode);
    editor->SetPatient(vaa01, vac01, vae01);
    if (editor->ShowModalEx() != qn::mrOk)
        return false;
    if (refresh)
        refresh();
    // The list is moved to the patient only when it is given and active; the refresh runs first,
    // so the row is looked up in the refreshed list.
    if (list && list->Active())
        list->Locate(QStringLiteral("VAA01"), vaa01);
    return true;
}

void TfrmQNPatient_VAA1_New::SetMode(const QString& mode) {
    // Only hides: a later call with "Append" does not bring the prepayment rows back.
    mode_ = mode;
    if (mode_ != QStringLiteral("Append"))
        grid_->SetItemVisible(categories_.prepay, false);
}

void TfrmQNPatient_VAA1_New::BuildCommands() {
    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save_ = bar->addAction(QStringLiteral("保存(F5)"), this, [this] { Save(); });
    save_->setShortcut(Qt::Key_F5);
    // Cancel goes through `done`, so unsaved edits are asked about first.
    cancel_ = bar->addAction(QStringLiteral("取消(F6)"), this, [this] { done(qn::mrCancel); });
    cancel_->setShortcut(Qt::Key_F6);
    // Each pair menu holds two check actions; toggling either calls the matching Apply method.
    showMenu_ = AddPairMenu(this, bar, QStringLiteral("显示"), showAll_, QStringLiteral("显示所有"),
                            showRequired_, QStringLiteral("只显示必输项"), [this] { ApplyShowMode(); });
    inputMenu_ =
        AddPairMenu(this, bar, QStringLiteral("输入"), cursorAll_, QStringLiteral("光标经过所有"),
                    cursorRequired_, QStringLiteral("光标只经过必须项"), [this] { ApplyCursorMode(); });
    // Read from the keyboard only: the toolbar does not show it.
    readCard_ = new QAction(QStringLiteral("刷卡"), this);
    readCard_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(readCard_, &QAction::triggered, this, [this] { ReadCard(); });
    // Added to the window so Ctrl+N works wherever the focus is in it.
    addAction(readCard_);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void TfrmQNPatient_VAA1_New::ConnectGrid() {
    connect(grid_, &TQnEditorGrid::ValueChanged, this, &TfrmQNPatient_VAA1_New::OnValueChanged);
    connect(grid_, &TQnEditorGrid::RowLeft, this, &TfrmQNPatient_VAA1_New::OnRowLeft);
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, &TfrmQNPatient_VAA1_New::PickFor);
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    grid_->SetValidator(QStringLiteral("VAA12"), [this](const QVariant& value) {
        // Keeps the date that `CheckTypedBirthDate` returns; `OnValueChanged` hands it to
        // `BirthDateChanged`.
        typedBirthDate_ = record_.CheckTypedBirthDate(value.toString());
    });
    grid_->SetValidator(QStringLiteral("VAA10"), [](const QVariant& value) {
        QString error;
        // A failed age check throws its message as `EQnError`.
        if (!CheckAge(value.toString(), &error))
            throw EQnError(error);
    });
}

void TfrmQNPatient_VAA1_New::FirstShow() {
    TDForm::FirstShow();
    try {
        LoadPatient();
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
        // Queued, so the window closes after `FirstShow` returns rather than inside it; with no
        // row being edited, `done` closes without asking.
        QMetaObject::invokeMethod(
            this, [this] { done(qn::mrCancel); }, Qt::QueuedConnection);
    }
}

void TfrmQNPatient_VAA1_New::LoadPatient() {
    grid_->SetCursorMode(TEditorCursorMode::AllRows);
    record_.Load();
    grid_->FocusRow(QStringLiteral("VAA05"));
}

void TfrmQNPatient_VAA1_New::done(int result) {
    // Only a close other than OK, while the application is not terminating, is questioned;
    // `PostEditor` first writes any open cell edit into the row, so that edit counts as well.
    if (result != qn::mrOk && !QnApplication().Terminated()) {
        grid_->PostEditor();
        // Any answer but Yes keeps the window open.
        if (record_.Row().Editing() && ShowMsgApp(QStringLiteral("当前数据处于编辑状态，确定不保存退出吗？"),
                                                  qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
            return;
    }
    TDForm::done(result);
}

// --- Display and cursor ---

void TfrmQNPatient_VAA1_New::ApplyShowMode() {
    grid_->SetShowMode(showAll_->isChecked() ? TEditorShowMode::AllRows : TEditorShowMode::RequiredRows);
}

void TfrmQNPatient_VAA1_New::ApplyCursorMode() {
    grid_->SetCursorMode(cursorAll_->isChecked() ? TEditorCursorMode::AllRows
                                                 : TEditorCursorMode::RequiredRows);
}

// --- Derived values ---

void TfrmQNPatient_VAA1_New::OnValueChanged(const QString& fieldName) {
    // Any change clears the marker that `CheckRequired` set on an empty required row.
    if (AttentionMarker())
        AttentionMarker()->SetActive(false);
    // The field took the birth date as typed ("1990-3-7" too); the checked date replaces it.
    if (fieldName == QStringLiteral("VAA12"))
        record_.BirthDateChanged(typedBirthDate_);
    else if (fieldName == QStringLiteral("VAA10"))
        record_.AgeChanged();
    else if (fieldName == QStringLiteral("AAU01"))
        record_.UnitChanged();
}

void TfrmQNPatient_VAA1_New::OnRowLeft(const QString& fieldName) {
    // Leaving the identity number row decodes it, but only while a reader is held.
    if (fieldName == QStringLiteral("VAA15") && reader_)
        record_.DecodeIdNumber(*reader_);
}

// --- Identity card ---

IQNIDCard& TfrmQNPatient_VAA1_New::Reader() {
    if (!reader_)
        reader_ = QnApplication().GetIDCard();
    return *reader_;
}

void TfrmQNPatient_VAA1_New::ReadCard() {
    IQNIDCardInfo card;
    const qn::HResult hr = Reader().Read(-1, card);
    if (hr == qn::QN_OK) {
        record_.TakeCard(card, true);
        return;
    }
    QString error;
    // A message is shown only on `QN_FAIL` when `GetLastError` succeeds with some text; any other
    // failure stays silent.
    if (hr == qn::QN_FAIL && qn::Succeeded(Reader().GetLastError(error)) && !error.isEmpty())
        ShowMsgApp(error, qn::mb::IconWarning);
}

// --- Pickers ---

const TPatientPicker* TfrmQNPatient_VAA1_New::PickerOf(const QString& fieldName) const {
    const int row = grid_->RowOf(fieldName);
    if (row < 0)
        return nullptr;
    for (const TPatientPicker& picker : PatientPickers()) {
        // Pickers are matched by the row's caption, not by its field name; the first match wins,
        // and a field with no row or no picker gets `nullptr`.
        if (picker.row == grid_->RowDef(row).Caption)
            return &picker;
    }
    return nullptr;
}

void TfrmQNPatient_VAA1_New::PickFor(const QString& fieldName) {
    const TPatientPicker* picker = PickerOf(fieldName);
    if (!picker)
        return;
    QWidget* control = grid_->Editor(fieldName);
    const QString search = record_.Row().FieldByName(fieldName).AsString().trimmed();
    TArgList listB;
    for (int item : picker->listB)
        listB.append(item);
    // A picker without list B extras uses the simple pick; otherwise its numbers are passed on as
    // arguments.
    const bool picked =
        listB.isEmpty()
            ? DataPicker().PickSimple(control, picker->pickerNo, search, picker->mode)
            : DataPicker().Pick(control, picker->pickerNo, search, picker->mode, QString(), {}, listB);
    if (picked) {
        // `CopyPicked` asks for picked fields by name; each one is read as wide text.
        record_.CopyPicked(*picker, [](const QString& name) {
            QString text;
            DataPicker().PickedField(name)->GetAsWideString(text);
            return text;
        });
    }
    // Focus returns to the row whether or not anything was picked.
    grid_->FocusRow(fieldName);
}

// --- Saving ---

bool TfrmQNPatient_VAA1_New::CheckRequired() {
    // `true` when no required row is empty.
    return FrameFirstEmptyRequiredRow(*grid_, AttentionMarker());
}

bool TfrmQNPatient_VAA1_New::Save() {
    try {
        // If the current row cannot be left, nothing is saved.
        if (!grid_->LeaveCurrentRow())
            return false;
        record_.EditRow();
        // The row is posted before the check, so the check sees what the clerk entered.
        record_.PostRow();
        if (!CheckRequired()) {
            ShowMsgApp(QStringLiteral("必输项目不能为空！"), qn::mb::IconWarning);
            return false;
        }
        // A member card already in use keeps the window open with a warning.
        if (record_.Save() == TPatientRecord::TSaveResult::MemberCardTaken) {
            ShowMsgApp(TPatientRecord::MemberCardTakenText(), qn::mb::IconWarning);
            return false;
        }
    } catch (const std::exception& e) {
        // The clerk's edits stay on the screen to be saved again.
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), QStringLiteral("提示"),
                qn::mb::IconError);
        return false;
    }
    ShowMsgApp(QStringLiteral("操作成功！"), qn::mb::IconInformation);
    // OK skips the unsaved-edit question in `done`.
    SetModalResult(qn::mrOk);
    return true;
}
