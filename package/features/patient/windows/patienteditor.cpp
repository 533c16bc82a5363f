#include "package/features/patient/windows/patienteditor.h"

#include "package/db/commonutil.h"
#include "package/db/coredm.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnuserinfo.h"
#include "package/features/patient/patientrules.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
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
    categories_ = BuildPatientEditorRows(*grid_);
    grid_->SetDataSet(&patient_);
    patient_.BeforePost = [this](TMemTable&) { UpdateAbbreviations(); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildCommands();
    layout->addWidget(grid_, 1);
    ConnectGrid();
    resize(480, 680);
}

TfrmQNPatient_VAA1_New::~TfrmQNPatient_VAA1_New() {
    delete grid_;
}

void TfrmQNPatient_VAA1_New::AfterConstruction() {
    TDForm::AfterConstruction();
    LoadDictionaries();
    reader_ = QnApplication().GetIDCard();
    // A reader that does not open is no reason to refuse the editor: cards can still be typed.
    reader_->Open(QStringLiteral("Default"));
}

void TfrmQNPatient_VAA1_New::SetParams(const QString& param) {
    TDForm::SetParams(param);
    const TPatientOpenParams params = ParsePatientParams(param);
    SetPatient(params.VAA01, params.VAA07, 0);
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
    auto editor = std::make_unique<TfrmQNPatient_VAA1_New>(parent);
    editor->AfterConstruction();
    editor->SetMode(mode);
    editor->SetPatient(vaa01, vac01, vae01);
    if (editor->ShowModalEx() != qn::mrOk)
        return false;
    if (refresh)
        refresh();
    if (list && list->Active())
        list->Locate(QStringLiteral("VAA01"), vaa01);
    return true;
}

void TfrmQNPatient_VAA1_New::SetMode(const QString& mode) {
    mode_ = mode;
    if (mode_ != QStringLiteral("Append"))
        grid_->SetItemVisible(categories_.prepay, false);
}

void TfrmQNPatient_VAA1_New::SetPatient(int vaa01, int vac01, int vae01) {
    vaa01_ = vaa01;
    vac01_ = vac01;
    vae01_ = vae01;
}

void TfrmQNPatient_VAA1_New::BuildCommands() {
    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save_ = bar->addAction(QStringLiteral("保存(F5)"), this, [this] { Save(); });
    save_->setShortcut(Qt::Key_F5);
    cancel_ = bar->addAction(QStringLiteral("取消(F6)"), this, [this] { done(qn::mrCancel); });
    cancel_->setShortcut(Qt::Key_F6);
    showMenu_ = AddPairMenu(bar, QStringLiteral("显示"), showAll_, QStringLiteral("显示所有"), showRequired_,
                            QStringLiteral("只显示必输项"), &TfrmQNPatient_VAA1_New::ApplyShowMode);
    inputMenu_ =
        AddPairMenu(bar, QStringLiteral("输入"), cursorAll_, QStringLiteral("光标经过所有"), cursorRequired_,
                    QStringLiteral("光标只经过必须项"), &TfrmQNPatient_VAA1_New::ApplyCursorMode);
    // Read from the keyboard only: the toolbar does not show it.
    readCard_ = new QAction(QStringLiteral("刷卡"), this);
    readCard_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(readCard_, &QAction::triggered, this, [this] { ReadCard(); });
    addAction(readCard_);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

// Two check buttons of which pressing one sets the other to the opposite state.
QToolButton* TfrmQNPatient_VAA1_New::AddPairMenu(QToolBar* bar, const QString& caption, QAction*& first,
                                                 const QString& firstCaption, QAction*& second,
                                                 const QString& secondCaption,
                                                 void (TfrmQNPatient_VAA1_New::*apply)()) {
    auto* menu = new QMenu(caption, this);
    first = menu->addAction(firstCaption);
    second = menu->addAction(secondCaption);
    first->setCheckable(true);
    second->setCheckable(true);
    first->setChecked(true);
    QAction* a = first;
    QAction* b = second;
    connect(a, &QAction::triggered, this, [this, b, apply](bool checked) {
        b->setChecked(!checked);
        (this->*apply)();
    });
    connect(b, &QAction::triggered, this, [this, a, apply](bool checked) {
        a->setChecked(!checked);
        (this->*apply)();
    });
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(button);
    return button;
}

void TfrmQNPatient_VAA1_New::LoadDictionaries() {
    for (const TPatientDictionary& d : PatientDictionaries()) {
        auto table = std::make_unique<TMemTable>();
        RequireCoreDM().OpenScriptToTable(*table, d.scriptNo, false, true, false);
        grid_->SetValueList(d.field, ValueListFromTable(*table, d.key, d.display));
        dictionaries_[d.scriptNo] = std::move(table);
    }
}

void TfrmQNPatient_VAA1_New::ConnectGrid() {
    connect(grid_, &TQnEditorGrid::ValueChanged, this, &TfrmQNPatient_VAA1_New::OnValueChanged);
    connect(grid_, &TQnEditorGrid::RowLeft, this, &TfrmQNPatient_VAA1_New::OnRowLeft);
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, &TfrmQNPatient_VAA1_New::PickFor);
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, 48); });
    grid_->SetValidator(QStringLiteral("VAA12"), [this](const QVariant& value) { ValidateBirthDate(value); });
    grid_->SetValidator(QStringLiteral("VAA10"), [](const QVariant& value) {
        QString error;
        if (!CheckAge(value.toString(), &error))
            throw EQnError(error);
    });
}

