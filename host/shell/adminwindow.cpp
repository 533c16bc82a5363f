/*
 * Builds the administration dialog as four tabs and connects each button to a member that makes
 * one service call and reloads the affected list. The services are constructed per call on the
 * shared connection, most of them with actor_ as the name to record. Each exception they throw is
 * caught and shown in a message box, so a failed call leaves the window open. Rows keep the
 * database id in Qt::UserRole of their first cell or item, and actions read the current selection
 * back through it.
 */
#include "host/shell/adminwindow.h"

#include "host/services/accounts/accounts.h"
#include "host/services/accounts/roles.h"
#include "host/services/receipts/receiptbatches.h"
#include "host/services/receipts/refundpassword.h"
#include "host/shell/auditlogpage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quinel {

namespace {
// These item data roles hold the three fields of a right in the rights tree, so SaveRights can
// rebuild each RoleRight from its checked item.
constexpr int kRightRole = Qt::UserRole + 1; // kind
constexpr int kModuleRole = Qt::UserRole + 2;
constexpr int kNameRole = Qt::UserRole + 3;

// Creates the push button, adds it to the layout and returns it so the caller can connect its
// clicked signal.
QPushButton* Button(QLayout* layout, const QString& text) {
    auto* b = new QPushButton(text);
    layout->addWidget(b);
    return b;
}
} // namespace

