/*
 * Keeps a grid view's cursor on data lines. A line counts as data when its first cell is
 * selectable, which group header lines are not. Cursor moves are rerouted through DataLine to the
 * nearest visible data line, keeping the current column.
 */
#include "package/ui/grids/gridview.h"

#include <QKeyEvent>

bool TQnGridView::IsDataLine(int line) const {
    return model() && line >= 0 && line < model()->rowCount() &&
           (model()->flags(model()->index(line, 0)) & Qt::ItemIsSelectable);
}

int TQnGridView::DataLine(int line, int step) const {
    const int count = model() ? model()->rowCount() : 0;
    // Hidden lines are passed over too. When no line is found the starting line comes back, so on
    // the last data line Down stays put.
    for (int next = line + step; next >= 0 && next < count; next += step) {
        if (IsDataLine(next) && !isRowHidden(next))
            return next;
    }
    return line;
}

QModelIndex TQnGridView::LineIndex(int line) const {
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(line, column);
}

QModelIndex TQnGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (!model() || model()->rowCount() == 0)
        return QTableView::moveCursor(action, modifiers);
    const int line = currentIndex().isValid() ? currentIndex().row() : -1;
    const int count = model()->rowCount();
    switch (action) {
    case MoveHome:
        return LineIndex(DataLine(-1, 1));
    case MoveEnd:
        return LineIndex(DataLine(count, -1));
    case MoveUp:
        return LineIndex(DataLine(line, -1));
    case MoveDown:
        return LineIndex(DataLine(line, 1));
    default: {
        QModelIndex index = QTableView::moveCursor(action, modifiers);
        // Page moves and other moves that land on a header step on in their own direction: up for
        // page up, down otherwise.
        if (index.isValid() && !IsDataLine(index.row()))
            index = LineIndex(DataLine(index.row(), action == MovePageUp ? -1 : 1));
        return index;
    }
    }
}

void TQnGridView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While a cell is being edited, Enter goes to the base class.
    if (enter && state() != EditingState && model() && currentIndex().isValid()) {
        const int next = DataLine(currentIndex().row(), 1);
        setCurrentIndex(LineIndex(next));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