void TfrmQNPatient_VAA1_New::FirstShow() {
    TDForm::FirstShow();
    try {
        LoadPatient();
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), 16);
        QMetaObject::invokeMethod(
            this, [this] { done(qn::mrCancel); }, Qt::QueuedConnection);
    }
}

void TfrmQNPatient_VAA1_New::LoadPatient() {
    grid_->SetCursorMode(TEditorCursorMode::AllRows);
    bool ok = false;
    const int mode = QnApplication().ReadUserParameter(9999, 9999, 58, 1).trimmed().toInt(&ok);
    ageMode_ = ok ? mode : 0;
    RequireCoreDM().OpenScriptFmtToTable(patient_, {vaa01_, 0}, 601, false, true, false);
    cardBirthDate_.reset();
    grid_->FocusRow(QStringLiteral("VAA05"));
}

void TfrmQNPatient_VAA1_New::done(int result) {
    if (result != qn::mrOk && !QnApplication().Terminated()) {
        grid_->PostEditor();
        if (patient_.Editing() &&
            ShowMsgApp(QStringLiteral("当前数据处于编辑状态，确定不保存退出吗？"), 4 | 32) != qn::mrYes)
            return;
    }
    TDForm::done(result);
}

// --- Display and cursor ---

void TfrmQNPatient_VAA1_New::ApplyShowMode() {
    grid_->SetShowMode(showAll_->isChecked() ? TEditorShowMode::AllRows : TEditorShowMode::RequiredRows);
    UpdateCategories();
}

void TfrmQNPatient_VAA1_New::ApplyCursorMode() {
    grid_->SetCursorMode(cursorAll_->isChecked() ? TEditorCursorMode::AllRows
                                                 : TEditorCursorMode::RequiredRows);
}

// A category is shown when it holds a row to show; the prepayment rows belong to new patients
// only.
void TfrmQNPatient_VAA1_New::UpdateCategories() {
    const bool requiredOnly = !showAll_->isChecked();
    QList<bool> holds(grid_->ItemCount(), false);
    for (int i = grid_->ItemCount() - 1; i >= 0; --i) {
        const TEditorRowState& state = grid_->RowState(i);
        const bool rowShown =
            !state.Category && state.CompanionOf < 0 && state.Visible && (!requiredOnly || state.Required);
        if ((rowShown || holds[i]) && state.Parent >= 0)
            holds[state.Parent] = true;
    }
    for (int i = 0; i < grid_->ItemCount(); ++i) {
        if (grid_->RowState(i).Category)
            grid_->SetItemVisible(i, holds[i]);
    }
    if (mode_ != QStringLiteral("Append"))
        grid_->SetItemVisible(categories_.prepay, false);
}

// --- Derived values ---

void TfrmQNPatient_VAA1_New::OnValueChanged(const QString& fieldName) {
    if (AttentionMarker())
        AttentionMarker()->SetActive(false);
    if (fieldName == QStringLiteral("VAA12"))
        BirthDateChanged();
    else if (fieldName == QStringLiteral("VAA10"))
        AgeChanged();
    else if (fieldName == QStringLiteral("AAU01"))
        UnitChanged();
}

void TfrmQNPatient_VAA1_New::OnRowLeft(const QString& fieldName) {
    if (fieldName == QStringLiteral("VAA15"))
        DecodeIdNumber();
}

void TfrmQNPatient_VAA1_New::ValidateBirthDate(const QVariant& value) {
    QString error;
    const std::optional<QDate> date = CheckBirthDate(value.toString(), &error);
    if (!date)
        throw EQnError(error);
    // Only a card read or a number decoded in this window says what the birth date must be.
    const bool hasNumber = !patient_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed().isEmpty();
    if (reader_ && hasNumber && cardBirthDate_ && *cardBirthDate_ != *date)
        throw EQnError(QStringLiteral("出生日期与身份证上出生日期不符，请检查！"));
    typedBirthDate_ = *date;
}

