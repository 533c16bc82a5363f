/*
 * Dialog that edits one stay's credit values held in a TCreditRecord. Build creates an editor grid
 * that shows the record's row: read-only figure rows and editable new-value rows, with their
 * masks, checks and a guarantor button. The patient and visit ids come from SetParams or from
 * ShowCreditLimit before the dialog is shown. FirstShow loads the record, and ApplyRights locks
 * the rows the user may not change. RowLeft hands each row the clerk leaves to the record's
 * follow-up calculation and reloads the grid, while CheckInput settles the current row, checks the
 * amounts, asks about the coefficient and saves.
 */
#include "package/features/credit/windows/creditlimitdialog.h"

#include "common/paramtext.h"
#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/core/qnerror.h"
#include "package/features/guarantees/windows/guaranteewindow.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

using namespace creditfield;

const int kEmployeePicker = 1014;
const int kEmployeeSearched = 0x90001; // the employees searched by the typed text

} // namespace

Tfrm_QNPatient_ModiBjz::Tfrm_QNPatient_ModiBjz(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("调整报警值"));
    Build();
}

void Tfrm_QNPatient_ModiBjz::Build() {
    auto* layout = new QVBoxLayout(this);
    grid_ = new TQnEditorGrid(this);
    // The grid edits record_'s own row, so the record sees every value once the grid has posted
    // it.
    grid_->SetDataSet(&record_.Row());
    // Every row made by this helper is read-only.
    const auto row = [&](int category, const QString& field, TEditorKind kind = TEditorKind::Text) {
        TEditorRowDef def;
        def.FieldName = field;
        def.Caption = TCreditRecord::CaptionOf(field);
        def.Kind = kind;
        def.ReadOnly = true;
        grid_->AddRow(category, def);
    };
    const int member = grid_->AddCategory(QStringLiteral("会员信息"));
    for (const QString& field : {MemberCard, MemberBalance})
        row(member, field);
    const int old = grid_->AddCategory(QStringLiteral("原报警值"));
    for (const QString& field : {FeeTotal, Alarm, Credit, DepositTotal, Guarantor, Guarantee, Limit})
        row(old, field);
    const int next = grid_->AddCategory(QStringLiteral("新报警值"));
    // Amount rows get the shared pattern as their mask and CheckAmount as their check. The
    // guarantor row is inserted just before the guarantee row.
    for (const QString& field : {NewAlarm, NewCredit, Difference, NewGuarantee, NewLimit}) {
        TEditorRowDef def;
        def.FieldName = field;
        def.Caption = TCreditRecord::CaptionOf(field);
        def.Mask = QString::fromLatin1(kCreditAmountPattern);
        // Only the caption is filled in here. The second argument puts a literal %1 into the
        // message.
        def.MaskMessage = QStringLiteral("%1[%2]不是有效的金额.").arg(def.Caption, QStringLiteral("%1"));
        def.Validate = [field](const QVariant& value) {
            TCreditRecord::CheckAmount(field, value.toString());
        };
        if (field == NewGuarantee) {
            TEditorRowDef guarantor;
            guarantor.FieldName = NewGuarantor;
            guarantor.Caption = TCreditRecord::CaptionOf(NewGuarantor);
            guarantor.Kind = TEditorKind::Button;
            // Twenty characters, the same length that Save cuts the guarantor name to.
            guarantor.MaxLength = 20;
            grid_->AddRow(next, guarantor);
        }
        grid_->AddRow(next, def);
    }
    TEditorRowDef memo;
    memo.FieldName = Memo;
    memo.Caption = TCreditRecord::CaptionOf(Memo);
    memo.Kind = TEditorKind::Memo;
    memo.Lines = 2;
    memo.MaxLength = 255;
    grid_->AddRow(next, memo);
    grid_->AddSecondButton(NewGuarantor, QStringLiteral("清"));
    grid_->SetEntryKeys({NewGuarantor}, {NewGuarantor}, {});
    layout->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The lambda reads the ids when the button is clicked, so ids set after Build are still used.
    buttons->insertWidget(0, Tfrm_QNPatient_VBN1::NewOpenButton(this, [this] {
                              return std::pair{qint64(patientId_), qint64(visitId_)};
                          }));
    ok_ = new QPushButton(QStringLiteral("确定(F5)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(F6)"), this);
    // With autoDefault off, neither button becomes the default button that Enter presses while the
    // grid is being edited.
    ok_->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { done(qn::mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(qn::mrCancel); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { done(qn::mrOk); });
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, [this] { done(qn::mrCancel); });

    connect(grid_, &TQnEditorGrid::ButtonClicked, this, [this](const QString& field) {
        if (field == NewGuarantor)
            PickGuarantor();
    });
    connect(grid_, &TQnEditorGrid::SecondButtonClicked, this, [this](const QString& field) {
        if (field != NewGuarantor)
            return;
        // After the guarantor is cleared, the guarantee row becomes read-only again.
        record_.ClearGuarantor();
        ShowGuaranteeEditable();
        grid_->FocusRow(NewGuarantor);
    });
    connect(grid_, &TQnEditorGrid::RowLeft, this, &Tfrm_QNPatient_ModiBjz::RowLeft);
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    resize(420, 560);
}

void Tfrm_QNPatient_ModiBjz::AfterConstruction() {
    TDForm::AfterConstruction();
    ApplyRights();
}

