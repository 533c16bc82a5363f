#pragma once
// The administrators' "审计日志": the audit rows found by patient, user, table and date range,
// the chosen row's fields old and new side by side, and the chain checked on request.

#include "database/engine/connection.h"
#include "host/services/audit/auditlog.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace quinel {

class AuditLogPage : public QWidget {
    Q_OBJECT
public:
    explicit AuditLogPage(qndb::Connection& db, QWidget* parent = nullptr);

    void Search();
    void Verify();
    QTableWidget* Rows() const { return rows_; }
    QTableWidget* Changes() const { return changes_; }
    QLineEdit* PatientEdit() const { return patient_; }

private:
    void ShowChanges();

    qndb::Connection& db_;
    QLineEdit* patient_ = nullptr;
    QLineEdit* user_ = nullptr;
    QComboBox* table_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QTableWidget* rows_ = nullptr;
    QTableWidget* changes_ = nullptr;
    QLabel* status_ = nullptr;
    QList<qnhost::AuditRow> found_;
};

} // namespace quinel