void TfrmQNPatient_VAA1_New::BirthDateChanged() {
    // The field took the text as typed ("1990-3-7" too); the checked date replaces it.
    const QDate date = typedBirthDate_;
    int age = 0;
    QString unit;
    RequireCoreDM().CalcAge(age, unit, QDateTime(date, QTime(0, 0)), ageMode_);
    EditRow();
    patient_.FieldByName(QStringLiteral("VAA12")).SetAsDateTime(QDateTime(date, QTime(0, 0)));
    patient_.FieldByName(QStringLiteral("VAA10")).SetAsInteger(age);
    patient_.FieldByName(QStringLiteral("AAU01")).SetAsString(unit);
    PostRow();
}

void TfrmQNPatient_VAA1_New::AgeChanged() {
    TMemField& birth = patient_.FieldByName(QStringLiteral("VAA12"));
    EditRow();
    if (!birth.IsNull()) {
        const int age = patient_.FieldByName(QStringLiteral("VAA10")).AsInteger();
        birth.SetAsDateTime(
            RequireCoreDM().ServerDateBack(age, patient_.FieldByName(QStringLiteral("AAU01")).AsString()));
    }
    PostRow();
}

// The drop-down has stored the unit's key; the birth date follows the age in the new unit (in
// years, the month and day stay).
void TfrmQNPatient_VAA1_New::UnitChanged() {
    const QString unit = patient_.FieldByName(QStringLiteral("AAU01")).AsString();
    TMemField& birth = patient_.FieldByName(QStringLiteral("VAA12"));
    const int age = patient_.FieldByName(QStringLiteral("VAA10")).AsInteger();
    TCoreDM& dm = RequireCoreDM();
    EditRow();
    if (unit == QStringLiteral("Y") && !birth.IsNull())
        birth.SetAsDateTime(
            QDateTime(BirthDateForYears(birth.AsDateTime().date(), age, dm.LocalNow().date()), QTime(0, 0)));
    else
        birth.SetAsDateTime(dm.ServerDateBack(age, unit));
    PostRow();
}

// --- Identity card ---

IQNIDCard& TfrmQNPatient_VAA1_New::Reader() {
    if (!reader_)
        reader_ = QnApplication().GetIDCard();
    return *reader_;
}

void TfrmQNPatient_VAA1_New::DecodeIdNumber() {
    const QString number = patient_.FieldByName(QStringLiteral("VAA15")).AsString().trimmed();
    if (number.isEmpty() || !reader_)
        return;
    IQNIDCardInfo info;
    if (reader_->DecodeIdNumber(number, 0, info) == qn::QN_OK)
        TakeCard(info, false);
}

void TfrmQNPatient_VAA1_New::ReadCard() {
    IQNIDCardInfo card;
    const qn::HResult hr = Reader().Read(-1, card);
    if (hr == qn::QN_OK) {
        TakeCard(card, true);
        return;
    }
    QString error;
    if (hr == qn::QN_FAIL && qn::Succeeded(Reader().GetLastError(error)) && !error.isEmpty())
        ShowMsgApp(error, 48);
}

void TfrmQNPatient_VAA1_New::TakeCard(const IQNIDCardInfo& card, bool withName) {
    EditRow();
    if (withName)
        patient_.FieldByName(QStringLiteral("VAA05")).SetAsString(card.Name);
    patient_.FieldByName(QStringLiteral("VAA10")).SetAsInteger(card.Age);
    patient_.FieldByName(QStringLiteral("VAA15")).SetAsString(card.IdNumber);
    patient_.FieldByName(QStringLiteral("VAA12")).SetAsDateTime(QDateTime(card.BirthDate, QTime(0, 0)));
    patient_.FieldByName(QStringLiteral("ABW01")).SetAsString(QString::number(card.Sex));
    patient_.FieldByName(QStringLiteral("ABQ02")).SetAsString(card.Nation);
    PostRow();
    cardBirthDate_ = card.BirthDate;
}

// --- Pickers ---

