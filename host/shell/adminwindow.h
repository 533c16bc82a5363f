#pragma once
// The administrator's window: users (add, reset a password, stop), roles and what each grants
// (the package's functions and the actions the windows check), the roles of each user, and the
// receipt batches of each cashier (grant, withdraw) with the refund password.

#include "database/engine/connection.h"
#include "host/services/application/formlist.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QTableWidget;
class QTreeWidget;

namespace quinel {

class AdminWindow : public QDialog {
    Q_OBJECT
public:
    AdminWindow(qndb::Connection& db, QList<qnhost::FormListItem> functions, QString module,
                QWidget* parent = nullptr);

    // The administrator: his employee is recorded with each batch he grants, his name in the audit
    // rows of every change made here.
    void SetAdministrator(int employeeId, const QString& name) {
        granter_ = employeeId;
        actor_ = name;
    }

private:
    QWidget* UsersPage();
    QWidget* RolesPage();
    void LoadUsers();
    void LoadRoles();
    void ShowRights();
    void SaveRights();
    void AddUser();
    void ResetPassword();
    void ToggleStopped();
    void EditUserRoles();
    QWidget* ReceiptsPage();
    void LoadBatches();
    void GrantBatch();
    void WithdrawBatch();
    void SetRefundPassword();
    int CurrentUserId() const;
    void Report(const std::exception& e);

    qndb::Connection& db_;
    QList<qnhost::FormListItem> functions_;
    QString module_;
    QTableWidget* users_ = nullptr;
    QListWidget* roles_ = nullptr;
    QTreeWidget* rights_ = nullptr;
    QComboBox* cashiers_ = nullptr;
    QTableWidget* batches_ = nullptr;
    int granter_ = 0;
    QString actor_;
};

} // namespace quinel
