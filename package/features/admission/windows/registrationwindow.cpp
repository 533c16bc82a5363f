#include "package/features/admission/windows/registrationwindow.h"

#include "host/api/iqnhealthcard.h"
#include "host/api/messageflags.h"
#include "package/core/format.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/db/valuelist.h"
#include "package/features/admission/bookings.h"
#include "package/features/admission/cardreading.h"
#include "package/features/admission/insuranceregistration.h"
#include "package/features/admission/listkeys.h"
#include "package/features/admission/registrationpickers.h"
#include "package/features/admission/rowchecks.h"
#include "package/features/admission/windows/admissionsettingsdialog.h"
#include "package/features/admission/windows/customfieldsdialog.h"
#include "package/features/admission/windows/requiredfieldsdialog.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/insurance/siadapter.h"
#include "package/features/printing/printpackage.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/datapicker.h"
#include "package/ui/definefields.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/grids/requiredrows.h"
#include "package/ui/pairmenu.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The drop-downs of the record and the code tables behind them: script, key, text.
struct TCodeList {
    const char* field;
    int scriptNo;
    const char* key;
    const char* text;
};

const TCodeList kCodeLists[] = {
    {"AAU01", 591, "AAU01", "AAU02"},   {"ABW01", 592, "ABW01", "ABW02"}, {"ABJ01", 553, "ABJ01", "ABJ02"},
    {"ABO01", 630, "ABO01", "ABO02"},   {"ABR01", 618, "ABR01", "ABR02"}, {"VAA14", 17214, "AAJ01", "AAJ02"},
    {"VCT99", 17214, "AAJ01", "AAJ02"},
};

} // namespace

Tfrm_QNPatient_VAE1New::Tfrm_QNPatient_VAE1New(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("病人入院登记"));
    grid_ = new TQnEditorGrid(this);
    groups_ = BuildRegistrationRows(*grid_);
    grid_->SetDataSet(&record_.Row());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    BuildCommands();
    // The hospital's own fields sit in a grid of their own under the record's, shown when any
    // are defined and switched on.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(grid_);
    fieldsGrid_ = new TQnEditorGrid(splitter);
    splitter->addWidget(fieldsGrid_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    fieldsGrid_->setVisible(false);
    layout->addWidget(splitter, 1);
    // The mode ("新增", "修改") stays in view beside the hint of the row the cursor is on.
    auto* statusBar = new QHBoxLayout;
    modeStatus_ = new QLabel(this);
    status_ = new QLabel(this);
    statusBar->addWidget(modeStatus_);
    statusBar->addWidget(status_, 1);
    layout->addLayout(statusBar);
    ConnectGrid();
    ConnectListKeys();
    resize(720, 720);
}

Tfrm_QNPatient_VAE1New::~Tfrm_QNPatient_VAE1New() {
    delete grid_;
}

void Tfrm_QNPatient_VAE1New::BuildCommands() {
    auto* bar = new QToolBar(this);
    bar_ = bar;
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    save_ = bar->addAction(QStringLiteral("保存(F5)"), this, [this] { Save(); });
    save_->setShortcut(Qt::Key_F5);
    cancel_ = bar->addAction(QStringLiteral("取消(F6)"), this, [this] { done(qn::mrCancel); });
    cancel_->setShortcut(Qt::Key_F6);
    refresh_ = bar->addAction(QStringLiteral("刷新"), this, [this] { ReloadFieldSettings(); });
    // The settings of the desk, under one button: the clerk's bar keeps the day's commands.
    auto* settings = new QMenu(QStringLiteral("设置"), this);
    QAction* requiredFields = settings->addAction(QStringLiteral("必输项目设置"), this, [this] {
        ShowRequiredFields(
            settings_.LayoutLines(), settings_.InputMethodLines(), [this] { ReloadFieldSettings(); },
            TRequiredFields::KindOfProgram(SettingsModule()), this);
    });
    requiredFields->setObjectName(QStringLiteral("Action_RequiredFields"));
    // Admission management's command, carried here until that window exists.
    settings->addAction(QStringLiteral("参数设置"), this, [this] { ShowAdmissionSettings(this); })
        ->setObjectName(QStringLiteral("Action_Param"));
    customFieldsAction_ =
        settings->addAction(QStringLiteral("自定义字段"), this, [this] { EditCustomFields(); });
    customFieldsAction_->setObjectName(QStringLiteral("Action_CustomFields"));
    customFieldsAction_->setVisible(false);
    auto* settingsButton = new QToolButton(bar);
    settingsButton->setText(QStringLiteral("设置"));
    settingsButton->setMenu(settings);
    settingsButton->setPopupMode(QToolButton::InstantPopup);
    auto* cards = new QMenu(QStringLiteral("读卡"), this);
    memberCard_ = cards->addAction(QStringLiteral("会员刷卡"), this, [this] { ReadMemberCard(); });
    memberCard_->setObjectName(QStringLiteral("Action_MemberCard"));
    readIdCard_ = cards->addAction(QStringLiteral("身份证刷卡"), this, [this] { ReadIdentityCard(); });
    readIdCard_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addAction(readIdCard_);
    healthCard_ = cards->addAction(QStringLiteral("健康卡"), this, [this] { ReadHealthCard(); });
    healthCard_->setObjectName(QStringLiteral("Action_HealthCard"));
    auto* cardButton = new QToolButton(bar);
    cardButton->setText(QStringLiteral("读卡"));
    cardButton->setMenu(cards);
    cardButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(cardButton);
    insuranceCard_ = new QAction(QStringLiteral("医保刷卡"), this);
    connect(insuranceCard_, &QAction::triggered, this, [this] { ReadInsuranceCard(); });
    auto* insuranceMenu = new QMenu(this);
    searchByNumber_ = insuranceMenu->addAction(QStringLiteral("检索病人信息"));
    searchByNumber_->setCheckable(true);
    auto* insuranceButton = new QToolButton(bar);
    insuranceButton->setDefaultAction(insuranceCard_);
    insuranceButton->setMenu(insuranceMenu);
    insuranceButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The button's place on the bar shows and hides with the command.
    QAction* insurancePlace = bar->addWidget(insuranceButton);
    connect(insuranceCard_, &QAction::changed, this,
            [this, insurancePlace] { insurancePlace->setVisible(insuranceCard_->isVisible()); });
    auto* box = new QWidget(bar);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 0, 0, 0);
    boxLayout->addWidget(new QLabel(QStringLiteral("门诊号:"), box));
    outpatientNumber_ = new QLineEdit(box);
    outpatientNumber_->setMaximumWidth(120);
    boxLayout->addWidget(outpatientNumber_);
    outpatientBox_ = bar->addWidget(box);
    auto* formatBox = new QWidget(bar);
    auto* formatLayout = new QHBoxLayout(formatBox);
    formatLayout->setContentsMargins(4, 0, 0, 0);
    formatLayout->addWidget(new QLabel(QStringLiteral("报表格式"), formatBox));
    reportFormat_ = new QComboBox(formatBox);
    formatLayout->addWidget(reportFormat_);
    bar->addWidget(formatBox);
    connect(outpatientNumber_, &QLineEdit::returnPressed, this, [this] { FindByOutpatientNumber(); });
    // The box is for one look-up: its text goes when the cursor leaves it.
    connect(outpatientNumber_, &QLineEdit::editingFinished, this, [this] {
        if (!outpatientNumber_->hasFocus())
            outpatientNumber_->clear();
    });
    continuous_ = bar->addAction(QStringLiteral("连续增加"));
    continuous_->setCheckable(true);
    continuous_->setChecked(true);
    AddPairMenu(this, bar, QStringLiteral("显示"), showRegular_, QStringLiteral("常规显示项目"),
                showRequired_, QStringLiteral("只显示必输项"), [this] { ApplyShowMode(); });
    AddPairMenu(this, bar, QStringLiteral("输入"), cursorAll_, QStringLiteral("光标经过所有"),
                cursorRequired_, QStringLiteral("光标只经过必须项"), [this] { ApplyCursorMode(); });
    bar->addWidget(settingsButton);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

