/*
 * Edits a TWorkListFilter in a modal form. The constructor copies the given filter into the date,
 * number and operator editors, Chosen reads them back trimmed, and Ask hands the result back only
 * when the dialog is accepted. CheckInput shows the filter's own Refusal text and returns false
 * when it is not empty. The operator box opens an employee look-up on Enter when it holds text.
 */
#include "package/features/admission/windows/worklistfilterdialog.h"

#include "host/api/messageflags.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/ui/datapicker.h"
#include "package/ui/showmsg.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int EmployeeList = 1014;
} // namespace

Tfrm_QNPatient_PatQuery::Tfrm_QNPatient_PatQuery(const TWorkListFilter& filter, QWidget* parent)
    : TDForm(parent) {
    setWindowTitle(QStringLiteral("查询条件设置"));
    SetEnterAsTab(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const auto stamp = [this] {
        auto* edit = new QDateTimeEdit(this);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        edit->setCalendarPopup(true);
        return edit;
    };
    start_ = stamp();
    end_ = stamp();
    number_ = new QLineEdit(this);
    operator_ = new QLineEdit(this);
    // Enter with a text opens the look-up; without one it moves on.
    operator_->setProperty("Tag", -1);
    defaults_ = new QCheckBox(QStringLiteral("缺省"), this);
    form->addRow(QStringLiteral("开始时间"), start_);
    form->addRow(QStringLiteral("结束时间"), end_);
    form->addRow(QStringLiteral("住院号"), number_);
    form->addRow(QStringLiteral("登记员"), operator_);
    form->addRow(QString(), defaults_);
    layout->addLayout(form);
    layout->addWidget(OkCancelButtons());
    Show(filter);
    // Ticking 缺省 overwrites all four editors with defaults built from the server's date and the
    // logged-in clerk's name; unticking leaves the editors as they are.
    connect(defaults_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Show(TWorkListFilter::Defaults(RequireCoreDM().ServerNow().date(), QNUserInfo::EmpName()));
    });
    connect(operator_, &QLineEdit::returnPressed, this, [this] {
        if (operator_->text().trimmed().isEmpty())
            focusNextChild();
        else
            PickOperator();
    });
}

void Tfrm_QNPatient_PatQuery::Show(const TWorkListFilter& filter) {
    start_->setDateTime(filter.Start);
    end_->setDateTime(filter.End);
    number_->setText(filter.Number);
    operator_->setText(filter.Operator);
}

void Tfrm_QNPatient_PatQuery::PickOperator() {
    // When the look-up picks a row, the box takes that row's BCE03 text; in either case focus
    // moves to the next editor.
    if (DataPicker().PickSimple(operator_, EmployeeList, operator_->text().trimmed(), 0x180001))
        operator_->setText(DataPicker().PickedText(QStringLiteral("BCE03")));
    focusNextChild();
}

TWorkListFilter Tfrm_QNPatient_PatQuery::Chosen() const {
    return {start_->dateTime(), end_->dateTime(), number_->text().trimmed(), operator_->text().trimmed()};
}

bool Tfrm_QNPatient_PatQuery::CheckInput() {
    const QString refusal = Chosen().Refusal();
    if (refusal.isEmpty())
        return true;
    ShowMsg(refusal, QStringLiteral("提示"), qn::mb::IconWarning);
    return false;
}

bool Tfrm_QNPatient_PatQuery::Ask(TWorkListFilter& filter, QWidget* parent) {
    Tfrm_QNPatient_PatQuery dialog(filter, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // On cancel the caller's filter is left untouched.
    filter = dialog.Chosen();
    return true;
}
