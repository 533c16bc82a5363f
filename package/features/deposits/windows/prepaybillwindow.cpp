/*
 * The deposit bill window. Build lays out the entry form, the patient account table and the
 * deposit list. AfterConstruction loads rights, methods and banks, and the static Show functions
 * run the window modally. The data lives in bill_: ShowBill copies it into the widgets, and Entry
 * reads them back for Validate and Collect. Confirm saves in a fixed order: validation, record
 * fields, an automatic terminal charge when needed, network payment, member card, then Collect. A
 * checked "退" sends Confirm to RefundBill instead. FirstShow first offers the cashier's unbooked
 * terminal transactions, then any open charge of the loaded patient.
 */
#include "package/features/deposits/windows/prepaybillwindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/mobilecollect.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/refundpassword.h"
#include "package/features/deposits/terminalpayment.h"
#include "package/features/printing/printpackage.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// The rows of "病人信息", in order: field and caption.
const std::pair<const char*, const char*> kAccountRows[] = {
    {"VAA04", "住院号"},   {"VAA02", "卡号"},   {"VBU14", "余额"},     {"ABW02", "性别"},
    {"VAA10", "年龄"},     {"BCQ04B", "床号"},  {"ABC02", "费别"},     {"VAA33", "家庭住址"},
    {"BCK03", "住院科室"}, {"", "未审费用"},    {"VBM04", "预交金额"}, {"VBM05", "未结费用"},
    {"yjye", "预交余额"},  {"VAA53", "担保人"}, {"VAA54", "担保金额"}, {"VAA55", "临时担保"},
    {"BDP02", "病人类别"}, {"VBN07", "联系人"}, {"VBN08", "联系电话"}, {"VBN09", "预交金"},
};

// NoFocus keeps these side buttons out of the Enter and Tab path, so moving through the form skips
// them.
QToolButton* Ellipsis(QWidget* parent, const QString& text = QStringLiteral("...")) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Only widgets are built here. Rights, methods and the bill's data come with AfterConstruction,
// which the static Show functions call before exec.
Tfrm_QNpatient_VALYj_Edit::Tfrm_QNpatient_VALYj_Edit(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("预交款单据"));
    SetEnterAsTab(true);
    Build();
}

Tfrm_QNpatient_VALYj_Edit::~Tfrm_QNpatient_VALYj_Edit() = default;