void Tfrm_QNPatient_VAE1New::AfterConstruction() {
    TDForm::AfterConstruction();
    LoadCodeTables();
    LoadReportFormats();
}

// The front page's formats, the default one chosen; without them the page prints on the default.
void Tfrm_QNPatient_VAE1New::LoadReportFormats() {
    int defaultId = 0;
    QList<TReportFormat> formats;
    try {
        formats = TPrintPackage::ReportFormats(QStringLiteral("HIS.S.0000099"), defaultId);
    } catch (const std::exception& e) {
        QnApplication().WriteLog(1, QStringLiteral("入院登记"), QStringLiteral("报表格式"),
                                 QString::fromUtf8(e.what()));
    }
    for (const TReportFormat& format : formats) {
        reportFormat_->addItem(format.Name, format.Id);
        if (format.Id == defaultId)
            reportFormat_->setCurrentIndex(reportFormat_->count() - 1);
    }
}

void Tfrm_QNPatient_VAE1New::LoadCodeTables() {
    for (const TCodeList& list : kCodeLists) {
        TMemTable table;
        RequireCoreDM().OpenScriptToTable(table, list.scriptNo, false, true, false);
        grid_->SetValueList(
            QString::fromLatin1(list.field),
            ValueListFromTable(table, QString::fromLatin1(list.key), QString::fromLatin1(list.text)));
    }
}

// Fixed-list rows choose by a digit or letter; the status bar shows each row's hint.
void Tfrm_QNPatient_VAE1New::ConnectListKeys() {
    for (int i = 0; i < grid_->ItemCount(); ++i) {
        if (grid_->RowState(i).Category || grid_->RowDef(i).Kind != TEditorKind::ValueList)
            continue;
        if (auto* list = qobject_cast<QComboBox*>(grid_->Editor(grid_->RowDef(i).FieldName)))
            list->installEventFilter(this);
    }
    connect(grid_, &TQnEditorGrid::RowEntered, this, [this](const QString& field) {
        const int row = grid_->RowOf(field);
        if (row < 0)
            return;
        QString hint =
            field == QLatin1String("search")
                ? QStringLiteral(
                      "新增状态下可按病人姓名简写、住院号、门诊号搜索病人；按下Enter键为录入新纪录")
                : grid_->RowDef(row).Caption;
        if (auto* list = qobject_cast<QComboBox*>(grid_->Editor(field))) {
            QStringList items;
            for (int n = 0; n < list->count(); ++n)
                items << list->itemText(n);
            hint = ListHint(hint, items);
        }
        status_->setText(hint);
    });
}

bool Tfrm_QNPatient_VAE1New::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QComboBox*>(watched);
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const bool opens = event->type() == QEvent::MouseButtonPress ||
                       (key && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space ||
                                (key->modifiers() & Qt::AltModifier) ||
                                (key->text().size() == 1 && key->text()[0].isPrint())));
    if (list && opens && started_ && RefusedWithoutInstitution(watched)) {
        grid_->FocusRow(QStringLiteral("IAA01"));
        ShowMsg(QStringLiteral("请选择保险机构！"), QStringLiteral("提示"), qn::mb::IconError);
        return true;
    }
    if (list && event->type() == QEvent::KeyPress && !record_.Mode().BrowseOnly) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool typing =
            text.size() == 1 && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier);
        if (typing) {
            const int item = ListKeyIndex(text[0], list->count());
            if (item >= 0) {
                list->setCurrentIndex(item);
                emit list->activated(item);
            }
            return true;
        }
    }
    return TDForm::eventFilter(watched, event);
}

void Tfrm_QNPatient_VAE1New::ConnectGrid() {
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, &Tfrm_QNPatient_VAE1New::PickFor);
    grid_->AddSecondButton(QStringLiteral("search"), QStringLiteral("新"));
    for (const char* field : {"SCF04", "CManage", "QueryPeople"})
        grid_->AddSecondButton(QString::fromLatin1(field), QStringLiteral("清"));
    // Enter opens a row's look-up; the free-text rows only for a text typed.
    QStringList lookups{QStringLiteral("search")};
    for (const TRecordPicker& picker : RegistrationPickers())
        if (!DiagnosisTypedAsName(picker.row, admission::Parameter(112)))
            lookups.append(picker.row);
    QStringList freeText;
    for (const char* field : {"search", "ACC02", "AAY02", "ACM02", "AAT02", "VAE42", "VAE60", "VAE62",
                              "VAE57", "BAQ03", "VAE70", "BBY05", "BAK05A", "BAK05B", "BAK05C"})
        freeText.append(QString::fromLatin1(field));
    grid_->SetEntryKeys(lookups, freeText, {QStringLiteral("search")});
    connect(grid_, &TQnEditorGrid::SecondButtonClicked, this, [this](const QString& field) {
        if (field == QLatin1String("search"))
            StartNewRecord();
        else
            ClearCustomerRow(field);
    });
    connect(grid_, &TQnEditorGrid::RowLeft, this, &Tfrm_QNPatient_VAE1New::OnRowLeft);
    // A number another patient holds does not stay in the row.
    grid_->SetValidator(QStringLiteral("VAA04"),
                        [this](const QVariant& value) { record_.RefuseNumberHeld(value.toString()); });
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    connect(grid_, &TQnEditorGrid::ValueChanged, this, [this](const QString& field) {
        if (AttentionMarker())
            AttentionMarker()->SetActive(false);
        if (field == QLatin1String("IAA01") && insuranceOn_)
            LoadInstitutionLists();
        // An accepted birth date gives the age and its unit.
        if (field == QLatin1String("VAA12")) {
            const QDateTime birth = record_.Row().FieldByName(field).AsDateTime();
            if (birth.isValid()) {
                record_.SetBirthDate(birth);
                grid_->Reload();
            }
        }
    });
    grid_->SetValidator(QStringLiteral("VAE46"), [](const QVariant& value) { CheckRegistrationAge(value); });
    grid_->SetValidator(QStringLiteral("VAA12"), [this](const QVariant& value) {
        record_.CheckTypedBirthDate(value.toDateTime().date());
    });
    for (const auto& [field, message] : RegistrationFormMessages())
        grid_->SetMaskMessage(field, message);
}

