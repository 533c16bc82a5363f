#pragma once
// The table view of a data grid: Home and End go to the first and last row (not column), Enter
// goes to the next row, and group header lines are passed over.

#include <QTableView>

class TQnGridView : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

    // The next data line from `line` going by `step`; `line` itself when there is none.
    int DataLine(int line, int step) const;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsDataLine(int line) const;
    QModelIndex LineIndex(int line) const;
};
