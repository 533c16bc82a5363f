#pragma once
// The look-up window: the rows of a list, narrowed as the user types (any column containing the
// text, ignoring case: codes, names and their input codes alike). Arrows move, Enter picks,
// Escape cancels, a double click picks.

#include "database/engine/rowset.h"

#include <QDialog>

class QLineEdit;
class QTableView;
class QStandardItemModel;

namespace qnhost {

class PickerWindow : public QDialog {
    Q_OBJECT
public:
    PickerWindow(const qndb::RowSet& rows, const QString& searchText, QWidget* parent = nullptr);

    // The picked row's index in the list given, -1 before a pick.
    int PickedRow() const { return picked_; }
    // The rows that match a search text, in list order.
    static QList<int> Matching(const qndb::RowSet& rows, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill();
    void PickCurrent();

    const qndb::RowSet& rows_;
    QLineEdit* search_;
    QTableView* table_;
    QStandardItemModel* model_;
    QList<int> shown_;
    int picked_ = -1;
};

} // namespace qnhost