void Tfrm_QNPatient_VAE1New::SetParams(const QString& param) {
    TDForm::SetParams(param);
    record_.Mode() = ModeFromHost(ParseRegistrationParams(param));
}

// Opened from another window, the registration is the admission office's: it needs the right to
// function 301, as the function tree's way needs its own.
static void RequireAdmissionRight() {
    if (Privileges().HasModuleRight(301) <= 0)
        throw EQnError(Format(QStringLiteral("[%s]:没有权限操作[%s]."),
                              {QNUserInfo::EmpName(), QStringLiteral("病人入院登记")}));
}

int Tfrm_QNPatient_VAE1New::RegisterPatient(int vaa01, int defaultWard, const QString& mode,
                                            QWidget* parent) {
    RequireAdmissionRight();
    auto window = std::make_unique<Tfrm_QNPatient_VAE1New>(parent);
    window->AfterConstruction();
    window->record_.Mode() = ModeForPackage(mode, TRegistrationKind::Admission, TVisitKind::Inpatient, 0);
    window->record_.SetDefaultWard(defaultWard);
    window->patientToLoad_ = vaa01;
    return window->ShowModalEx();
}

bool Tfrm_QNPatient_VAE1New::RegisterVisit(const QString& mode, int defaultWard, TRegistrationKind kind,
                                           TVisitKind visitKind, int& visitId, QString& number,
                                           QWidget* parent) {
    RequireAdmissionRight();
    std::unique_ptr<Tfrm_QNPatient_VAE1New> window;
    if (visitKind == TVisitKind::OutpatientObservation)
        window = std::make_unique<Tfrm_QNPatient_VAE1Mzlg>(parent);
    else
        window = std::make_unique<Tfrm_QNPatient_VAE1New>(parent);
    window->AfterConstruction();
    window->record_.Mode() = ModeForPackage(mode, kind, visitKind, visitId);
    window->record_.SetDefaultWard(defaultWard);
    if (visitKind == TVisitKind::OutpatientObservation)
        window->record_.SetCurrentVisitId(visitId);
    if (window->ShowModalEx() != qn::mrOk)
        return false;
    visitId = window->record_.CurrentVisitId();
    number = window->record_.Row().FieldByName(QStringLiteral("VAA04")).AsString();
    return true;
}

int Tfrm_QNPatient_VAE1New::ShowVisit(int visitId, const QString& mode, bool browseOnly, QWidget* parent) {
    RequireAdmissionRight();
    auto window = std::make_unique<Tfrm_QNPatient_VAE1New>(parent);
    window->AfterConstruction();
    TRegistrationMode shown =
        ModeForPackage(mode, TRegistrationKind::Admission, TVisitKind::Inpatient, visitId);
    shown.Caption = QStringLiteral("病人信息");
    shown.BrowseOnly = browseOnly;
    window->record_.Mode() = shown;
    return window->ShowModalEx();
}

QString Tfrm_QNPatient_VAE1New::StatusText() const {
    return status_->text();
}

QString Tfrm_QNPatient_VAE1New::ModeText() const {
    return modeStatus_->text();
}

int Tfrm_QNPatient_VAE1New::SettingsModule() const {
    return TFieldSettings::AdmissionModule;
}

int Tfrm_QNPatient_VAE1Mzlg::SettingsModule() const {
    const bool own = admission::Parameter(121) == QLatin1String("1");
    return own ? TFieldSettings::ObservationModule : TFieldSettings::AdmissionModule;
}

// --- First display ---

