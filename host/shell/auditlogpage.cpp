/*
 * Shows the audit log for administrators. The constructor builds the filter row and a splitter
 * with the found rows above and one row's changes below, and fills the table choice from the log's
 * own table list. Search reads the filters into an AuditFilter, keeps the result in found_ and
 * lists it. Selecting a row makes ShowChanges list that row's field changes, taken from found_ by
 * the row's index, so the table's row order must stay that of found_. Verify walks the chain and
 * reports on the status line.
 */
#include "host/shell/auditlogpage.h"

#include "database/procedures/audit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quinel {

namespace {

// Read-only table that selects one whole row at a time; the last column takes the remaining width.
QTableWidget* Table(const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// Puts a new item in each cell, one per text in order, replacing whatever the cell held.
void SetRow(QTableWidget* table, int row, const QStringList& texts) {
    for (int column = 0; column < texts.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(texts[column]));
}

} // namespace

AuditLogPage::AuditLogPage(qndb::Connection& db, QWidget* parent) : QWidget(parent), db_(db) {
    patient_ = new QLineEdit;
    patient_->setPlaceholderText(QStringLiteral("病人ID或姓名"));
    user_ = new QLineEdit;
    table_ = new QComboBox;
    // The date range opens on the last seven days, ending today.
    from_ = new QDateEdit(QDate::currentDate().addDays(-7));
    to_ = new QDateEdit(QDate::currentDate());
    for (QDateEdit* edit : {from_, to_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* search = new QPushButton(QStringLiteral("查询(&Q)"));
    search->setDefault(true);
    auto* verify = new QPushButton(QStringLiteral("校验(&V)"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("病人")));
    filters->addWidget(patient_);
    filters->addWidget(new QLabel(QStringLiteral("用户")));
    filters->addWidget(user_);
    filters->addWidget(new QLabel(QStringLiteral("表")));
    filters->addWidget(table_);
    filters->addWidget(new QLabel(QStringLiteral("日期")));
    filters->addWidget(from_);
    filters->addWidget(new QLabel(QStringLiteral("至")));
    filters->addWidget(to_);
    filters->addWidget(search);
    filters->addWidget(verify);

    rows_ = Table({QStringLiteral("序号"), QStringLiteral("时间"), QStringLiteral("内容"),
                   QStringLiteral("记录"), QStringLiteral("操作"), QStringLiteral("用户"),
                   QStringLiteral("工作站"), QStringLiteral("病人ID")});
    changes_ = Table({QStringLiteral("字段"), QStringLiteral("原值"), QStringLiteral("新值")});
    changes_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(rows_);
    split->addWidget(changes_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    status_ = new QLabel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(split, 1);
    layout->addWidget(status_);

    connect(search, &QPushButton::clicked, this, &AuditLogPage::Search);
    connect(verify, &QPushButton::clicked, this, &AuditLogPage::Verify);
    for (QLineEdit* edit : {patient_, user_})
        connect(edit, &QLineEdit::returnPressed, this, &AuditLogPage::Search);
    connect(rows_, &QTableWidget::itemSelectionChanged, this, &AuditLogPage::ShowChanges);

    // The first choice carries an empty table name, which Search passes on as the filter's table;
    // each further choice shows a caption and carries the table name. If the list cannot be read,
    // only the first choice remains and the reason is shown on the status line.
    table_->addItem(QStringLiteral("全部"), QString());
    try {
        for (const QString& table : qnhost::AuditLog(db_).Tables())
            table_->addItem(qnhost::AuditLog::TableCaption(table), table);
    } catch (const std::exception& e) {
        status_->setText(QString::fromUtf8(e.what()));
    }
}

void AuditLogPage::Search() {
    qnhost::AuditFilter filter;
    filter.patient = patient_->text();
    filter.user = user_->text();
    filter.table = table_->currentData().toString();
    filter.from = from_->date();
    filter.to = to_->date();
    try {
        // On failure found_ and both tables keep the previous search's contents.
        found_ = qnhost::AuditLog(db_).Find(filter);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("审计日志"), QString::fromUtf8(e.what()));
        return;
    }
    // Both tables are refilled from found_ in its order, so a row index here is also an index into
    // found_.
    rows_->clearContents();
    rows_->setRowCount(int(found_.size()));
    for (int i = 0; i < found_.size(); ++i) {
        const qnhost::AuditRow& r = found_[i];
        // The patient column stays blank when the row's patient is 0 or less.
        SetRow(rows_, i,
               {QString::number(r.id), r.changedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                qnhost::AuditLog::TableCaption(r.table), r.key,
                qnhost::AuditLog::OperationCaption(r.operation), r.user, r.workstation,
                r.patient > 0 ? QString::number(r.patient) : QString()});
    }
    rows_->resizeColumnsToContents();
    // The change table is emptied here; selecting the first row below fills it again.
    changes_->setRowCount(0);
    // A result as large as the filter's limit is probably cut short, so the status asks for a
    // narrower search instead of giving a total.
    status_->setText(found_.size() >= filter.limit
                         ? QStringLiteral("显示最新的 %1 条; 请缩小查询范围.").arg(found_.size())
                         : QStringLiteral("共 %1 条.").arg(found_.size()));
    // Selecting row 0 emits itemSelectionChanged, which runs ShowChanges for it.
    if (!found_.isEmpty())
        rows_->selectRow(0);
}

void AuditLogPage::ShowChanges() {
    // currentRow is -1 when no row is current; the guard also ignores an index that is outside
    // found_.
    const int row = rows_->currentRow();
    changes_->setRowCount(0);
    if (row < 0 || row >= found_.size())
        return;
    const QList<qnhost::AuditChange>& changes = found_[row].changes;
    changes_->setRowCount(int(changes.size()));
    for (int i = 0; i < changes.size(); ++i)
        SetRow(changes_, i, {changes[i].field, changes[i].before, changes[i].after});
}

void AuditLogPage::Verify() {
    try {
        const qndb::AuditCheck check = qndb::VerifyAudit(db_);
        // Intact: the row count, plus the queued rows not yet linked when there are any. Broken:
        // the row where the chain breaks and the reason. Only a broken chain also raises a warning
        // box.
        const QString text =
            check.ok
                ? QStringLiteral("审计日志完整: %1 条记录.").arg(check.rows) +
                      (check.queued > 0 ? QStringLiteral(" 另有%1条待链接.").arg(check.queued) : QString())
                : QStringLiteral("审计日志在第 %1 条处断开: %2.").arg(check.brokenAt).arg(check.reason);
        status_->setText(text);
        if (!check.ok)
            QMessageBox::warning(this, QStringLiteral("审计日志"), text);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("审计日志"), QString::fromUtf8(e.what()));
    }
}

} // namespace quinel