AdminWindow::AdminWindow(qndb::Connection& db, QList<qnhost::FormListItem> functions, QString module,
                         QWidget* parent)
    : QDialog(parent), db_(db), functions_(std::move(functions)), module_(std::move(module)) {
    setWindowTitle(QStringLiteral("用户与权限"));
    // The pages are built before the loads below, because those loads fill users_, roles_ and
    // batches_, which the pages create.
    auto* tabs = new QTabWidget;
    tabs->addTab(UsersPage(), QStringLiteral("用户(&U)"));
    tabs->addTab(RolesPage(), QStringLiteral("角色与权限(&R)"));
    tabs->addTab(ReceiptsPage(), QStringLiteral("收据(&B)"));
    tabs->addTab(new AuditLogPage(db_), QStringLiteral("审计日志(&A)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);
    resize(980, 600);
    // These loads run with actor_ and granter_ still at their defaults, because SetAdministrator
    // can only be called after construction.
    LoadUsers();
    LoadRoles();
    LoadBatches();
}

void AdminWindow::Report(const std::exception& e) {
    QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
}

QWidget* AdminWindow::UsersPage() {
    auto* page = new QWidget;
    // Column 0 carries the user id in its data, and column 4 holds the stopped mark that
    // ToggleStopped reads back.
    users_ = new QTableWidget(0, 5);
    users_->setHorizontalHeaderLabels({QStringLiteral("用户"), QStringLiteral("姓名"), QStringLiteral("职员"),
                                       QStringLiteral("管理员"), QStringLiteral("停用")});
    users_->setSelectionBehavior(QAbstractItemView::SelectRows);
    users_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    users_->horizontalHeader()->setStretchLastSection(true);
    auto* buttons = new QVBoxLayout;
    connect(Button(buttons, QStringLiteral("新增用户(&A)...")), &QPushButton::clicked, this,
            &AdminWindow::AddUser);
    connect(Button(buttons, QStringLiteral("重置密码(&P)...")), &QPushButton::clicked, this,
            &AdminWindow::ResetPassword);
    connect(Button(buttons, QStringLiteral("停用/启用(&S)")), &QPushButton::clicked, this,
            &AdminWindow::ToggleStopped);
    connect(Button(buttons, QStringLiteral("角色(&R)...")), &QPushButton::clicked, this,
            &AdminWindow::EditUserRoles);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(users_);
    layout->addLayout(buttons);
    return page;
}

QWidget* AdminWindow::RolesPage() {
    auto* page = new QWidget;
    roles_ = new QListWidget;
    rights_ = new QTreeWidget;
    rights_->setHeaderLabels({QStringLiteral("权限")});
    auto* left = new QVBoxLayout;
    left->addWidget(roles_);
    connect(Button(left, QStringLiteral("新增角色(&N)...")), &QPushButton::clicked, this, [this] {
        const QString name =
            QInputDialog::getText(this, QStringLiteral("新增角色"), QStringLiteral("角色名称"));
        // Cancelling the input dialog returns an empty string, so a cancel and an all-blank name
        // both do nothing. The name is passed to Create untrimmed.
        if (name.trimmed().isEmpty())
            return;
        try {
            qnhost::Roles(db_, actor_).Create(name);
            LoadRoles();
        } catch (const std::exception& e) {
            Report(e);
        }
    });
    auto* right = new QVBoxLayout;
    right->addWidget(rights_);
    connect(Button(right, QStringLiteral("保存权限(&S)")), &QPushButton::clicked, this,
            &AdminWindow::SaveRights);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);
    // The signal is connected before the constructor calls LoadRoles, so the row selected there
    // fills the rights tree.
    connect(roles_, &QListWidget::currentRowChanged, this, &AdminWindow::ShowRights);
    return page;
}

void AdminWindow::LoadUsers() {
    try {
        const QList<qnhost::Accounts::UserRow> users = qnhost::Accounts(db_, actor_).Users();
        // The rows are cleared only after the query returns, so a failed query leaves the old rows
        // on screen.
        users_->setRowCount(0);
        for (const auto& u : users) {
            const int row = users_->rowCount();
            users_->insertRow(row);
            const QStringList cells = {u.code, u.name, u.employee,
                                       u.administrator ? QStringLiteral("是") : QString(),
                                       u.stopped ? QStringLiteral("是") : QString()};
            for (int c = 0; c < cells.size(); ++c)
                users_->setItem(row, c, new QTableWidgetItem(cells[c]));
            users_->item(row, 0)->setData(Qt::UserRole, u.id);
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::LoadRoles() {
    // Unlike the users list, this list is cleared before the query, so a failed query leaves it
    // empty.
    roles_->clear();
    try {
        for (const qnhost::Role& r : qnhost::Roles(db_, actor_).All()) {
            auto* item = new QListWidgetItem(r.name, roles_);
            item->setData(Qt::UserRole, r.id);
        }
    } catch (const std::exception& e) {
        Report(e);
    }
    // Selecting row 0 emits currentRowChanged, which runs ShowRights for that role.
    if (roles_->count() > 0)
        roles_->setCurrentRow(0);
}

void AdminWindow::ShowRights() {
    // The tree is rebuilt for each role. Its two top-level items are the groups that SaveRights
    // walks.
    rights_->clear();
    QListWidgetItem* role = roles_->currentItem();
    if (!role)
        return;
    try {
        qnhost::Roles roles(db_, actor_);
        // An item is checked when the granted set contains a RoleRight with the same kind, module
        // and name as the one built for that item.
        const QSet<qnhost::RoleRight> granted = roles.RightsOf(role->data(Qt::UserRole).toInt());
        auto add = [&](QTreeWidgetItem* parent, const QString& text, const qnhost::RoleRight& right) {
            auto* item = new QTreeWidgetItem(parent, {text});
            item->setData(0, kRightRole, right.kind);
            item->setData(0, kModuleRole, right.module);
            item->setData(0, kNameRole, right.name);
            item->setCheckState(0, granted.contains(right) ? Qt::Checked : Qt::Unchecked);
        };
        auto* functions = new QTreeWidgetItem(rights_, {QStringLiteral("功能")});
        for (const qnhost::FormListItem& f : functions_)
            add(functions, QStringLiteral("%1 %2").arg(f.id).arg(f.caption),
                {0, module_, QString::number(f.id)});
        auto* actions = new QTreeWidgetItem(rights_, {QStringLiteral("操作")});
        for (const qnhost::ActionDefinition& a : roles.Actions())
            add(actions, a.caption + QStringLiteral(" (") + a.name + u')', {1, QString(), a.name});
        rights_->expandAll();
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::SaveRights() {
    QListWidgetItem* role = roles_->currentItem();
    if (!role)
        return;
    QSet<qnhost::RoleRight> rights;
    // Only the children of each top-level group are read, because the group items themselves carry
    // no right data.
    for (int t = 0; t < rights_->topLevelItemCount(); ++t) {
        QTreeWidgetItem* group = rights_->topLevelItem(t);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem* item = group->child(i);
            if (item->checkState(0) == Qt::Checked)
                rights.insert({item->data(0, kRightRole).toInt(), item->data(0, kModuleRole).toString(),
                               item->data(0, kNameRole).toString()});
        }
    }
    try {
        // Only checked items are in the set, so SetRights receives every checked right and none of
        // the unchecked ones.
        qnhost::Roles(db_, actor_).SetRights(role->data(Qt::UserRole).toInt(), rights);
        QMessageBox::information(this, windowTitle(), QStringLiteral("权限已保存."));
    } catch (const std::exception& e) {
        Report(e);
    }
}

int AdminWindow::CurrentUserId() const {
    const int row = users_->currentRow();
    // 0 stands for no selection, and ResetPassword and EditUserRoles return at once on it.
    return row < 0 ? 0 : users_->item(row, 0)->data(Qt::UserRole).toInt();
}

void AdminWindow::AddUser() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("新增用户"));
    auto* code = new QLineEdit;
    auto* name = new QLineEdit;
    auto* employee = new QComboBox;
    auto* password = new QLineEdit;
    auto* again = new QLineEdit;
    auto* admin = new QCheckBox(QStringLiteral("系统管理员"));
    password->setEchoMode(QLineEdit::Password);
    again->setEchoMode(QLineEdit::Password);
    // This Accounts object lives as long as the dialog, and the accepted handler below uses it by
    // reference.
    qnhost::Accounts accounts(db_, actor_);
    try {
        for (const auto& [id, text] : accounts.Employees())
            employee->addItem(text, id);
    } catch (const std::exception& e) {
        // If the employee query fails, the dialog still opens with an empty employee box, and
        // currentData().toInt() then gives 0.
        Report(e);
    }
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("用户代码"), code);
    form->addRow(QStringLiteral("姓名"), name);
    form->addRow(QStringLiteral("职员"), employee);
    form->addRow(QStringLiteral("密码"), password);
    form->addRow(QStringLiteral("确认密码"), again);
    form->addRow(admin);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK is handled here instead of being connected to accept, so a password mismatch or a failed
    // CreateUser keeps the dialog open with the fields still filled in.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (password->text() != again->text()) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QStringLiteral("两次输入的密码不一致."));
            return;
        }
        try {
            accounts.CreateUser(code->text(), name->text(), password->text(), employee->currentData().toInt(),
                                admin->isChecked());
            dialog.accept();
        } catch (const std::exception& e) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QString::fromUtf8(e.what()));
        }
    });
    if (dialog.exec() == QDialog::Accepted)
        LoadUsers();
}