const TPatientPicker* TfrmQNPatient_VAA1_New::PickerOf(const QString& fieldName) const {
    const int row = grid_->RowOf(fieldName);
    if (row < 0)
        return nullptr;
    for (const TPatientPicker& picker : PatientPickers()) {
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
    const QString search = patient_.FieldByName(fieldName).AsString().trimmed();
    TArgList listB;
    for (int item : picker->listB)
        listB.append(item);
    const bool picked =
        listB.isEmpty()
            ? DataPicker().PickSimple(control, picker->pickerNo, search, picker->mode)
            : DataPicker().Pick(control, picker->pickerNo, search, picker->mode, QString(), {}, listB);
    if (picked) {
        EditRow();
        for (const TPickerCopy& copy : picker->copies) {
            QnRef<IQNField> from = DataPicker().PickedField(copy.picked);
            TMemField& to = patient_.FieldByName(copy.field);
            if (copy.integer) {
                int value = 0;
                from->GetAsInteger(value);
                to.SetAsInteger(value);
            } else {
                QString text;
                from->GetAsWideString(text);
                to.SetAsString(text);
            }
        }
        PostRow();
    }
    grid_->FocusRow(fieldName);
}

// --- Posting and saving ---

void TfrmQNPatient_VAA1_New::EditRow() {
    if (patient_.State() == dsBrowse)
        patient_.Edit();
}

void TfrmQNPatient_VAA1_New::PostRow() {
    if (patient_.Editing())
        patient_.Post();
}

void TfrmQNPatient_VAA1_New::UpdateAbbreviations() {
    const QString name = patient_.FieldByName(QStringLiteral("VAA05")).AsString();
    QString pinyin;
    QString wubi;
    CommonUtil().InputCode(name, 1, pinyin, false);
    CommonUtil().InputCode(name, 2, wubi, false);
    patient_.FieldByName(QStringLiteral("ABBRP")).SetAsString(pinyin);
    patient_.FieldByName(QStringLiteral("ABBRW")).SetAsString(wubi);
}

bool TfrmQNPatient_VAA1_New::CheckRequired() {
    for (int i = 0; i < grid_->ItemCount(); ++i) {
        const TEditorRowState& state = grid_->RowState(i);
        const QString field = grid_->RowDef(i).FieldName;
        // The age row goes with its unit: the two are never empty together.
        if (state.Category || state.CompanionOf >= 0 || !state.Required || field == QStringLiteral("VAA10"))
            continue;
        const TMemField* value = patient_.FindField(field);
        if (value && !value->AsString().trimmed().isEmpty())
            continue;
        grid_->FocusItem(i);
        if (AttentionMarker()) {
            AttentionMarker()->Attach(grid_->Editor(field));
            AttentionMarker()->SetActive(true);
        }
        return false;
    }
    return true;
}

bool TfrmQNPatient_VAA1_New::MemberCardTaken(const QString& cardNo) {
    TCoreDM& dm = RequireCoreDM();
    return dm.HasRows(dm.GetScriptFmt(1759, {vaa01_, qn::QuotedStr(cardNo)}));
}

bool TfrmQNPatient_VAA1_New::Save() {
    try {
        if (!grid_->LeaveCurrentRow())
            return false;
        EditRow();
        PostRow();
        if (!CheckRequired()) {
            ShowMsgApp(QStringLiteral("必输项目不能为空！"), 48);
            return false;
        }
        const QString cardNo = patient_.FieldByName(QStringLiteral("VAA02")).AsString().trimmed();
        if (!cardNo.isEmpty() && MemberCardTaken(cardNo)) {
            ShowMsgApp(QStringLiteral("此VIP卡号已经存在，请检查！"), 48);
            return false;
        }
        ExecuteSave(cardNo);
    } catch (const std::exception& e) {
        // The clerk's edits stay on the screen to be saved again.
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), QStringLiteral("提示"), 16);
        return false;
    }
    ShowMsgApp(QStringLiteral("操作成功！"), 64);
    SetModalResult(qn::mrOk);
    return true;
}

void TfrmQNPatient_VAA1_New::ExecuteSave(const QString& cardNo) {
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    const QString xml = BuildPatientSaveXml(patient_, *doc, vac01_, vae01_);
    bool written = false;
    doc->SaveToFile(QDir(QnApplication().GetPathInfo().WorkFolder).filePath(QStringLiteral("VAA1.xml")),
                    written);

    std::unique_ptr<qndb::Query> query = RequireCoreDM().NewQuery(true);
    query->SetSql(PatientSaveStatement(vaa01_));
    query->Parameters().ByName(QStringLiteral("XML")).SetText(xml);
    query->Parameters().ByName(QStringLiteral("State")).SetInteger(0);
    query->Parameters().ByName(QStringLiteral("lVip")).SetInteger(cardNo.isEmpty() ? 0 : 1);
    // The member card's prepaid amount travels exact.
    const TMemField& prepaid = patient_.FieldByName(QStringLiteral("VBM04"));
    query->Parameters()
        .ByName(QStringLiteral("lVBM04"))
        .Set(QVariant::fromValue(prepaid.IsNull() ? qn::Money() : prepaid.AsMoney()));
    query->Parameters().ByName(QStringLiteral("lBCE01")).SetInteger(QNUserInfo::EmpId());
    RequireCoreDM().ExecQuery(*query, true, 11, QString(), true, true, false);
}