// Lays out widgets and connects their signals. The only link to bill_ here is the list grid, bound
// to bill_.List().
void Tfrm_QNpatient_VALYj_Edit::Build() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* entry = new QGroupBox(QStringLiteral("预交款"), this);
    auto* form = new QFormLayout(entry);

    receipt_ = new QLineEdit(entry);
    receipt_->setReadOnly(true);
    nextReceipt_ = Ellipsis(entry);
    sharedBatch_ = Ellipsis(entry, QStringLiteral("共"));
    auto* receiptRow = new QHBoxLayout;
    receiptRow->addWidget(receipt_);
    receiptRow->addWidget(nextReceipt_);
    receiptRow->addWidget(sharedBatch_);
    form->addRow(QStringLiteral("票据号"), receiptRow);

    billBox_ = new QComboBox(entry);
    refund_ = Ellipsis(entry, QStringLiteral("退"));
    refund_->setCheckable(true);
    auto* billRow = new QHBoxLayout;
    billRow->addWidget(billBox_, 1);
    billRow->addWidget(refund_);
    form->addRow(QStringLiteral("单据号"), billRow);

    name_ = new QLineEdit(entry);
    pickName_ = Ellipsis(entry);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(name_);
    nameRow->addWidget(pickName_);
    form->addRow(QStringLiteral("姓名"), nameRow);

    method_ = new QComboBox(entry);
    payOther_ = new QPushButton(QStringLiteral("代"), entry);
    payOther_->setAutoDefault(false);
    payOther_->hide();
    auto* methodRow = new QHBoxLayout;
    methodRow->addWidget(method_, 1);
    methodRow->addWidget(payOther_);
    form->addRow(QStringLiteral("支付方式"), methodRow);
    amount_ = new QLineEdit(entry);
    // Allows digits with at most one point and up to four decimals: 12.3456 passes, while a fifth
    // decimal cannot be typed. An empty text also passes, so ParseAmount still decides whether an
    // amount was given.
    amount_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]{0,4}")), amount_));
    form->addRow(QStringLiteral("金额"), amount_);
    upper_ = new QLabel(entry);
    form->addRow(QStringLiteral("大写"), upper_);

    unitLabel_ = new QLabel(QStringLiteral("交款单位"), entry);
    unit_ = new QLineEdit(entry);
    form->addRow(unitLabel_, unit_);
    bankLabel_ = new QLabel(QStringLiteral("开户行"), entry);
    bankBox_ = new QComboBox(entry);
    bankBox_->setEditable(true);
    form->addRow(bankLabel_, bankBox_);
    accountLabel_ = new QLabel(QStringLiteral("帐号"), entry);
    account_ = new QLineEdit(entry);
    form->addRow(accountLabel_, account_);

    time_ = new QDateTimeEdit(entry);
    time_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    form->addRow(QStringLiteral("收款时间"), time_);
    memo_ = new QLineEdit(entry);
    memo_->setMaxLength(128);
    form->addRow(QStringLiteral("摘要"), memo_);
    top->addWidget(entry, 3);

    auto* info = new QGroupBox(QStringLiteral("病人信息"), this);
    auto* infoLayout = new QVBoxLayout(info);
    // One row per kAccountRows entry, in the same order, so ShowAccount fills row i from entry i.
    patient_ = new QTableWidget(int(std::size(kAccountRows)), 1, info);
    patient_->horizontalHeader()->hide();
    patient_->horizontalHeader()->setStretchLastSection(true);
    patient_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    patient_->setFocusPolicy(Qt::NoFocus);
    QStringList captions;
    for (const auto& row : kAccountRows)
        captions.append(QString::fromUtf8(row.second));
    patient_->setVerticalHeaderLabels(captions);
    patient_->verticalHeader()->setDefaultSectionSize(20);
    infoLayout->addWidget(patient_);
    top->addWidget(info, 2);
    root->addLayout(top);

    listGroup_ = new QGroupBox(QStringLiteral("预交信息"), this);
    auto* listLayout = new QVBoxLayout(listGroup_);
    list_ = new TQnDataGrid(bill_.List(), listGroup_);
    listLayout->addWidget(list_);
    root->addWidget(listGroup_);

    auto* buttons = new QHBoxLayout;
    continue_ = new QCheckBox(QStringLiteral("连续增加"), this);
    continue_->setChecked(true);
    clear_ = new QCheckBox(QStringLiteral("清空信息"), this);
    clear_->setChecked(true);
    bank_ = new QPushButton(QStringLiteral("银行卡"), this);
    member_ = new QPushButton(QStringLiteral("会员卡"), this);
    ok_ = new QPushButton(QStringLiteral("确定(&S)"), this);
    cancel_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    for (QWidget* w : {static_cast<QWidget*>(continue_), static_cast<QWidget*>(clear_)})
        buttons->addWidget(w);
    buttons->addStretch();
    for (QPushButton* b : {bank_, member_, ok_, cancel_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    resize(760, 620);

    connect(ok_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bank_, &QPushButton::clicked, this, [this] { ChargeCard(); });
    connect(member_, &QPushButton::clicked, this, [this] { ReadMemberCard(); });
    connect(payOther_, &QPushButton::clicked, this, [this] { PayForAnother(); });
    connect(pickName_, &QToolButton::clicked, this, [this] { PickPatient(); });
    connect(nextReceipt_, &QToolButton::clicked, this, [this] { NextReceiptNumber(); });
    connect(method_, &QComboBox::currentTextChanged, this, [this] { MethodChanged(); });
    connect(amount_, &QLineEdit::editingFinished, this, [this] { AmountLeft(); });
    // Enter in the name field opens the picker only when the text no longer matches the picked
    // patient, or no patient is picked.
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        if (bill_.PatientName() != name_->text() || bill_.PatientId <= 0)
            PickPatient();
    });
    // A name typed over the patient picked names nobody until one is picked again.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Trimmed texts are compared, so added blanks do not drop the patient. After
        // ForgetPatient, the account rows and the bill list are reloaded to show nobody.
        if (bill_.PatientId > 0 && text.trimmed() != bill_.PatientName().trimmed()) {
            bill_.ForgetPatient();
            ShowAccount();
            FillBills();
        }
    });
    // Confirm reads ClearPatient to clear a Transfer bill's patient after a save.
    connect(clear_, &QCheckBox::toggled, this, [this](bool on) { bill_.ClearPatient = on; });
}