void AdminWindow::ResetPassword() {
    const int id = CurrentUserId();
    if (!id)
        return;
    bool ok = false;
    // The ok flag separates Cancel from an empty entry. An empty password confirmed with OK is
    // passed on to ResetPassword.
    const QString password = QInputDialog::getText(this, QStringLiteral("重置密码"), QStringLiteral("新密码"),
                                                   QLineEdit::Password, QString(), &ok);
    if (!ok)
        return;
    try {
        qnhost::Accounts(db_, actor_).ResetPassword(id, password);
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::ToggleStopped() {
    const int row = users_->currentRow();
    if (row < 0)
        return;
    try {
        // The new flag is the opposite of what the table shows: an empty column 4 means the user
        // is active, so true is passed to stop him; a marked cell passes false.
        qnhost::Accounts(db_, actor_).SetStopped(CurrentUserId(), users_->item(row, 4)->text().isEmpty());
        LoadUsers();
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::EditUserRoles() {
    const int id = CurrentUserId();
    if (!id)
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("用户的角色"));
    auto* list = new QListWidget;
    try {
        qnhost::Roles roles(db_, actor_);
        // If either query fails, the error is shown and no dialog opens.
        const QSet<int> held = roles.RolesOf(id);
        for (const qnhost::Role& r : roles.All()) {
            auto* item = new QListWidgetItem(r.name, list);
            item->setData(Qt::UserRole, r.id);
            item->setCheckState(held.contains(r.id) ? Qt::Checked : Qt::Unchecked);
        }
    } catch (const std::exception& e) {
        Report(e);
        return;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chosen set is read only after OK, and it omits every role left unchecked.
    QSet<int> chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen.insert(list->item(i)->data(Qt::UserRole).toInt());
    try {
        qnhost::Roles(db_, actor_).SetRolesOf(id, chosen);
    } catch (const std::exception& e) {
        Report(e);
    }
}

QWidget* AdminWindow::ReceiptsPage() {
    auto* page = new QWidget;
    cashiers_ = new QComboBox;
    // The first entry carries 0 as its cashier id. LoadBatches passes it to OfCashier, and
    // GrantBatch passes it as the cashier.
    cashiers_->addItem(QStringLiteral("共用票据"), 0);
    try {
        for (const auto& [id, text] : qnhost::Accounts(db_, actor_).Employees())
            cashiers_->addItem(text, id);
    } catch (const std::exception& e) {
        Report(e);
    }
    batches_ = new QTableWidget(0, 6);
    batches_->setHorizontalHeaderLabels({QStringLiteral("批次"), QStringLiteral("类别"),
                                         QStringLiteral("起始号"), QStringLiteral("终止号"),
                                         QStringLiteral("下一号"), QStringLiteral("状态")});
    batches_->setSelectionBehavior(QAbstractItemView::SelectRows);
    batches_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    batches_->horizontalHeader()->setStretchLastSection(true);
    auto* left = new QVBoxLayout;
    auto* pick = new QFormLayout;
    pick->addRow(QStringLiteral("收款员"), cashiers_);
    left->addLayout(pick);
    left->addWidget(batches_);
    auto* buttons = new QVBoxLayout;
    connect(Button(buttons, QStringLiteral("发放票据(&I)...")), &QPushButton::clicked, this,
            &AdminWindow::GrantBatch);
    connect(Button(buttons, QStringLiteral("收回票据(&W)")), &QPushButton::clicked, this,
            &AdminWindow::WithdrawBatch);
    connect(Button(buttons, QStringLiteral("退款密码(&K)...")), &QPushButton::clicked, this,
            &AdminWindow::SetRefundPassword);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addLayout(buttons);
    // The signal is connected only after the items are added. Adding the first item changes the
    // current index, and a LoadBatches run at that point would use batches_ while it was still
    // null.
    connect(cashiers_, &QComboBox::currentIndexChanged, this, &AdminWindow::LoadBatches);
    return page;
}

void AdminWindow::LoadBatches() {
    batches_->setRowCount(0);
    try {
        // The list is indexed by b.state, and states.value gives an empty string for any state
        // outside the three.
        const QStringList states = {QStringLiteral("在用"), QStringLiteral("用完"), QStringLiteral("已收回")};
        for (const qnhost::ReceiptBatch& b :
             qnhost::ReceiptBatches(db_).OfCashier(cashiers_->currentData().toInt())) {
            const int row = batches_->rowCount();
            batches_->insertRow(row);
            const QStringList cells = {QString::number(b.id),
                                       QString::number(b.kind),
                                       b.Number(b.first),
                                       b.Number(b.last),
                                       b.state == qnhost::ReceiptBatch::Active ? b.Number(b.next) : QString(),
                                       states.value(b.state)};
            for (int c = 0; c < cells.size(); ++c)
                batches_->setItem(row, c, new QTableWidgetItem(cells[c]));
            batches_->item(row, 0)->setData(Qt::UserRole, b.id);
        }
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::GrantBatch() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("发放票据 - ") + cashiers_->currentText());
    auto* kind = new QSpinBox;
    kind->setRange(1, 99);
    kind->setValue(3);
    auto* prefix = new QLineEdit(QStringLiteral("SJ"));
    prefix->setMaxLength(qnhost::ReceiptBatches::MaxPrefix);
    // Each number is limited to 1 to 18 digits, so toLongLong stays below the qint64 maximum:
    // 999999999999999999 fits. An empty field converts to 0 and is passed on to Grant.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{1,18}")), &dialog);
    auto* first = new QLineEdit;
    auto* last = new QLineEdit;
    first->setValidator(digits);
    last->setValidator(digits);
    auto* width = new QSpinBox;
    width->setRange(1, qnhost::ReceiptBatches::MaxWidth);
    width->setValue(8);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("票据类别"), kind);
    form->addRow(QStringLiteral("前缀"), prefix);
    form->addRow(QStringLiteral("起始号"), first);
    form->addRow(QStringLiteral("终止号"), last);
    form->addRow(QStringLiteral("号码位数"), width);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK is handled here, so an exception from Grant keeps the dialog open with its fields.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        try {
            qnhost::BatchGrant grant;
            grant.kind = kind->value();
            // The cashier comes from the receipts page combo as it stands when OK is pressed.
            grant.cashier = cashiers_->currentData().toInt();
            grant.prefix = prefix->text();
            grant.first = first->text().toLongLong();
            grant.last = last->text().toLongLong();
            grant.width = width->value();
            // granter_ is still 0 unless SetAdministrator has run.
            grant.grantedBy = granter_;
            qnhost::ReceiptBatches(db_).Grant(grant);
            dialog.accept();
        } catch (const std::exception& e) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QString::fromUtf8(e.what()));
        }
    });
    if (dialog.exec() == QDialog::Accepted)
        LoadBatches();
}

