/*
 * PickSimulatorRow builds a modal dialog over the active window, fills a read-only table from the
 * choice and runs it. The operator accepts either with the place button or by double-clicking a
 * row, and the function then returns the table's current row. Cancelling or closing returns -1.
 */
#include "host/services/dialogs/simulatorpicker.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qnhost {

int PickSimulatorRow(const SimulatorChoice& choice) {
    // QApplication::activeWindow returns null when no window is active, in which case the dialog
    // is a top-level window.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(choice.title);
    dialog.resize(720, 360);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(choice.note);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* table = new QTableWidget(int(choice.rows.size()), int(choice.headers.size()));
    table->setHorizontalHeaderLabels(choice.headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    // Cells beyond the header count are dropped, and a short row leaves its last cells empty.
    for (int row = 0; row < choice.rows.size(); ++row)
        for (int col = 0; col < choice.rows[row].size() && col < choice.headers.size(); ++col)
            table->setItem(row, col, new QTableWidgetItem(choice.rows[row][col]));
    // The first row is preselected, so the place button works without a click.
    if (!choice.rows.isEmpty())
        table->selectRow(0);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox;
    QPushButton* place = buttons->addButton(choice.placeText, QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // With no rows, the button is disabled and there is no cell to double-click, so the dialog can
    // only be cancelled.
    place->setEnabled(!choice.rows.isEmpty());
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    // A result of -1 covers a cancel as well as a current row outside the list.
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0 ||
        table->currentRow() >= choice.rows.size())
        return -1;
    return table->currentRow();
}

} // namespace qnhost