// The refund rights stay as bill_ holds them unless the user has module 304. Create, given the
// employee and the terminal's availability, runs before Settings, Methods and Banks are read
// below.
void Tfrm_QNpatient_VALYj_Edit::AfterConstruction() {
    TDForm::AfterConstruction();
    // Refunds come with the register's rights; the bill alone collects.
    TPrepayBill::TRights& rights = bill_.Rights();
    if (Privileges().HasModuleRight(304) > 0) {
        rights.Refund = Privileges().HasRight(QStringLiteral("Action_Delete"));
        rights.OnlyOwnWard = Privileges().HasRight(QStringLiteral("Act_OnlyWardPrePay"));
        rights.RefundOwnOnly = Privileges().HasRight(QStringLiteral("Act_RefundMySelf"));
    }
    bill_.Create(QNUserInfo::EmpId(), TCommonPOS::Instance().Available());
    clear_->setChecked(bill_.Settings().AutoClear);
    // The button is there whenever the terminal is; without a terminal method it says so.
    bank_->setVisible(TCommonPOS::Instance().Available());
    // Members may pay deposits unless the desk's setting says they may not.
    member_->setVisible(QNUserInfo::RateMode() > 0 &&
                        deposits::Parameter(104006, 1, QStringLiteral("0")) == QLatin1String("0"));
    method_->addItems(bill_.Methods().Offered());
    for (int i = 0; i < bill_.Banks().RowCount(); ++i)
        bankBox_->addItem(bill_.Banks().RowValue(i, 0).toString());
    int defaultId = 0;
    // ReportFormats returns the default format of report HIS.S.000003 in defaultId. Collect later
    // prints with it.
    TPrintPackage::ReportFormats(QStringLiteral("HIS.S.000003"), defaultId);
    reportId_ = defaultId;
    list_->SetColumns({{QStringLiteral("VBL18"), QStringLiteral("日期")},
                       {QStringLiteral("VBL03"), QStringLiteral("票据号")},
                       {QStringLiteral("VBL02"), QStringLiteral("单据号")},
                       {QStringLiteral("VBL13"), QStringLiteral("交款金额")},
                       {QStringLiteral("VBL14"), QStringLiteral("结算")},
                       {QStringLiteral("BCE03"), QStringLiteral("收款人")}});
    list_->SetFooterVisible(true);
    list_->AddFooter({QStringLiteral("VBL13"), TFooterKind::Sum});
    // Without the refund right, neither the bill list nor "退" can be used.
    refund_->setEnabled(rights.Refund);
    billBox_->setEnabled(rights.Refund);
    connect(billBox_, &QComboBox::activated, this,
            [this](int index) { SelectForRefund(billBox_->itemData(index).toLongLong()); });
    // A click toggles the checkable "退". When a deposit is already selected, the check is put
    // back, so the click retries the refund instead of dropping it.
    connect(refund_, &QToolButton::clicked, this, [this] {
        if (!refund_->isChecked() && refundSelected_)
            refund_->setChecked(true);
        RefundBill();
    });
    sharedBatch_->setVisible(bill_.Settings().SharedBatches);
}

void Tfrm_QNpatient_VALYj_Edit::SetParams(const QString& param) {
    TDForm::SetParams(param);
    bill_.ApplyParams(TPrepayBillParams::FromText(param));
}

// Builds a modal bill on the stack. Mode and record id are set after AfterConstruction and before
// exec, because FirstShow loads by them. passwordGiven marks this record as having passed the
// refund password, so RefundBill does not ask again. refresh runs after the window closes,
// whatever the result.
int Tfrm_QNpatient_VALYj_Edit::ShowPrepayBill(const QString& tableCode, const QString& mode, int recordId,
                                              const std::function<void()>& refresh, QWidget* parent,
                                              bool passwordGiven) {
    Q_UNUSED(tableCode);
    Tfrm_QNpatient_VALYj_Edit bill(parent);
    bill.AfterConstruction();
    bill.passwordGivenFor_ = passwordGiven ? recordId : 0;
    bill.bill_.WorkFrom = 0;
    bill.bill_.BillMode = mode;
    bill.bill_.RecordId = recordId;
    const int result = bill.exec();
    if (refresh)
        refresh();
    return result;
}

// Opens the bill on a given patient and visit. showSecondPicker is only stored here.
int Tfrm_QNpatient_VALYj_Edit::ShowPrepayBillForVisit(int patientId, int visitId, int showSecondPicker,
                                                      const QString& mode,
                                                      const std::function<void()>& refresh, QWidget* parent) {
    Tfrm_QNpatient_VALYj_Edit bill(parent);
    bill.AfterConstruction();
    bill.bill_.WorkFrom = 0;
    bill.bill_.BillMode = mode;
    bill.bill_.PatientId = patientId;
    bill.bill_.VisitId = visitId;
    bill.showSecondPicker_ = showSecondPicker;
    const int result = bill.exec();
    if (refresh)
        refresh();
    return result;
}

