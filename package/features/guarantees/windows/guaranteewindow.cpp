/*
 * Shows and edits one stay's guarantees through a toolbar of actions, an input box and a grid over
 * the TGuarantees list. ReadInput copies the widgets into the model's input row before any rule or
 * save runs. ShowInput writes the row back and sets which controls are enabled. Open, Save and
 * Delete change the list through Reload, which refreshes the action states even when the change
 * raises. ShowGuarantees opens the window modally for one stay, and NewOpenButton gives another
 * window a button that does so.
 */
#include "package/features/guarantees/windows/guaranteewindow.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/features/guarantees/guaranteerefusal.h"
#include "package/features/guarantees/guaranteerules.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString kFailed = QStringLiteral("发生异常，数据保存失败！");
} // namespace

Tfrm_QNPatient_VBN1::Tfrm_QNPatient_VBN1(QWidget* parent) : TCForm(parent) {
    setWindowTitle(QStringLiteral("担保信息管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(QStringLiteral("基本操作"), this);
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    // Action_Add gets its shortcut but no toolbar button, and it runs the same Save as 保存.
    AddAction(QStringLiteral("Action_Add"), QStringLiteral("增加"), QKeySequence(Qt::CTRL | Qt::Key_N),
              [this] { Save(); });
    tools->addAction(AddAction(QStringLiteral("Action_Modify"), QStringLiteral("修改"),
                               QKeySequence(Qt::CTRL | Qt::Key_E), [this] { Modify(); }));
    tools->addAction(
        AddAction(QStringLiteral("Action_Save"), QStringLiteral("保存"), {}, [this] { Save(); }));
    tools->addAction(AddAction(QStringLiteral("Action_Delete"), QStringLiteral("删除"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Delete(); }));
    tools->addAction(AddAction(QStringLiteral("Action_Exit"), QStringLiteral("退出"),
                               QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { close(); }));

    auto* input = new QGroupBox(QStringLiteral("信息输入"), this);
    auto* row = new QHBoxLayout(input);
    temporary_ = new QCheckBox(QStringLiteral("临时担保"), input);
    unlimited_ = new QCheckBox(QStringLiteral("不限额度"), input);
    guarantor_ = new QLineEdit(input);
    guarantor_->setMaxLength(64);
    amount_ = new QLineEdit(input);
    expiry_ = new QDateTimeEdit(input);
    expiry_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    expiry_->setCalendarPopup(true);
    row->addWidget(temporary_);
    row->addWidget(unlimited_);
    row->addWidget(new QLabel(QStringLiteral("担保人:"), input));
    row->addWidget(guarantor_, 1);
    row->addWidget(new QLabel(QStringLiteral("担保额:"), input));
    row->addWidget(amount_, 1);
    row->addWidget(new QLabel(QStringLiteral("到期时间:"), input));
    row->addWidget(expiry_);
    layout->addWidget(input);

    // The grid reads the model's list table directly, so each reload of that table is what the
    // grid shows. The footers sum VBN05 and count the rows.
    grid_ = new TQnDataGrid(guarantees_.List(), this);
    grid_->SetColumns({{QStringLiteral("VAE19"), QStringLiteral("类别")},
                       {QStringLiteral("VBN04"), QStringLiteral("担保人")},
                       {QStringLiteral("VBN05"), QStringLiteral("担保额")},
                       {QStringLiteral("VBN10"), QStringLiteral("登记时间"), true, false, 150},
                       {QStringLiteral("VBN11"), QStringLiteral("到期时间"), true, false, 150},
                       {QStringLiteral("BCK03"), QStringLiteral("操作员")}});
    grid_->SetFooterVisible(true);
    grid_->AddFooter({QStringLiteral("VBN05"), TFooterKind::Sum, QStringLiteral("￥0.00")});
    grid_->AddFooter({QStringLiteral("VBN04"), TFooterKind::Count, QStringLiteral("共:0条")});
    layout->addWidget(grid_, 1);

    // The double click goes through the action's trigger, so AddAction's enabled check applies to
    // it too.
    connect(grid_->View(), &QTableView::doubleClicked, this,
            [this] { Action(QStringLiteral("Action_Modify"))->trigger(); });
    connect(&guarantees_.List(), &TMemTable::CurrentRowChanged, this, [this] { ShowListState(); });
    // The widgets are read first so text already typed survives. Then the model sets the amount
    // and the temporary flag, and ShowInput redraws them, e.g. ticking writes the unlimited amount
    // and disables the amount and 临时担保 boxes.
    connect(unlimited_, &QCheckBox::clicked, this, [this](bool on) {
        ReadInput();
        guarantees_.SetUnlimited(on);
        ShowInput();
    });
    connect(temporary_, &QCheckBox::clicked, this, [this](bool on) {
        unlimited_->setEnabled(!on);
        expiry_->setEnabled(on);
    });
    resize(760, 420);
}

QAction* Tfrm_QNPatient_VBN1::AddAction(const QString& name, const QString& caption, const QKeySequence& key,
                                        const std::function<void()>& slot) {
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    action->setShortcut(key);
    addAction(action);
    // The slot runs only while the action is enabled, so ShowListState's enabling decides what a
    // shortcut, a button or a trigger can do.
    connect(action, &QAction::triggered, this, [action, slot] {
        if (action->isEnabled())
            slot();
    });
    actions_.append(action);
    return action;
}

QAction* Tfrm_QNPatient_VBN1::Action(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Builds the window on the stack, runs AfterConstruction, then loads the stay. A load that raises
// is shown as an error and returns mrCancel without showing the window. The ids are narrowed from
// qint64 to int.
int Tfrm_QNPatient_VBN1::ShowGuarantees(qint64 vaa01, qint64 vae01, QWidget* parent) {
    Tfrm_QNPatient_VBN1 window(parent);
    window.AfterConstruction();
    try {
        window.Open(int(vaa01), int(vae01));
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
        return qn::mrCancel;
    }
    return window.ShowModalEx();
}

QPushButton* Tfrm_QNPatient_VBN1::NewOpenButton(QWidget* parent,
                                                const std::function<std::pair<qint64, qint64>()>& stay) {
    auto* button = new QPushButton(QStringLiteral("担保信息"), parent);
    button->setAutoDefault(false);
    // The stay is fetched at click time, so the button follows the caller's current patient. With
    // a visit id of 0 or less nothing opens.
    QObject::connect(button, &QPushButton::clicked, parent, [parent, stay] {
        const auto [vaa01, vae01] = stay();
        if (vae01 > 0)
            ShowGuarantees(vaa01, vae01, parent);
    });
    return button;
}

void Tfrm_QNPatient_VBN1::Open(int vaa01, int vae01) {
    Reload([&] { guarantees_.Open(vaa01, vae01); });
    ShowInput();
}

void Tfrm_QNPatient_VBN1::Reload(const std::function<void()>& change) {
    // EndUpdate and ShowListState run on both paths. Without the catch, a failed change would
    // leave the grid updating and the actions stale before the exception reaches the caller.
    grid_->BeginUpdate();
    try {
        change();
    } catch (...) {
        grid_->EndUpdate();
        ShowListState();
        throw;
    }
    grid_->EndUpdate();
    ShowListState();
}

void Tfrm_QNPatient_VBN1::ShowInput() {
    const TGuaranteeInput& in = guarantees_.Input();
    guarantor_->setText(in.Guarantor);
    amount_->setText(in.AmountText);
    temporary_->setChecked(in.Temporary);
    unlimited_->setChecked(in.Unlimited);
    // With no expiry stored, the editor offers midnight seven days from today, e.g. opened on the
    // 3rd it shows the 10th at 00:00. ReadInput keeps that date only when 临时担保 is ticked.
    expiry_->setDateTime(in.Expiry.isValid() ? in.Expiry
                                             : QDateTime(QDate::currentDate().addDays(7), QTime(0, 0)));
    amount_->setEnabled(!in.Unlimited);
    temporary_->setEnabled(!in.Unlimited);
    // Temporary and unlimited exclude each other: each box is disabled while the other is set.
    unlimited_->setEnabled(!in.Temporary);
    // Only a temporary guarantee ends at a date.
    expiry_->setEnabled(in.Temporary);
}

void Tfrm_QNPatient_VBN1::ReadInput() {
    TGuaranteeInput& in = guarantees_.Input();
    in.Guarantor = guarantor_->text();
    in.AmountText = amount_->text();
    in.Temporary = temporary_->isChecked();
    in.Unlimited = unlimited_->isChecked();
    // The expiry of a temporary guarantee only: the others run until they are deleted.
    in.Expiry = in.Temporary ? expiry_->dateTime() : QDateTime();
}

void Tfrm_QNPatient_VBN1::ShowListState() {
    Action(QStringLiteral("Action_Add"))->setEnabled(guarantees_.CanAdd());
    Action(QStringLiteral("Action_Modify"))->setEnabled(guarantees_.CanChange());
    Action(QStringLiteral("Action_Delete"))->setEnabled(guarantees_.CanChange());
}

void Tfrm_QNPatient_VBN1::Save() {
    // On a refusal, the focus goes to the named field with its text selected; VBN04 means the
    // guarantor box, any other field the amount box.
    ReadInput();
    try {
        guarantees_.Check();
    } catch (const EGuaranteeRefusal& e) {
        ShowMsgApp(e.Message());
        QLineEdit* field = e.Field() == u"VBN04" ? guarantor_ : amount_;
        field->setFocus();
        field->selectAll();
        return;
    }
    try {
        // A database failure shows the generic message with the raised text as details. ShowInput
        // is skipped, so the widgets keep what the user typed.
        Reload([this] { guarantees_.Save(); });
    } catch (const std::exception& e) {
        ShowMsgDetails(kFailed, QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return;
    }
    ShowInput();
    guarantor_->setFocus();
}

void Tfrm_QNPatient_VBN1::Modify() {
    const int id = guarantees_.CurrentId();
    if (id <= 0)
        return;
    guarantees_.Edit(id);
    ShowInput();
    // While a stored guarantee is in the input row, Add and Modify stay off until the Reload
    // inside Save or Delete recomputes them.
    Action(QStringLiteral("Action_Add"))->setEnabled(false);
    Action(QStringLiteral("Action_Modify"))->setEnabled(false);
    guarantor_->setFocus();
}

void Tfrm_QNPatient_VBN1::Delete() {
    const int id = guarantees_.CurrentId();
    if (id <= 0)
        return;
    if (ShowMsg(QStringLiteral("确实要删除此条记录吗？"), QStringLiteral("提示"),
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        Reload([&] { guarantees_.Delete(id); });
    } catch (const std::exception& e) {
        ShowMsgDetails(kFailed, QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return;
    }
    ShowInput();
}

void Tfrm_QNPatient_VBN1::keyPressEvent(QKeyEvent* event) {
    // Enter without modifiers moves the focus to the next field instead of reaching TCForm's
    // handling. Enter with a modifier and every other key go to TCForm.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    TCForm::keyPressEvent(event);
}
