/*
 * Builds a two-page window over the TAdmissionParams of one program. Each parameter number gets a
 * control by its kind: a radio group for an item index, a line edit for text, a check box
 * otherwise. Every change goes straight into params_, but nothing is stored until CheckInput
 * passes CheckSave and runs Save. A prefix is checked when its editing finishes, and five of the
 * check boxes re-evaluate whether the observation number group is enabled. Each control carries
 * its parameter's field name as its object name, which is how Refuse finds the control to focus.
 */
#include "package/features/admission/windows/admissionsettingsdialog.h"

#include "host/api/messageflags.h"
#include "package/ui/showmsg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The check boxes whose change looks at the observation numbers' rule again.
bool TouchesObservationRule(int no) {
    return no == 117 || no == 121 || no == 122 || no == 123 || no == 126;
}

} // namespace

Tfrm_SetParameters::Tfrm_SetParameters(QWidget* parent, int program) : TDForm(parent), params_(program) {
    setWindowTitle(QStringLiteral("参数设置"));
    // Loaded before anything is built, because every control takes its starting value from
    // params_.
    params_.Load();
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(BuildFirstPage(), QStringLiteral("参数设置一"));
    pages_->addTab(BuildSecondPage(), QStringLiteral("参数设置二"));
    pages_->setCurrentIndex(0);
    layout->addWidget(pages_, 1);
    QDialogButtonBox* buttons = OkCancelButtons();
    // The second button is kept as cancel_ so that CheckPrefix can skip its check when focus moves
    // to it.
    cancel_ = buttons->buttons().value(1);
    layout->addWidget(buttons);
    // Runs only after both pages exist, since observationRule_ is set in BuildFirstPage and the
    // check boxes that affect it sit on both pages.
    UpdateObservationRule();
}

QWidget* Tfrm_SetParameters::BuildFirstPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The credit coefficient is kept and saved, but not offered here: the credit limit dialog is
    // where it matters.
    auto* credit = new QGroupBox(QStringLiteral("医保病人信用额度比例系数"), page);
    auto* creditForm = new QFormLayout(credit);
    creditForm->addRow(QStringLiteral("比例系数"), AddControl(credit, 113));
    creditForm->addRow(new QLabel(QStringLiteral("信用额度=比例系数*押金总额"), credit));
    credit->setVisible(false);
    layout->addWidget(credit);
    for (int no : {105, 102, 107, 108})
        layout->addWidget(AddControl(page, no));
    layout->addWidget(NumberRule(page, QStringLiteral("住院号生成规则"), 109, 110));
    for (int no : {112, 114, 116, 117})
        layout->addWidget(AddControl(page, no));
    observationRule_ =
        static_cast<QGroupBox*>(NumberRule(page, QStringLiteral("门诊留观住院号生成规则"), 118, 119));
    layout->addWidget(observationRule_);
    for (int no : {121, 123})
        layout->addWidget(AddControl(page, no));
    layout->addStretch(1);
    return page;
}

QWidget* Tfrm_SetParameters::BuildSecondPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    for (int no : {122, 126, 129, 130, 131, 132, 133, 134, 135, 137, 138, 139, 140, 141})
        layout->addWidget(AddControl(page, no));
    layout->addStretch(1);
    return page;
}

// The row's control, showing its value and handing every change to the parameters.
QWidget* Tfrm_SetParameters::AddControl(QWidget* page, int no) {
    // Every number passed here must be one params_ knows; Find's answer is used without a check.
    const TAdmissionParam& row = *params_.Find(no);
    const QString caption = QString::fromUtf8(row.Caption);
    QWidget* control = nullptr;
    if (row.Kind == TParamKind::ItemIndex) {
        auto* group = new QGroupBox(caption, page);
        auto* line = new QHBoxLayout(group);
        auto* items = new QButtonGroup(group);
        const char* texts[] = {"不打印", "自动打印", "选择是否打印"};
        for (int i = 0; i < 3; ++i) {
            auto* item = new QRadioButton(QString::fromUtf8(texts[i]), group);
            items->addButton(item, i);
            line->addWidget(item);
        }
        // The stored text is the button index: text that is not a number reads as 0 ("不打印"), and a
        // number outside 0 to 2 checks no button.
        if (QAbstractButton* chosen = items->button(params_.Text(no).toInt()))
            chosen->setChecked(true);
        // idClicked fires only on the user's clicks, so checking the stored button above writes
        // nothing back.
        connect(items, &QButtonGroup::idClicked, this,
                [this, no](int id) { params_.SetText(no, QString::number(id)); });
        control = group;
    } else if (row.Kind == TParamKind::Text) {
        auto* edit = new QLineEdit(params_.Text(no), page);
        connect(edit, &QLineEdit::textChanged, this,
                [this, no](const QString& text) { params_.SetText(no, text); });
        control = edit;
    } else {
        auto* check = new QCheckBox(caption, page);
        // The state is set before the connection, so the starting value does not call SetChecked
        // or UpdateObservationRule.
        check->setChecked(params_.Checked(no));
        connect(check, &QCheckBox::toggled, this, [this, no](bool on) {
            params_.SetChecked(no, on);
            if (TouchesObservationRule(no))
                UpdateObservationRule();
        });
        control = check;
    }
    // Refuse finds the control by this name, from the refusal's Field.
    control->setObjectName(QString::fromLatin1(row.Field));
    return control;
}