// The mode's data loads first, then the cashier's pending terminal transactions, then the loaded
// patient's open charge. An exception from any step skips the remaining steps, but the customer
// display is still told the window is shown.
void Tfrm_QNpatient_VALYj_Edit::FirstShow() {
    TDForm::FirstShow();
    try {
        LoadMode();
        OfferPendingCharges();
        OfferOpenCharge();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    display_.Shown();
    display_.Activated(); // a modal bill is the active window once shown
}

void Tfrm_QNpatient_VALYj_Edit::ShowOnDisplay(int event, int status, int qrCode) {
    display_.Show(TBillDisplayInfo::FromAccount(bill_.Account(), amount_->text()), event, status, qrCode);
}

void Tfrm_QNpatient_VALYj_Edit::ShowPaymentCode(int qrCode) {
    ShowOnDisplay(TBillDisplay::AmountShown, 0, qrCode);
}

// The two custom events switch the customer display to a payment code: 1 for the WeChat event, 2
// for the Alipay event. They are consumed here and not passed on.
bool Tfrm_QNpatient_VALYj_Edit::event(QEvent* e) {
    if (e->type() == QEvent::Type(WeChatCodeEvent) || e->type() == QEvent::Type(AlipayCodeEvent)) {
        ShowPaymentCode(e->type() == QEvent::Type(WeChatCodeEvent) ? 1 : 2);
        return true;
    }
    return TDForm::event(e);
}

// Modify shows a saved bill read-only: the list and action buttons are hidden and the entry fields
// disabled. BackFee also disables the fields, then selects the record for refund. Example:
// Transfer with ForbidPayments 1 keeps the fields enabled but fixes the method.
void Tfrm_QNpatient_VALYj_Edit::LoadMode() {
    bill_.LoadForMode();
    const QString& mode = bill_.BillMode;
    const bool readOnly = mode == QLatin1String("Modify");
    listGroup_->setVisible(!readOnly);
    for (QWidget* w : std::initializer_list<QWidget*>{ok_, continue_, clear_, bank_, member_, refund_})
        if (readOnly)
            w->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{name_, amount_, method_, time_, memo_, unit_, bankBox_, account_})
        w->setEnabled(!readOnly && mode != QLatin1String("BackFee"));
    method_->setEnabled(!readOnly && (mode != QLatin1String("Transfer") || bill_.ForbidPayments != 1));
    // Without a receipt print mode, the receipt number can be neither typed nor drawn. With one,
    // Append and Transfer draw the next number at once.
    receipt_->setReadOnly(bill_.Settings().ReceiptPrintMode <= 0);
    nextReceipt_->setEnabled(bill_.Settings().ReceiptPrintMode > 0);
    if (bill_.Settings().ReceiptPrintMode > 0 &&
        (mode == QLatin1String("Append") || mode == QLatin1String("Transfer")))
        NextReceiptNumber();
    ShowBill();
    if (mode == QLatin1String("BackFee"))
        SelectForRefund(bill_.RecordId);
    if (mode == QLatin1String("Append"))
        name_->setFocus();
    else
        amount_->setFocus();
}

// An amount of "0" shows as empty, so the cashier types over nothing. MethodChanged runs last, so
// the bank rows and the "代" button match the method just shown.
void Tfrm_QNpatient_VALYj_Edit::ShowBill() {
    TMemTable& record = bill_.Record();
    name_->setText(bill_.PatientName());
    const QString method =
        record.IsEmpty() ? QString() : record.FieldByName(QStringLiteral("VBL14")).AsString();
    if (!method.isEmpty())
        method_->setCurrentText(method);
    const QString amount =
        record.IsEmpty() ? QString() : record.FieldByName(QStringLiteral("VBL13")).AsString();
    amount_->setText(amount == QLatin1String("0") ? QString() : amount);
    if (!record.IsEmpty())
        time_->setDateTime(record.FieldByName(QStringLiteral("VBL18")).AsDateTime());
    ShowAccount();
    FillBills();
    MethodChanged();
}

// Signals are blocked so that refilling does not fire activated and select a refund. Index 0 is an
// empty item with data 0, which SelectForRefund ignores. Only that item remains when VBL01 or
// VBL02 is missing.
void Tfrm_QNpatient_VALYj_Edit::FillBills() {
    const QSignalBlocker block(billBox_);
    billBox_->clear();
    billBox_->addItem(QString(), 0);
    TMemTable& bills = bill_.Bills();
    const TMemField* id = bills.FindField(QStringLiteral("VBL01"));
    const TMemField* number = bills.FindField(QStringLiteral("VBL02"));
    for (int i = 0; id && number && i < bills.RowCount(); ++i)
        billBox_->addItem(bills.RowValue(i, number->Index()).toString(), bills.RowValue(i, id->Index()));
}

// Loads the deposit into refundOf_, passing the terminal only when it is available. The entry then
// shows the deposit's method and amount and locks everything else; the method is locked too when
// RefundMethodLock is set. A deposit not in the list is added so the box can show it. Any failure
// shows the reason and drops the selection.
void Tfrm_QNpatient_VALYj_Edit::SelectForRefund(qint64 depositId) {
    if (depositId <= 0)
        return;
    try {
        TTerminalPayment payment(TCommonPOS::Instance());
        refundOf_.Select(depositId, TCommonPOS::Instance().Available() ? &payment : nullptr);
        refundSelected_ = true;
        refund_->setChecked(true);
        const QString method = bill_.Record().FieldByName(QStringLiteral("VBL14")).AsString();
        method_->setCurrentText(method);
        method_->setEnabled(!bill_.Settings().RefundMethodLock);
        amount_->setText(bill_.Record().FieldByName(QStringLiteral("VBL13")).AsMoney().ToText());
        for (QWidget* w : std::initializer_list<QWidget*>{name_, amount_, time_, bank_, receipt_})
            w->setEnabled(false);
        if (billBox_->findData(depositId) < 0)
            billBox_->addItem(bill_.Record().FieldByName(QStringLiteral("VBL02")).AsString(), depositId);
        billBox_->setCurrentIndex(billBox_->findData(depositId));
        if (method_->isEnabled())
            method_->setFocus();
        if (!refundOf_.Notice().isEmpty())
            ShowMsg(refundOf_.Notice(), kCaption, qn::mb::IconInformation);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        ClearRefund();
    }
}

