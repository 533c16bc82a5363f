#pragma once
// The look-up window: the rows of a list, narrowed as the user types (any column containing the
// text, ignoring case: codes, names and their input codes alike). Arrows move, Enter picks,
// Escape cancels, a double click picks. A list that was cut at its first rows is asked for again,
// narrowed by the database, as the user types.

#include "database/engine/rowset.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;
class QStandardItemModel;

namespace qnhost {

class PickerWindow : public QDialog {
    Q_OBJECT
public:
    PickerWindow(const qndb::RowSet& rows, const QString& searchText, QWidget* parent = nullptr);

    // The list again for a search text, telling whether it was cut.
    using Fetch = std::function<qndb::RowSet(const QString& searchText, bool& cut)>;
    // The list given was cut: typing asks for it again through fetch.
    void SetCut(Fetch fetch);

    // The picked row's index in Rows(), -1 before a pick.
    int PickedRow() const { return picked_; }
    // The rows listed: those given, or those fetched last.
    const qndb::RowSet& Rows() const { return rows_; }
    // The rows that match a search text, in list order.
    static QList<int> Matching(const qndb::RowSet& rows, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill();
    void Refetch();
    void PickCurrent();
    void ShowCut(bool cut);

    qndb::RowSet rows_;
    Fetch fetch_;
    QTimer typing_; // the list is asked for once the user pauses
    QLabel* cutNote_;
    QLineEdit* search_;
    QTableView* table_;
    QStandardItemModel* model_;
    QList<int> shown_;
    int picked_ = -1;
};

} // namespace qnhost