// A number's length (6 to 20) and prefix.
QWidget* Tfrm_SetParameters::NumberRule(QWidget* page, const QString& title, int lengthNo, int prefixNo) {
    auto* group = new QGroupBox(title, page);
    auto* form = new QFormLayout(group);
    auto* length = new QSpinBox(group);
    length->setObjectName(QString::fromLatin1(params_.Find(lengthNo)->Field));
    // The range is set before the value, so a stored length outside 6 to 20 is clamped: "" reads
    // as 0 and shows 6, "25" shows 20.
    length->setRange(6, 20);
    length->setValue(params_.Text(lengthNo).toInt());
    // What the box shows is what is saved, also where no length was stored.
    params_.SetText(lengthNo, QString::number(length->value()));
    connect(length, &QSpinBox::valueChanged, this,
            [this, lengthNo](int value) { params_.SetText(lengthNo, QString::number(value)); });
    form->addRow(QString::fromUtf8(params_.Find(lengthNo)->Caption), length);
    // The prefix must be a text parameter, so AddControl returns the line edit this cast expects.
    auto* prefix = static_cast<QLineEdit*>(AddControl(group, prefixNo));
    form->addRow(QString::fromUtf8(params_.Find(prefixNo)->Caption), prefix);
    // Number 119 marks the observation prefix, which picks CheckObservationPrefix over
    // CheckWardPrefix.
    const bool observation = prefixNo == 119;
    connect(prefix, &QLineEdit::editingFinished, this,
            [this, prefix, observation] { CheckPrefix(prefix, observation); });
    return group;
}

void Tfrm_SetParameters::UpdateObservationRule() {
    observationRule_->setEnabled(params_.ObservationRuleEnabled());
}

void Tfrm_SetParameters::CheckPrefix(QLineEdit* prefix, bool observation) {
    // When focus has moved to cancel_, the check is skipped, so the window can be left without a
    // refusal.
    if (cancel_ && QApplication::focusWidget() == cancel_)
        return;
    // A prefix that is disabled (inside a disabled observation group) or hidden is not checked.
    if (!prefix->isEnabled() || !prefix->isVisible())
        return;
    const std::optional<TParamRefusal> refusal =
        observation ? params_.CheckObservationPrefix() : params_.CheckWardPrefix();
    if (refusal)
        Refuse(*refusal);
}

void Tfrm_SetParameters::Refuse(const TParamRefusal& refusal) {
    ShowMsg(refusal.Text, QStringLiteral("提示"), qn::mb::IconError);
    // When no control has the refusal's field name, only the message is shown; otherwise the first
    // page is shown and that control gets focus.
    if (auto* control = findChild<QWidget*>(refusal.Field)) {
        pages_->setCurrentWidget(pages_->widget(0));
        control->setFocus(Qt::OtherFocusReason);
    }
}

bool Tfrm_SetParameters::CheckInput() {
    if (const std::optional<TParamRefusal> refusal =
            params_.CheckSave(TAdmissionParams::LoadOutpatientNumberLength())) {
        Refuse(*refusal);
        return false;
    }
    try {
        params_.Save();
    } catch (const std::exception& e) {
        // Nothing was stored: the window stays, with the database's reason.
        ShowMsg(QStringLiteral("保存配置信息失败.") + QString::fromUtf8(e.what()), QStringLiteral("提示"),
                qn::mb::IconError);
        return false;
    }
    ShowMsgApp(QStringLiteral("保存参数成功！"), qn::mb::IconInformation);
    return true;
}

void ShowAdmissionSettings(QWidget* parent) {
    try {
        // A failure while building the window (params_.Load included) is caught below and shown as
        // a message; the window is destroyed once ShowModalEx returns.
        Tfrm_SetParameters window(parent);
        window.ShowModalEx();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}