// Re-enables the fields that SelectForRefund locked, except in Modify mode, and puts the bill box
// back on its empty item.
void Tfrm_QNpatient_VALYj_Edit::ClearRefund() {
    refundSelected_ = false;
    refund_->setChecked(false);
    billBox_->setCurrentIndex(0);
    for (QWidget* w : std::initializer_list<QWidget*>{name_, amount_, time_, bank_})
        w->setEnabled(bill_.BillMode != QLatin1String("Modify"));
}

// Runs only for a selected deposit with a bill number shown; otherwise it drops the selection.
// Declining the confirmation also drops the selection and starts a fresh, empty entry. When the
// desk requires the refund password, it is asked once per deposit: passwordGivenFor_ keeps the
// deposit it was given for, so a retry after a failed save does not ask again.
bool Tfrm_QNpatient_VALYj_Edit::RefundBill() {
    if (!refundSelected_ || billBox_->currentText().trimmed().isEmpty()) {
        ClearRefund();
        return false;
    }
    if (ShowMsg(QStringLiteral("确定要作废单据号：") + billBox_->currentText(), kCaption,
                qn::mb::OkCancel | qn::mb::IconQuestion) != qn::mrOk) {
        // Nothing of the deposit chosen stays in the entry: a fresh, empty bill.
        ClearRefund();
        bill_.NewEntry();
        ShowBill();
        amount_->clear();
        upper_->clear();
        amount_->setFocus();
        return false;
    }
    // Every way to a refund asks the refund password when the desk's setting says so.
    if (bill_.Settings().RefundPassword && refundOf_.Selected() != passwordGivenFor_) {
        const TRefundPasswordAnswer answer = AskRefundPassword();
        if (!answer.Given) {
            if (!answer.Reason.isEmpty())
                ShowMsg(answer.Reason, kCaption, qn::mb::IconError);
            return false;
        }
        passwordGivenFor_ = refundOf_.Selected();
    }
    try {
        // The method chosen for giving the money back.
        TMemTable& record = bill_.Record();
        // The chosen method and its kind (VBL15) are posted into the record before Run, so the
        // refund gives the money back that way.
        record.Edit();
        record.FieldByName(QStringLiteral("VBL14")).SetValue(method_->currentText());
        record.FieldByName(QStringLiteral("VBL15")).SetValue(bill_.Methods().KindOf(method_->currentText()));
        record.Post();
        TTerminalPayment payment(TCommonPOS::Instance());
        QString error;
        TQNInvoice* invoice =
            bill_.Settings().ReceiptPrintMode > 0 ? TQNInvoice::GetInvoice(1, TQNInvoice::Receipt) : nullptr;
        // False means nothing was refunded and the selection stays. True with an error text means
        // the refund was made, and the text is shown as a warning.
        if (!refundOf_.Run(&payment, invoice, error)) {
            ShowMsg(QStringLiteral("保存失败.") + error, kCaption, qn::mb::IconError);
            return false; // still selected: OK or "退" tries again
        }
        if (!error.isEmpty())
            ShowMsg(error, kCaption, qn::mb::IconWarning);
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return false;
    }
    ClearRefund();
    // After a refund made in BackFee mode, the window carries on as an entry window and reloads.
    if (bill_.BillMode == QLatin1String("BackFee"))
        bill_.BillMode = QStringLiteral("Append ");
    bill_.LoadForMode();
    ShowBill();
    amount_->setFocus();
    return true;
}

// A row with an empty field name, or an empty account, stays blank. Currency fields show two
// decimals, for example 1234.5 as 1234.50.
void Tfrm_QNpatient_VALYj_Edit::ShowAccount() {
    const TMemTable& account = bill_.Account();
    for (int i = 0; i < int(std::size(kAccountRows)); ++i) {
        const QString field = QString::fromLatin1(kAccountRows[i].first);
        const TMemField* found = field.isEmpty() || account.IsEmpty() ? nullptr : account.FindField(field);
        QString text = found ? found->AsString() : QString();
        if (found && found->DataType() == ftCurrency)
            text = found->AsMoney().ToFixed(2);
        patient_->setItem(i, 0, new QTableWidgetItem(text));
    }
}