void Tfrm_QNPatient_ModiBjz::ApplyRights() {
    TCreditRecord::TRights& rights = record_.Rights();
    // The rights are reset first, so without module right 301 both stay false.
    rights = {};
    if (Privileges().HasModuleRight(301) > 0) {
        rights.Alarm = Privileges().HasRight(QStringLiteral("Action_BjZ"));
        rights.Credit = Privileges().HasRight(QStringLiteral("Action_Xyed"));
    }
    grid_->SetRowReadOnly(NewAlarm, !rights.Alarm);
    grid_->SetRowReadOnly(NewCredit, !rights.Credit);
    // The difference row follows the credit right, because editing it changes NewCredit.
    grid_->SetRowReadOnly(Difference, !rights.Credit);
}

void Tfrm_QNPatient_ModiBjz::SetParams(const QString& param) {
    TDForm::SetParams(param);
    const qn::TParamText lines(param);
    // Missing keys give 0.
    patientId_ = lines.Int(QStringLiteral("VAA01"), 0);
    visitId_ = lines.Int(QStringLiteral("VAA07"), 0);
}

int Tfrm_QNPatient_ModiBjz::ShowCreditLimit(int patientId, int visitId, QWidget* parent) {
    Tfrm_QNPatient_ModiBjz dialog(parent);
    // The rights are applied and the ids set before exec, so FirstShow loads the right stay.
    dialog.AfterConstruction();
    dialog.patientId_ = patientId;
    dialog.visitId_ = visitId;
    return dialog.exec();
}

void Tfrm_QNPatient_ModiBjz::FirstShow() {
    TDForm::FirstShow();
    try {
        // A stay that is not found only raises a warning. The dialog still opens, showing the
        // record's earlier contents.
        if (!record_.Load(patientId_, visitId_))
            ShowMsg(QStringLiteral("没有找到病人[%1]的就诊记录[%2].").arg(patientId_).arg(visitId_),
                    QStringLiteral("提示"), qn::mb::IconWarning);
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("更新失败.") + QString::fromUtf8(e.what()), QStringLiteral("提示"),
                qn::mb::IconError);
    }
    grid_->Reload();
    ShowGuaranteeEditable();
    // Focus goes to the first row the user may edit: NewAlarm, then NewCredit, and otherwise
    // NewGuarantor.
    grid_->FocusRow(record_.Rights().Alarm ? NewAlarm : record_.Rights().Credit ? NewCredit : NewGuarantor);
}

void Tfrm_QNPatient_ModiBjz::ShowGuaranteeEditable() {
    grid_->SetRowReadOnly(NewGuarantee, !record_.GuaranteeEditable());
}

void Tfrm_QNPatient_ModiBjz::RowLeft(const QString& field) {
    try {
        // Rows without an entry here only cause the reload below.
        if (field == NewCredit)
            record_.CreditLeft();
        else if (field == Difference)
            record_.DifferenceLeft();
        else if (field == NewGuarantee)
            record_.GuaranteeLeft();
        else if (field == NewGuarantor)
            ShowGuaranteeEditable();
    } catch (const std::exception& e) {
        // After a refusal, such as a difference that would make the credit limit negative, focus
        // returns to the row and the reload shows the unchanged values.
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconWarning);
        grid_->FocusRow(field);
    }
    grid_->Reload();
}

void Tfrm_QNPatient_ModiBjz::PickGuarantor() {
    QWidget* editor = grid_->Editor(NewGuarantor);
    // The editor's text is posted first, so the picker searches with what the clerk has just
    // typed.
    grid_->PostEditor();
    const QString typed = record_.Text(NewGuarantor);
    try {
        if (DataPicker().PickSimple(editor, kEmployeePicker, typed, kEmployeeSearched)) {
            // The employee id comes from the picked row's BCE01 field and the name from its BCE03
            // field.
            const int employee = DataPicker().PickedText(QStringLiteral("BCE01")).toInt();
            record_.TakeGuarantor(employee, DataPicker().PickedText(QStringLiteral("BCE03")));
        }
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
    }
    grid_->Reload();
    ShowGuaranteeEditable();
    grid_->FocusRow(NewGuarantor);
}

bool Tfrm_QNPatient_ModiBjz::CheckInput() {
    // When the grid will not leave its current row, nothing is checked and the dialog stays open.
    if (!grid_->LeaveCurrentRow())
        return false;
    try {
        record_.CheckAmounts();
    } catch (const std::exception& e) {
        // A typed amount the rows did not check: the clerk puts it right, the dialog stays.
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconWarning);
        return false;
    }
    // The question appears only when AsksCoefficient is true, and any answer other than Yes keeps
    // the dialog open without saving.
    if (record_.AsksCoefficient() &&
        ShowMsg(QStringLiteral("信用额度不等于保险系数*病人押金总额，是否保存?"), QStringLiteral("提示"),
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return false;
    try {
        // The result of Save is not used, so a record without changes also reaches the success
        // message.
        record_.Save();
    } catch (const std::exception& e) {
        ShowMsgApp(QStringLiteral("更新失败.") + QString::fromUtf8(e.what()), qn::mb::IconError);
        return true;
    }
    ShowMsgApp(QStringLiteral("操作成功."), qn::mb::IconInformation);
    return true;
}