void AdminWindow::WithdrawBatch() {
    const int row = batches_->currentRow();
    if (row < 0)
        return;
    const qint64 id = batches_->item(row, 0)->data(Qt::UserRole).toLongLong();
    // The question shows the first and last numbers from columns 2 and 3, and any answer but Yes
    // cancels.
    if (QMessageBox::question(this, windowTitle(),
                              QStringLiteral("收回票据 %1 - %2？已打印的收据不受影响.")
                                  .arg(batches_->item(row, 2)->text(), batches_->item(row, 3)->text())) !=
        QMessageBox::Yes)
        return;
    try {
        qnhost::ReceiptBatches(db_).Withdraw(id);
        LoadBatches();
    } catch (const std::exception& e) {
        Report(e);
    }
}

void AdminWindow::SetRefundPassword() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("退款密码"));
    auto* password = new QLineEdit;
    auto* again = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    again->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("新密码"), password);
    form->addRow(QStringLiteral("确认密码"), again);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // A mismatch keeps the dialog open, so the password can be typed again.
        if (password->text() != again->text()) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QStringLiteral("两次输入的密码不一致."));
            return;
        }
        try {
            qnhost::RefundPassword(db_, actor_).Set(password->text());
            dialog.accept();
        } catch (const std::exception& e) {
            QMessageBox::warning(&dialog, dialog.windowTitle(), QString::fromUtf8(e.what()));
        }
    });
    // The dialog is accepted only after Set succeeds, so this confirmation appears only after a
    // successful change.
    if (dialog.exec() == QDialog::Accepted)
        QMessageBox::information(this, windowTitle(), QStringLiteral("退款密码已设置."));
}

} // namespace quinel