void Tfrm_QNPatient_VAE1New::FirstShow() {
    TDForm::FirstShow();
    try {
        Start();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}

void Tfrm_QNPatient_VAE1New::Start() {
    if (started_)
        return;
    started_ = true;
    const TRegistrationMode& mode = record_.Mode();
    // Insurance is on when the insurance component counts an institution; its groups are an
    // admission's, not a booking's, and the figures the centre gives are not typed.
    insuranceOn_ = SIAdapter().InstitutionCount() > 0;
    const bool insuranceShown = insuranceOn_ && mode.Kind == TRegistrationKind::Admission;
    grid_->SetItemVisible(groups_.insurance, insuranceShown);
    grid_->SetItemVisible(groups_.insuranceExtra, insuranceShown);
    insuranceCard_->setVisible(insuranceOn_);
    memberCard_->setVisible(mode.Appending());
    if (insuranceOn_)
        LoadInstitutions();
    for (const char* field : {"IAR33", "IAR25", "IAR47", "IAR48"})
        grid_->SetRowReadOnly(QString::fromLatin1(field), true);
    if (mode.VisitId > 0)
        record_.Load(mode.VisitId);
    else
        record_.NewVisitRecord();
    if (patientToLoad_ > 0)
        record_.LoadPatient(patientToLoad_);
    if (insuranceOn_)
        LoadInstitutionLists();
    // Only a new admission takes a booking by its number.
    hasBookings_ = mode.Appending() && !Observation() && HasOpenBookings();
    // A stay admitted from a booking shows its consultant and the customer's manager.
    if (!mode.Appending() && mode.BookingId > 0)
        TakeBookingConsultant(record_, mode.VisitId);
    if (mode.CustomerId > 0)
        ShowCustomerManager();
    LoadFieldSettings();
    ApplyFieldSettings();
    StartCustomFields();
    // From here a patient coming into the record, or a fresh record, sets the rows' editability
    // and the custom fields' values.
    record_.PatientChanged = [this] {
        ApplyEditability();
        ShowCustomFieldValues();
    };
    setWindowTitle(mode.Caption.isEmpty() ? mode.KindCaption() : mode.Caption);
    modeStatus_->setText(mode.Status);
    ApplySettingsFile();
    // A booking is admitted at the time it books.
    if (mode.Kind == TRegistrationKind::Booking)
        if (QLabel* caption = grid_->CaptionLabel(QStringLiteral("VAE11")))
            caption->setText(QStringLiteral("预约时间"));
    if (admission::Parameter(108) == QLatin1String("1")) {
        cursorRequired_->setChecked(true);
        cursorAll_->setChecked(false);
    }
    if (admission::Parameter(111) == QLatin1String("0")) {
        showRequired_->setChecked(true);
        showRegular_->setChecked(false);
    }
    ApplyCursorMode();
    ApplyShowMode();
    ApplyModeToRows();
    grid_->FocusRow(mode.Appending() && !Observation() ? QStringLiteral("search") : QStringLiteral("VAA05"));
}

bool Tfrm_QNPatient_VAE1New::Observation() const {
    return record_.Mode().VisitKind != TVisitKind::Inpatient;
}

void Tfrm_QNPatient_VAE1New::ApplyModeToRows() {
    const TRegistrationMode& mode = record_.Mode();
    // The inpatient number is typed by hand only where parameter 107 allows it.
    const bool typedNumber = admission::Parameter(107) == QLatin1String("1");
    // Observation stays: no search row; the inpatient number shown with parameter 129.
    grid_->SetRowVisible(QStringLiteral("VAA04"), Observation()
                                                      ? admission::Parameter(129) == QLatin1String("1")
                                                      : !mode.Appending() || typedNumber);
    grid_->SetRowVisible(QStringLiteral("search"), mode.Appending() && !Observation());
    outpatientBox_->setVisible(mode.Appending());
    // The host's change of a stay (not the function opened without a stay, which appends).
    const bool hostChange = mode.CallType == TCallType::HostModify && !mode.Appending();
    continuous_->setVisible(mode.Appending());
    grid_->SetRowRequired(QStringLiteral("search"), false);
    // Changed by the host (not only shown): the stay's place and who registered are the ward's.
    if (hostChange && !mode.BrowseOnly) {
        for (const char* field : {"BCQ04B", "BCK03C", "BCE03B", "VAM31", "VAM27"})
            grid_->SetRowVisible(QString::fromLatin1(field), true);
        for (const char* field : {"InWard", "InDept", "IAR45"})
            grid_->SetRowVisible(QString::fromLatin1(field), false);
        for (const char* field : {"search", "VAA05", "ABW01", "BBY05", "VAE11", "BCQ04B", "BCK03C"})
            grid_->SetRowReadOnly(QString::fromLatin1(field), true);
    }
    // A stay its ward has taken in keeps its ward, department and nursing level; one with fees
    // keeps its admission time.
    if (record_.Row().FieldByName(QStringLiteral("VAE44")).AsInteger() >= 2)
        for (const char* field : {"InWard", "InDept", "BBY05"})
            grid_->SetRowReadOnly(QString::fromLatin1(field), true);
    if (!mode.Appending() && record_.HasFees())
        grid_->SetRowReadOnly(QStringLiteral("VAE11"), true);
    if (mode.BrowseOnly) {
        for (TQnEditorGrid* grid : {grid_, fieldsGrid_})
            for (int i = 0; i < grid->ItemCount(); ++i)
                if (!grid->RowState(i).Category)
                    grid->SetRowReadOnly(grid->RowDef(i).FieldName, true);
        bar_->setVisible(false);
    }
    if (admission::Parameter(116) == QLatin1String("1")) {
        grid_->SetRowRequired(QStringLiteral("BCE03A"), true);
        grid_->SetRowReadOnly(QStringLiteral("BCE03A"), true);
    }
    grid_->SetItemVisible(groups_.crm, mode.CustomerId > 0);
    // A booking is taken by its number in a new registration, where the hospital has bookings.
    grid_->SetRowVisible(QStringLiteral("SCF04"), hasBookings_);
    // A member card that fixes the fee class keeps it.
    if (record_.MemberLock())
        grid_->SetRowReadOnly(QStringLiteral("ABC02"), true);
}

// --- Custom fields ---

// Parameter 114 off: nothing is read beyond the parameter, and the grid stays hidden.
void Tfrm_QNPatient_VAE1New::StartCustomFields() {
    customFieldsAction_->setVisible(Privileges().HasRight(customFieldsAction_->objectName()));
    customFields_ = new TQNDefineFields(fieldsGrid_);
    const auto stored = [this](const char* field) {
        return record_.Row().FieldByName(QString::fromLatin1(field)).AsString();
    };
    customFields_->CreateUI(QStringLiteral("VAA1"), stored("ATTRS_Patient"));
    customFields_->CreateUI(QStringLiteral("VAE1"), stored("ATTRS"));
    fieldsGrid_->setVisible(customFields_->Active());
    // The own fields get a third of the height, enough for a group or two without scrolling.
    if (auto* splitter = qobject_cast<QSplitter*>(fieldsGrid_->parentWidget());
        splitter && customFields_->Active())
        splitter->setSizes({2 * height() / 3, height() / 3});
}

void Tfrm_QNPatient_VAE1New::ShowCustomFieldValues() {
    if (!customFields_ || !customFields_->Active())
        return;
    if (record_.PatientId() <= 0 && record_.CurrentVisitId() <= 0) {
        customFields_->ClearFields(true);
        return;
    }
    // A known patient without values of his own starts from the defaults, not from the patient
    // shown before him.
    const QString patient = record_.Row().FieldByName(QStringLiteral("ATTRS_Patient")).AsString();
    if (patient.trimmed().isEmpty())
        customFields_->ClearFields(true, QStringLiteral("VAA1"));
    else
        customFields_->LoadFieldsJson(QStringLiteral("VAA1"), patient);
    customFields_->LoadFieldsJson(QStringLiteral("VAE1"),
                                  record_.Row().FieldByName(QStringLiteral("ATTRS")).AsString());
}

// The values go with the save: the stay's into ATTRS, the patient's into ATTRS_Patient. Without
// custom fields both stay empty, and the database keeps what the records hold.
void Tfrm_QNPatient_VAE1New::TakeCustomFieldValues() {
    if (!customFields_ || !customFields_->Active())
        return;
    TMemTable& row = record_.Row();
    if (row.State() == dsBrowse)
        row.Edit();
    row.FieldByName(QStringLiteral("ATTRS")).SetAsString(customFields_->FieldsToJson(QStringLiteral("VAE1")));
    row.FieldByName(QStringLiteral("ATTRS_Patient"))
        .SetAsString(customFields_->FieldsToJson(QStringLiteral("VAA1")));
}

// Changed definitions show in the registration windows opened after.
void Tfrm_QNPatient_VAE1New::EditCustomFields() {
    TCustomFieldsDialog dialog(this);
    dialog.ShowModalEx();
}

// --- Field settings ---

void Tfrm_QNPatient_VAE1New::LoadFieldSettings() {
    TMemTable rows;
    RequireCoreDM().OpenScriptFmtToTable(
        rows, {QnApplication().GetUserInfo().UserId, admission::ProductId, SettingsModule()}, 854, false,
        true, false);
    settings_ = TFieldSettings::FromRows(rows);
}

void Tfrm_QNPatient_VAE1New::ReloadFieldSettings() {
    LoadFieldSettings();
    ApplyEditability();
}

void Tfrm_QNPatient_VAE1New::ApplyFieldSettings() {
    for (int i = 0; i < grid_->ItemCount(); ++i) {
        if (grid_->RowState(i).Category || grid_->RowState(i).CompanionOf >= 0)
            continue;
        const QString field = grid_->RowDef(i).FieldName;
        const QString rowName = field == QLatin1String("VAE46")    ? QStringLiteral("col_Age")
                                : field == QLatin1String("InDept") ? QStringLiteral("col_BCK01B")
                                                                   : QStringLiteral("col_") + field;
        const std::optional<TRowLayout> layout = settings_.Layout(rowName);
        if (!layout)
            continue;
        grid_->SetRowRequired(field, layout->Required);
        grid_->SetRowReadOnly(field, !layout->Editable && !AllEditable());
        if (layout->Visible)
            grid_->SetRowVisible(field, *layout->Visible);
    }
}

// A new record is typed whole; a known patient's, or a stay being changed, keeps the rows the
// settings do not let the clerk edit.
bool Tfrm_QNPatient_VAE1New::AllEditable() const {
    return record_.Mode().Appending() && record_.PatientId() == 0;
}

// After a patient came into the record, or the record was started afresh: the rows' editability
// again, and the mode's own read-only rows over it.
void Tfrm_QNPatient_VAE1New::ApplyEditability() {
    ApplyFieldSettings();
    if (started_)
        ApplyModeToRows();
}

void Tfrm_QNPatient_VAE1New::ApplyShowMode() {
    grid_->SetShowMode(showRegular_->isChecked() ? TEditorShowMode::AllRows : TEditorShowMode::RequiredRows);
}

void Tfrm_QNPatient_VAE1New::ApplyCursorMode() {
    grid_->SetCursorMode(cursorAll_->isChecked() ? TEditorCursorMode::AllRows
                                                 : TEditorCursorMode::RequiredRows);
}

// --- Rows ---

void Tfrm_QNPatient_VAE1New::PickFor(const QString& field) {
    if (field == QLatin1String("search")) {
        SearchPatient();
        return;
    }
    if (field == QLatin1String("VAE19")) {
        ShowStays();
        return;
    }
    const TRecordPicker* picker = RegistrationPickerOf(field);
    if (!picker || !CustomerRowMayPick(field) || DiagnosisTypedAsName(field, admission::Parameter(112)))
        return;
    const QString search = record_.Row().FieldByName(field).AsString().trimmed();
    const int department = record_.Row().FieldByName(QStringLiteral("BCK01B")).AsInteger();
    // The wards are the department's: none before a department is chosen.
    if (field == QLatin1String("InWard") && department <= 0)
        return;
    if (const std::optional<TPickerRefusal> refusal = PickerRefusal(field, record_.Row())) {
        grid_->FocusRow(refusal->row);
        ShowMsg(refusal->message, QStringLiteral("提示"), qn::mb::IconError);
        return;
    }
    const TArgList listB = PickerArguments(*picker, record_.Row());
    QWidget* control = grid_->Editor(field);
    const bool picked =
        listB.isEmpty()
            ? DataPicker().PickSimple(control, picker->pickerNo, search, picker->mode)
            : DataPicker().Pick(control, picker->pickerNo, search, picker->mode, QString(), {}, listB);
    const auto pickedText = [](const QString& name) { return DataPicker().PickedText(name); };
    if (picked) {
        CopyPickedRow(record_.Row(), *picker, pickedText);
        if (field == QLatin1String("InDept"))
            record_.DepartmentPicked(department);
        else if (field == QLatin1String("BDP02"))
            grid_->SetRowRequired(
                QStringLiteral("IAK05"),
                record_.CategoryPicked(pickedText(QStringLiteral("BDP07")).trimmed() == u"1"));
        if (field == QLatin1String("SCF04"))
            BookingPicked();
        // A stay starts with its category's credit values.
        if (field == QLatin1String("InWard") || field == QLatin1String("BDP02"))
            record_.RefreshCreditValues();
    }
    grid_->FocusRow(field);
}

bool Tfrm_QNPatient_VAE1New::CheckBlackList(int vaa01) {
    const std::optional<TBlackListMark> mark = TRegistrationRecord::BlackListMark(vaa01);
    if (!mark)
        return false;
    ShowMsg(QStringLiteral("当前病人为黑名单病人：") + mark->Reason, QStringLiteral("提示"),
            qn::mb::IconWarning);
    return mark->Refuses;
}

bool Tfrm_QNPatient_VAE1New::RefusedAsRegistered(int vaa01) {
    if (!TRegistrationRecord::IsRegistered(vaa01))
        return false;
    TellRegistered();
    return true;
}

void Tfrm_QNPatient_VAE1New::TellRegistered() {
    ShowMsg(QStringLiteral("该病人已经登记！"), QStringLiteral("提示信息"), qn::mb::IconWarning);
}

void Tfrm_QNPatient_VAE1New::SearchPatient() {
    const QString search = record_.Row().FieldByName(QStringLiteral("search")).AsString().trimmed();
    // Each search starts from what a card left: its state goes, and the customer's fields.
    record_.ForgetIdentityCard();
    grid_->SetItemVisible(groups_.crm, false);
    try {
        if (!DataPicker().PickSimple(grid_->Editor(QStringLiteral("search")), 872, search, 0x180001)) {
            record_.SetCurrentVisitId(0);
            grid_->FocusRow(QStringLiteral("search"));
            return;
        }
        const auto picked = [](const char* name) {
            return DataPicker().PickedText(QString::fromLatin1(name)).trimmed();
        };
        const int vaa01 = picked("VAA01").toInt();
        const int vae01 = picked("VAE01").toInt();
        if (CheckBlackList(vaa01))
            return;
        if (vae01 > 0 && picked("VAE44") == QStringLiteral("预订")) {
            record_.TakeOverBooking(vae01);
        } else {
            // A registration still open is not registered again beside it.
            if (vae01 > 0) {
                TellRegistered();
                return;
            }
            record_.SetCurrentVisitId(0);
        }
        record_.LoadPatient(vaa01);
        grid_->FocusRow(QStringLiteral("VAA05"));
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}

void Tfrm_QNPatient_VAE1New::FindByOutpatientNumber() {
    const QString number = outpatientNumber_->text().trimmed();
    if (number.isEmpty())
        return;
    try {
        if (!DataPicker().PickSimple(outpatientNumber_, 873, number, 0x180001)) {
            outpatientNumber_->clear();
            return;
        }
        const int vaa01 = DataPicker().PickedText(QStringLiteral("VAA01")).trimmed().toInt();
        if (!CheckBlackList(vaa01) && !RefusedAsRegistered(vaa01))
            record_.LoadPatient(vaa01);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    grid_->FocusRow(QStringLiteral("VAA05"));
}

// The patient's stays, to look at: nothing is taken from the list.
void Tfrm_QNPatient_VAE1New::ShowStays() {
    if (record_.PatientId() <= 0) {
        ShowMsg(QStringLiteral("当前病人没有入院记录。"), QStringLiteral("提示"), qn::mb::IconInformation);
        return;
    }
    try {
        DataPicker().Pick(grid_->Editor(QStringLiteral("VAE19")), 16824, QString(), 1, QString(), {},
                          {record_.PatientId()});
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    grid_->FocusRow(QStringLiteral("VAE19"));
}

void Tfrm_QNPatient_VAE1New::StartNewRecord() {
    try {
        record_.NewVisitRecord();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    grid_->FocusRow(QStringLiteral("VAA05"));
}

IQNIDCard* Tfrm_QNPatient_VAE1New::Reader() {
    if (!reader_) {
        reader_ = QnApplication().GetIDCard();
        reader_->Open(QStringLiteral("Default"));
    }
    return reader_.get();
}

void Tfrm_QNPatient_VAE1New::ReadIdentityCard() {
    try {
        IQNIDCardInfo card;
        IQNIDCard* reader = Reader();
        if (reader->Read(-1, card) != qn::QN_OK) {
            QString error;
            reader->GetLastError(error);
            if (!error.isEmpty())
                ShowMsg(error, QStringLiteral("提示"), qn::mb::IconWarning);
            return;
        }
        // A card of a patient with a registration open loads nothing.
        if (card.PatientId > 0 && record_.Mode().Appending() && RefusedAsRegistered(card.PatientId))
            return;
        record_.TakeIdentityCard(card, true);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}

void Tfrm_QNPatient_VAE1New::ReadInsuranceCard() {
    if (!insuranceCard_->isEnabled())
        return;
    insuranceCard_->setEnabled(false);
    const auto enable = qScopeGuard([this] { insuranceCard_->setEnabled(true); });
    try {
        grid_->PostEditor();
        TInsuranceCardQuestions questions;
        questions.SearchByNumber = searchByNumber_->isChecked();
        questions.NameEditable = !grid_->RowState(grid_->RowOf(QStringLiteral("VAA05"))).ReadOnly;
        questions.Ask = [this](const QString& question) {
            return ShowMsg(question, windowTitle(), qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
        };
        questions.Tell = [](const QString& text) {
            ShowMsg(text, QStringLiteral("提示"), qn::mb::IconInformation);
        };
        questions.PickPatient = [this](int institution, const QString& number) {
            if (!DataPicker().Pick(grid_->Editor(QStringLiteral("IAK05")), 15449, number, 1, QString(), {},
                                   {institution}))
                return 0;
            return DataPicker().PickedText(QStringLiteral("VAA01")).trimmed().toInt();
        };
        const int institution = record_.Row().FieldByName(QStringLiteral("IAA01")).AsInteger();
        TInsuranceRegistration(record_).ReadCard(&institutions_, questions);
        if (record_.Row().FieldByName(QStringLiteral("IAA01")).AsInteger() != institution)
            LoadInstitutionLists();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    if (record_.Row().Editing())
        record_.Row().Post();
    grid_->Reload();
}

void Tfrm_QNPatient_VAE1New::ReadMemberCard() {
    try {
        QnRef<IQNIDCard> reader = QnApplication().GetIDCard();
        if (reader->Open(QStringLiteral("VBU_Card")) != qn::QN_OK) {
            QString error;
            reader->GetLastError(error);
            ShowMsg(error, QStringLiteral("提示"), qn::mb::IconError);
            return;
        }
        IQNIDCardInfo card;
        if (reader->Read(-1, card) != qn::QN_OK)
            return;
        switch (TakeMemberCard(record_, card)) {
        case TCardOutcome::Registered:
            TellRegistered();
            break;
        case TCardOutcome::Loaded:
            ApplyEditability();
            grid_->FocusRow(QStringLiteral("VAA05"));
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}

// The health-card terminal is a convenience: whatever fails, the clerk types on.
void Tfrm_QNPatient_VAE1New::ReadHealthCard() {
    try {
        QnRef<IQNHealthCard> service =
            QnApplication().GetService(QStringLiteral("IQNHealthCard")).As<IQNHealthCard>();
        if (!service)
            return;
        const std::optional<THealthCardReply> reply = AskHealthCard(*service, record_);
        if (!reply)
            return;
        TakeHealthCard(record_, *reply, [this](int vaa01) { return RefusedAsRegistered(vaa01); });
        grid_->Reload();
    } catch (const std::exception& e) {
        QnApplication().WriteLog(1, QStringLiteral("入院登记"), QStringLiteral("健康卡"),
                                 QString::fromUtf8(e.what()));
    }
}

// The customer rows: the manager needs a customer, the consultant a booking; a manager set may be
// locked against change.
bool Tfrm_QNPatient_VAE1New::CustomerRowMayPick(const QString& field) {
    const bool manager = field == QLatin1String("CManage");
    if (!manager && field != QLatin1String("QueryPeople"))
        return true;
    const TRegistrationMode& mode = record_.Mode();
    if ((manager ? mode.CustomerId : mode.BookingId) <= 0) {
        ShowMsg(manager ? QStringLiteral("没有对应的客户记录") : QStringLiteral("没有对应的咨询记录"),
                QStringLiteral("提示"), qn::mb::IconInformation);
        return false;
    }
    if (manager && CustomerManagerLocked() &&
        record_.Row().FieldByName(QStringLiteral("CManageId")).AsInteger() > 0) {
        ShowMsg(QStringLiteral("当前操作员没有权限调整客户经理."), QStringLiteral("提示"),
                qn::mb::IconInformation);
        return false;
    }
    return true;
}

void Tfrm_QNPatient_VAE1New::ClearCustomerRow(const QString& field) {
    ForgetCustomerRow(record_, field);
    grid_->Reload();
}

// A booking taken by its number: the customer's manager is shown with it.
void Tfrm_QNPatient_VAE1New::BookingPicked() {
    TakeBooking(record_);
    if (record_.Mode().CustomerId > 0)
        ShowCustomerManager();
    grid_->Reload();
}

void Tfrm_QNPatient_VAE1New::ShowCustomerManager() {
    grid_->SetItemVisible(groups_.crm, true);
    grid_->SetRowVisible(QStringLiteral("QueryPeople"), record_.Mode().BookingId > 0);
    if (TakeCustomerManager(record_) && CustomerManagerLocked())
        grid_->SetRowReadOnly(QStringLiteral("CManage"), true);
}

void Tfrm_QNPatient_VAE1New::LoadInstitutions() {
    RequireCoreDM().OpenScriptToTable(institutions_, 2251, false, true, false);
    grid_->SetValueList(QStringLiteral("IAA01"),
                        ValueListFromTable(institutions_, QStringLiteral("IAA01"), QStringLiteral("IAA03")));
}

void Tfrm_QNPatient_VAE1New::LoadInstitutionLists() {
    const int institution = record_.Row().FieldByName(QStringLiteral("IAA01")).AsInteger();
    if (institution <= 0) {
        grid_->SetValueList(QStringLiteral("IAB02"), TValueList());
        grid_->SetValueList(QStringLiteral("IAI03"), TValueList());
        return;
    }
    TMemTable branches;
    TMemTable categories;
    RequireCoreDM().OpenScriptFmtToTable(branches, {institution}, 2158, false, true, false);
    RequireCoreDM().OpenScriptFmtToTable(categories, {institution, 2}, 2254, false, true, false);
    grid_->SetValueList(QStringLiteral("IAB02"),
                        ValueListFromTable(branches, QStringLiteral("IAB02"), QStringLiteral("IAB03")));
    grid_->SetValueList(QStringLiteral("IAI03"),
                        ValueListFromTable(categories, QStringLiteral("IAI03"), QStringLiteral("IAI04")));
}

bool Tfrm_QNPatient_VAE1New::RefusedWithoutInstitution(QObject* list) {
    if (list != grid_->Editor(QStringLiteral("IAB02")) && list != grid_->Editor(QStringLiteral("IAI03")))
        return false;
    return record_.Row().FieldByName(QStringLiteral("IAA01")).AsInteger() < 1;
}

// After the save of an insured patient's stay: the admission at the insurance centre. Answers
// false only when it failed (the clerk was told): the window then stays with the saved stay.
bool Tfrm_QNPatient_VAE1New::RegisterInsuranceAdmission(const TRegistrationRecord::TSaved& saved) {
    try {
        const auto confirm = [this](const QString& question) {
            return ShowMsg(question, windowTitle(), qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
        };
        // Declined by the clerk or left by the centre: the registration goes on without a message.
        if (TInsuranceRegistration(record_).RegisterAdmission(saved.VisitId, saved.InpatientNumber,
                                                              confirm) == TInsuranceRegistration::Done)
            ShowMsg(QStringLiteral("医保登记成功！"), QStringLiteral("提示"), qn::mb::IconInformation);
        return true;
    } catch (const std::exception& e) {
        // The stay is saved; the record keeps its id, so saving again changes that stay.
        ShowMsg(QStringLiteral("入院登记已保存(住院号[%1])，医保入院登记失败：").arg(saved.InpatientNumber) +
                    QString::fromUtf8(e.what()),
                QStringLiteral("提示"), qn::mb::IconError);
        return GoOnAfterInsuranceFailure(saved);
    }
}

bool Tfrm_QNPatient_VAE1New::GoOnAfterInsuranceFailure(const TRegistrationRecord::TSaved& saved) {
    TSelfPayTurn turn;
    try {
        TInsuranceRegistration insurance(record_);
        if (!insurance.TurnsSelfPayOnFailure())
            return false;
        turn = insurance.ConvertToSelfPay();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    if (turn.Info.isEmpty())
        return false;
    // The stay as the database turned it: self-pay, without the registration it gave up.
    record_.Load(saved.VisitId);
    LoadInstitutionLists();
    if (turn.Style == 1)
        ShowMsg(turn.Info, QStringLiteral("提示"), qn::mb::IconInformation);
    else if (turn.Style == 2)
        return ShowMsg(turn.Info, QStringLiteral("提示"), qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
    return true;
}

// A typed identity number is decoded by the reader service (unless parameter 134 says not to).
void Tfrm_QNPatient_VAE1New::DecodeTypedIdNumber() {
    const QString number = record_.Row().FieldByName(QStringLiteral("VAA15")).AsString().trimmed();
    if (number.isEmpty() || number == QStringLiteral("无") || admission::Parameter(134) == QLatin1String("1"))
        return;
    try {
        IQNIDCardInfo info;
        if (Reader()->DecodeIdNumber(number, 0, info) == qn::QN_OK)
            record_.TakeIdentityCard(info, false);
    } catch (const std::exception&) {
        // Without a reader service the number stays as typed.
    }
}

void Tfrm_QNPatient_VAE1New::OnRowLeft(const QString& field) {
    if (field == QLatin1String("VAA15")) {
        DecodeTypedIdNumber();
    } else if (field == QLatin1String("VAA05") || field == QLatin1String("InDept")) {
        record_.StampAdmissionTime();
    }
}

// --- Saving ---

bool Tfrm_QNPatient_VAE1New::CheckBeforeSave() {
    // The age row is not looked at: the age is checked as it is typed, and its unit may be empty.
    if (!FrameFirstEmptyRequiredRow(*grid_, AttentionMarker(), {QStringLiteral("VAE46")})) {
        ShowMsg(QStringLiteral("必输项目不能为空."), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    try {
        if (customFields_)
            customFields_->ValidateFields();
    } catch (const EQnError& e) {
        ShowMsg(e.Message(), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    std::optional<TRegistrationRefusal> refusal = record_.SaveRefusal();
    if (!refusal && insuranceOn_)
        refusal = TInsuranceRegistration(record_).CheckInsuranceData(
            record_.Row().FieldByName(QStringLiteral("VAE01")).AsInteger());
    if (refusal) {
        if (!refusal->Field.isEmpty())
            grid_->FocusRow(refusal->Field);
        ShowMsg(refusal->Text, QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    record_.TakePovertyReliefCategory();
    grid_->Reload();
    return true;
}

// The hospital's own checks: the named query, then the procedure when parameter 138 is "1". A
// failure of a check itself stops the save too.
bool Tfrm_QNPatient_VAE1New::SiteCheckPasses() {
    if (!SiteCheckAllows([this] { return record_.CheckNamedQuery(); }))
        return false;
    if (admission::Parameter(138) != QLatin1String("1"))
        return true;
    return SiteCheckAllows([this] { return record_.CheckBeforeRegistration(); });
}

bool Tfrm_QNPatient_VAE1New::SiteCheckAllows(const std::function<TSiteCheck()>& run) {
    TSiteCheck check;
    try {
        check = run();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    switch (check.Verdict) {
    case TSiteCheck::Pass:
        return true;
    case TSiteCheck::Inform:
        ShowMsg(check.Text, QStringLiteral("提示"), qn::mb::IconInformation);
        return true;
    case TSiteCheck::Stop:
        ShowMsg(check.Text, QStringLiteral("提示"), qn::mb::IconWarning);
        return false;
    case TSiteCheck::Ask:
        return ShowMsg(check.Text, QStringLiteral("提示"), qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
    }
    return true;
}

// A new patient who may be known already (global parameter 108's fields agree): the clerk picks
// him, or goes on with a new patient.
void Tfrm_QNPatient_VAE1New::OfferDuplicatePatients() {
    const QString filter = record_.DuplicateFilter();
    if (filter.isEmpty())
        return;
    if (!DataPicker().Pick(grid_->Editor(QStringLiteral("VAA05")), 17149, QString(), 1, QString(), {},
                           {filter}))
        return;
    QString picked;
    DataPicker().PickedField(QStringLiteral("VAA01"))->GetAsWideString(picked);
    if (picked.toInt() > 0)
        record_.LoadPatient(picked.toInt());
}

bool Tfrm_QNPatient_VAE1New::Save() {
    save_->setEnabled(false);
    const auto enable = qScopeGuard([this] { save_->setEnabled(true); });
    TRegistrationRecord::TSaved saved;
    try {
        if (!grid_->LeaveCurrentRow() || !CheckBeforeSave() || !SiteCheckPasses())
            return false;
        OfferDuplicatePatients();
        TakeCustomFieldValues();
        saved = record_.Save();
    } catch (const std::exception& e) {
        // The clerk's entries stay on the screen to be saved again.
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), QStringLiteral("提示"),
                qn::mb::IconError);
        return false;
    }
    // The stay is saved: a failure to keep the identity card's data is told as what it is.
    QString cardFailure;
    if (record_.HoldsIdentityCard()) {
        try {
            record_.SaveIdentityCard();
        } catch (const std::exception& e) {
            cardFailure = QString::fromUtf8(e.what());
        }
        record_.ForgetIdentityCard();
    }
    const bool insured =
        insuranceOn_ && !record_.Row().FieldByName(QStringLiteral("IAK05")).AsString().trimmed().isEmpty();
    if (!cardFailure.isEmpty())
        ShowMsg(
            QStringLiteral("入院登记已保存(住院号[%1])，身份证信息保存失败：").arg(saved.InpatientNumber) +
                cardFailure,
            QStringLiteral("提示"), qn::mb::IconWarning);
    if (insured) {
        if (!RegisterInsuranceAdmission(saved))
            return true; // the clerk stays with the saved stay to try again
    } else if (!cardFailure.isEmpty()) {
        // told above
    } else if (!saved.InpatientNumber.isEmpty())
        ShowMsg(QStringLiteral("保存成功 , 病人住院号为[%1].").arg(saved.InpatientNumber),
                QStringLiteral("提示"), qn::mb::IconInformation);
    else
        ShowMsgApp(QStringLiteral("保存成功！"), qn::mb::IconInformation);
    if (record_.Mode().Appending()) {
        AfterAppend();
    } else {
        Notify(false);
        SetModalResult(qn::mrOk);
    }
    return true;
}

// The workstation's settings file: continuous append as the clerk left it, the insurance rows'
// captions, the window's height.
void Tfrm_QNPatient_VAE1New::ApplySettingsFile() {
    filePath_ = TRegistrationSettingsFile::DefaultPath();
    file_ = TRegistrationSettingsFile::Read(filePath_);
    continuous_->setChecked(file_.Continue);
    searchByNumber_->setChecked(file_.SearchPatient);
    if (QLabel* caption = grid_->CaptionLabel(QStringLiteral("IAK05")))
        caption->setText(file_.InsuranceNumberCaption);
    if (QLabel* caption = grid_->CaptionLabel(QStringLiteral("IAK04")))
        caption->setText(file_.InsuranceCardCaption);
    if (file_.Height > 0)
        resize(width(), file_.Height);
}

// The host's command services hear of the saved registration; none of them can undo it.
void Tfrm_QNPatient_VAE1New::Notify(bool appended) {
    const TRegistrationNotice notice = record_.Notice();
    try {
        if (appended)
            NotifyRegistrationAppended(notice);
        NotifyRegistrationSaved(notice, record_.Row().FieldByName(QStringLiteral("VEZ23")).AsString());
    } catch (const std::exception& e) {
        QnApplication().WriteLog(1, QStringLiteral("入院登记"), QStringLiteral("Notify"),
                                 QString::fromUtf8(e.what()));
    }
}

void Tfrm_QNPatient_VAE1New::AfterAppend() {
    // The front page first, then the deposit and the hospital's hook.
    PrintFrontPageIfAsked();
    // Parameter 122: the deposit of the new stay is taken at the registration desk.
    if (admission::Parameter(122) == QLatin1String("1") &&
        ShowMsg(QStringLiteral("是否进行预交款收取？"), QStringLiteral("提示"),
                qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes)
        Tfrm_QNpatient_VALYj_Edit::ShowPrepayBillForVisit(record_.PatientId(), record_.CurrentVisitId(), 0,
                                                          QStringLiteral("Transfer"), {}, this);
    try {
        record_.AfterRegistration();
    } catch (const std::exception& e) {
        // A site hook that fails after the stay is saved is reported; the registration stands.
        ShowMsg(QStringLiteral("入院登记已保存.") + QString::fromUtf8(e.what()), QStringLiteral("提示"),
                qn::mb::IconWarning);
    }
    Notify(true);
    if (!continuous_->isChecked()) {
        SetModalResult(qn::mrOk);
        return;
    }
    // The next registration starts afresh: no current visit is carried into it (it would be the
    // next stay's diagnosis visit).
    record_.NewVisitRecord();
    grid_->FocusRow(QStringLiteral("VAA05"));
}

// Parameter 105: 1 prints the front page of the new stay, 2 asks first.
void Tfrm_QNPatient_VAE1New::PrintFrontPageIfAsked() {
    const QString frontPage = admission::Parameter(105);
    if (frontPage != QLatin1String("1") &&
        (frontPage != QLatin1String("2") || ShowMsg(QStringLiteral("是否打印首页？"), QStringLiteral("提示"),
                                                    qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes))
        return;
    try {
        PrintFrontPage(record_.CurrentVisitId(), reportFormat_->currentData().toInt());
    } catch (const std::exception& e) {
        // The stay is saved; only the page is missing, and the clerk can print it again.
        ShowMsg(QStringLiteral("入院登记已保存，首页打印失败：") + QString::fromUtf8(e.what()),
                QStringLiteral("提示"), qn::mb::IconWarning);
    }
}

void Tfrm_QNPatient_VAE1New::done(int result) {
    if (result != qn::mrOk && !QnApplication().Terminated()) {
        grid_->PostEditor();
        if (record_.Row().Editing() && ShowMsgApp(QStringLiteral("当前数据处于编辑状态，确定不保存退出吗？"),
                                                  qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
            return;
    }
    if (started_ && !record_.Mode().BrowseOnly) {
        file_.Continue = continuous_->isChecked();
        file_.SearchPatient = searchByNumber_->isChecked();
        file_.Height = height();
        file_.Width = width();
        if (!file_.Write(filePath_))
            QnApplication().WriteLog(1, QStringLiteral("入院登记"), QStringLiteral("ContinueSel.ini"),
                                     QStringLiteral("设置文件[%1]不能写入").arg(filePath_));
        try {
            QnApplication().WriteUserParameter(
                admission::ProductId, admission::ModuleId, 111, 1, QStringLiteral("显示项目"),
                showRegular_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                QStringLiteral("1=全部显示、0=显示必输项"));
        } catch (const std::exception&) {
            // The display mode is a convenience; failing to keep it is no reason to keep the window.
        }
    }
    TDForm::done(result);
}