// Walks the cashier's unbooked terminal transactions. With the terminal online, each is resolved
// first, so a charge the terminal gave back is settled and a missing answer is asked for. Offline,
// the stored state is used.
void Tfrm_QNpatient_VALYj_Edit::OfferPendingCharges() {
    TMemTable pending;
    TTerminalPayment::LoadPending(pending, QNUserInfo::EmpId());
    const bool online = TCommonPOS::Instance().Available();
    for (pending.First(); !pending.Eof(); pending.Next()) {
        const qint64 id = pending.FieldByName(QStringLiteral("FAF01")).AsLargeInt();
        const QString who = QStringLiteral("%1(住院号%2)")
                                .arg(pending.FieldByName(QStringLiteral("VAA05")).AsString(),
                                     pending.FieldByName(QStringLiteral("VAA04")).AsString());
        TTerminalPayment payment(TCommonPOS::Instance());
        QString error;
        // What the terminal did is asked first: a charge it gave back is settled, an answer that
        // never came is known now.
        const int state = online ? payment.Resolve(id, error) : TTerminalPayment::Read(id).State;
        // Only Charged transactions go on: for a charge, taken and not booked; for a refund, given
        // back and not booked.
        if (state != terminal::Charged)
            continue;
        const TTerminalTransaction t = TTerminalPayment::Read(id);
        const QString amount = t.Confirmed.ToFixed(2);
        // Kind 2 is a refund. It is booked through a new TPrepayRefund on the deposit in the
        // Deposit column, and skipped when that column has none or the cashier says no.
        if (t.Kind == 2) {
            const qint64 deposit = pending.FieldByName(QStringLiteral("Deposit")).AsLargeInt();
            if (deposit <= 0 ||
                ShowMsg(QStringLiteral("%1的银行卡退款%2元已在终端退回，但退款没有入账。\n现在入账吗？")
                            .arg(who, amount),
                        kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
                continue;
            try {
                TPrepayRefund refund(bill_);
                refund.Select(deposit, online ? &payment : nullptr);
                if (!refund.Run(online ? &payment : nullptr, nullptr, error))
                    ShowMsg(QStringLiteral("保存失败.") + error, kCaption, qn::mb::IconError);
            } catch (const std::exception& e) {
                ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), kCaption,
                        qn::mb::IconError);
            }
            // Whatever the refund's outcome, the entry is reset so nothing of that deposit remains
            // in it.
            bill_.NewEntry();
            ShowBill();
            continue;
        }
        const int answer = ShowMsg(QStringLiteral("%1的银行卡扣款%2元已经成功，但预交款没有保存。\n"
                                                  "是：现在入账；否：在终端退回；取消：稍后处理。")
                                       .arg(who, amount),
                                   kCaption, qn::mb::YesNoCancel | qn::mb::IconQuestion);
        // Yes loads the charge's patient, ties the bill to the transaction and locks the amount to
        // the confirmed one. The walk stops here, so later pending items wait for the next
        // opening.
        if (answer == qn::mrYes) {
            bill_.PickPatient(t.PatientId, t.VisitId);
            bill_.TerminalTransId = id;
            ShowBill();
            method_->setCurrentText(bill_.Methods().Terminal);
            amount_->setText(amount);
            amount_->setEnabled(false);
            return;
        }
        // No gives the charge back on the terminal. Cancel leaves it pending for a later opening.
        if (answer == qn::mrNo && !payment.Settle(id, error))
            ShowMsg(QStringLiteral("退回失败：") + error, kCaption, qn::mb::IconError);
    }
}

// Only for a new entry: nothing happens offline, when already tied to a transaction, while
// refunding, or in Modify or BackFee. Declining clears TerminalTransId, so this entry is not tied
// to the charge and the charge stays open.
void Tfrm_QNpatient_VALYj_Edit::OfferOpenCharge() {
    if (!TCommonPOS::Instance().Available() || bill_.TerminalTransId > 0 || refund_->isChecked() ||
        bill_.BillMode == QLatin1String("Modify") || bill_.BillMode == QLatin1String("BackFee"))
        return;
    TTerminalPayment payment(TCommonPOS::Instance());
    const std::optional<qn::Money> amount = bill_.AdoptOpenCharge(payment);
    if (!amount)
        return;
    if (ShowMsg(QStringLiteral("%1有一笔银行卡扣款%2元已经成功，但预交款没有保存。\n现在入账吗？")
                    .arg(bill_.PatientName(), amount->ToFixed(2)),
                kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes) {
        bill_.TerminalTransId = 0;
        return;
    }
    method_->setCurrentText(bill_.Methods().Terminal);
    amount_->setText(amount->ToText());
    amount_->setEnabled(false);
}

// Kind "02" shows the unit, bank and account rows. "代" shows only for the method configured as
// PayForAnother, and never in BackFee.
void Tfrm_QNpatient_VALYj_Edit::MethodChanged() {
    const QString name = method_->currentText();
    bill_.SetMethod(name);
    const bool bankRows = bill_.Methods().KindOf(name) == QLatin1String("02");
    payOther_->setVisible(!name.isEmpty() && name == bill_.Methods().PayForAnother &&
                          bill_.BillMode != QLatin1String("BackFee"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{unitLabel_, unit_, bankLabel_, bankBox_, accountLabel_, account_})
        w->setVisible(bankRows);
}

// The amount in words uses two decimals; an amount that does not parse clears it. The customer
// display gets the amount whenever the field is not empty.
void Tfrm_QNpatient_VALYj_Edit::AmountLeft() {
    const std::optional<qn::Money> amount = TPrepayBill::ParseAmount(amount_->text());
    upper_->setText(amount ? QnApplication().AmountInWords(2, *amount) : QString());
    if (!amount_->text().isEmpty())
        ShowOnDisplay(TBillDisplay::AmountShown, 2, 0);
}

// When CheckTypedReceipt is set and CheckNumber answers 3 for a typed number, the invoice's error
// is shown and the typed number stays. Otherwise the next number replaces it.
void Tfrm_QNpatient_VALYj_Edit::NextReceiptNumber() {
    if (bill_.Settings().ReceiptPrintMode == 0)
        return;
    try {
        TQNInvoice* invoice = TQNInvoice::GetInvoice(1, TQNInvoice::Receipt);
        if (!invoice)
            throw EQnError(QStringLiteral("系统未能成功创建票据或者收据接口。"));
        const QString typed = receipt_->text().trimmed();
        if (bill_.Settings().CheckTypedReceipt && !typed.isEmpty() && invoice->CheckNumber(3, typed) == 3)
            throw EQnError(invoice->LastError());
        receipt_->setText(invoice->NextReceiptNo(3));
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

// With OnlyOwnWard set, the picker is limited to the user's department by a filter on BCK01C. The
// picked VAA01 and VAE01 become the patient and the visit. Then the display shows the patient, and
// any open terminal charge of that patient is offered.
void Tfrm_QNpatient_VALYj_Edit::PickPatient() {
    try {
        const QString filter = bill_.Rights().OnlyOwnWard
                                   ? QStringLiteral(" and a.BCK01C=%1").arg(QNUserInfo::DeptId())
                                   : QString();
        if (!DataPicker().Pick(name_, 1003, name_->text(), 1, QString(), {}, {filter}))
            return;
        QString patient, visit;
        DataPicker().PickedField(QStringLiteral("VAA01"))->GetAsWideString(patient);
        DataPicker().PickedField(QStringLiteral("VAE01"))->GetAsWideString(visit);
        bill_.PickPatient(patient.toInt(), visit.toInt());
        ShowBill();
        display_.ShowPatient(TBillDisplayInfo::FromAccount(bill_.Account(), amount_->text()));
        amount_->setFocus();
        OfferOpenCharge();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

// A snapshot of what the cashier typed. Validate and Collect judge this snapshot, not the widgets.
TBillEntry Tfrm_QNpatient_VALYj_Edit::Entry() const {
    TBillEntry entry;
    entry.ReceiptNo = receipt_->text();
    entry.Name = name_->text();
    entry.Amount = amount_->text();
    entry.Method = method_->currentText();
    entry.Refunding = refund_->isChecked();
    return entry;
}

// Focus goes to the widget of the refused field: VBL03 to the receipt, VBL13 to the amount, VBL14
// to the method, and any other field, such as VAA05, to the name.
void Tfrm_QNpatient_VALYj_Edit::Refuse(const TBillRefusal& refusal) {
    ShowMsg(refusal.Text, kCaption, qn::mb::IconError);
    QWidget* target = refusal.Field == QLatin1String("VBL03")   ? static_cast<QWidget*>(receipt_)
                      : refusal.Field == QLatin1String("VBL13") ? static_cast<QWidget*>(amount_)
                      : refusal.Field == QLatin1String("VBL14") ? static_cast<QWidget*>(method_)
                                                                : static_cast<QWidget*>(name_);
    target->setFocus();
}

// Does nothing while refunding, with no name typed, or without a terminal. An amount that does not
// parse is passed as zero, and ChargeTerminal judges it. On success, the method becomes the
// terminal method and the amount field shows what was confirmed.
void Tfrm_QNpatient_VALYj_Edit::ChargeCard() {
    if (refund_->isChecked() || name_->text().trimmed().isEmpty() || !TCommonPOS::Instance().Available())
        return;
    if (bill_.PatientId <= 0) {
        Refuse({QStringLiteral("VAA05"), QStringLiteral("病人不能为空.")});
        return;
    }
    try {
        qn::Money amount = TPrepayBill::ParseAmount(amount_->text()).value_or(qn::Money());
        TTerminalPayment payment(TCommonPOS::Instance());
        QString error;
        if (bill_.ChargeTerminal(payment, amount, error)) {
            method_->setCurrentText(bill_.Methods().Terminal);
            amount_->setText(amount.ToText());
            amount_->setEnabled(false); // the amount charged is the amount booked
        } else if (!error.isEmpty()) {
            ShowMsg(error, kCaption, qn::mb::IconError);
        }
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

// saving_ and the disabled OK button stop a second click or Enter from saving twice. The scope
// guard restores both on every return.
bool Tfrm_QNpatient_VALYj_Edit::Confirm() {
    if (!ok_->isEnabled() || saving_)
        return false;
    saving_ = true;
    ok_->setEnabled(false);
    const auto done = qScopeGuard([this] {
        saving_ = false;
        ok_->setEnabled(true);
    });
    if (refund_->isChecked())
        return RefundBill();
    const TBillEntry entry = Entry();
    if (const std::optional<TBillRefusal> refusal = bill_.Validate(entry)) {
        Refuse(*refusal);
        return false;
    }
    TMemTable& record = bill_.Record();
    // The side fields are written into the record only after validation has passed.
    if (!record.Editing())
        record.Edit();
    record.FieldByName(QStringLiteral("BAQ03")).SetValue(unit_->text());
    record.FieldByName(QStringLiteral("BBO02"))
        .SetValue(bankBox_->isVisible() ? bankBox_->currentText() : QString());
    record.FieldByName(QStringLiteral("VBL11")).SetValue(account_->text());
    record.FieldByName(QStringLiteral("VBL12")).SetValue(memo_->text());
    record.FieldByName(QStringLiteral("VBL18")).SetValue(time_->dateTime());
    // With AutoTerminal set and a method of kind "02", a bill without a charge is charged first.
    // When that produces no charge, the save stops.
    if (bill_.Settings().AutoTerminal && bill_.Methods().KindOf(entry.Method) == QLatin1String("02") &&
        !bill_.Methods().Terminal.isEmpty() && !bill_.HasCharge()) {
        ChargeCard();
        if (!bill_.HasCharge())
            return false;
    }
    try {
        // A network payment that raises stops the save before the member card step and Collect.
        PayBillByNetwork(bill_, entry, quint64(winId()));
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return false;
    }
    ShowOnDisplay(TBillDisplay::Collecting, 0, 0);
    if (!PayByMemberCard(entry))
        return false;
    TPrepayBill::TOutcome out;
    try {
        TQNInvoice* invoice =
            bill_.Settings().ReceiptPrintMode > 0 ? TQNInvoice::GetInvoice(1, TQNInvoice::Receipt) : nullptr;
        // Collect saves the bill, uses the receipt invoice only when a receipt print mode is set,
        // and asks through the callback whether to print.
        out = bill_.Collect(entry, invoice, reportId_, [] {
            return ShowMsg(QStringLiteral("是否打印单据？"), kCaption,
                           qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
        });
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("操作失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconInformation);
        return false;
    }
    // Print and message errors come after the bill is saved: they warn, and the save stands.
    if (!out.PrintError.isEmpty())
        ShowMsg(QStringLiteral("预交款已保存(单据号%1)，打印失败：").arg(out.BillNo) + out.PrintError,
                kCaption, qn::mb::IconWarning);
    if (!out.MessageError.isEmpty())
        ShowMsg(QStringLiteral("预交款已保存(单据号%1)，消息发送失败：").arg(out.BillNo) + out.MessageError,
                kCaption, qn::mb::IconWarning);
    ShowMsg(QStringLiteral("操作成功."), kCaption, qn::mb::IconInformation);
    if (!continue_->isChecked()) {
        accept();
        return true;
    }
    if (bill_.BillMode == QLatin1String("BackFee"))
        bill_.BillMode = QStringLiteral("Append ");
    // After a Transfer with ClearPatient set, both ids become -10 before LoadMode reloads.
    if (bill_.ClearPatient && bill_.BillMode == QLatin1String("Transfer"))
        bill_.PatientId = bill_.VisitId = -10;
    // The typed receipt number is restored after LoadMode unless the save used it. A used number
    // is replaced by the next one drawn.
    const QString typed = receipt_->text();
    LoadMode();
    receipt_->setText(bill_.ReceiptUsed ? receipt_->text() : typed);
    if (bill_.ReceiptUsed && bill_.Settings().ReceiptPrintMode > 0)
        NextReceiptNumber();
    amount_->setEnabled(true);
    if (bill_.Settings().FocusNameAfterSave)
        name_->setFocus();
    else
        amount_->setFocus();
    // Reset so the next save starts with its receipt unused.
    bill_.ReceiptUsed = false;
    return true;
}

// Closing without accept while the record is being edited asks first, except in Modify mode.
// Answering No keeps the window open. The customer display is told of the close before the window
// closes.
void Tfrm_QNpatient_VALYj_Edit::done(int result) {
    TMemTable& record = bill_.Record();
    if (result != QDialog::Accepted && record.Active() && record.Editing() &&
        bill_.BillMode != QLatin1String("Modify") &&
        ShowMsg(QStringLiteral("当前数据处于编辑状态，确定退出不保存吗？"), kCaption,
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    display_.Closed();
    TDForm::done(result);
}
