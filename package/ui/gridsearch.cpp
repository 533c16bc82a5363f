/*
 * Runs the find dialog's search. TItemViewSearchView answers the TGridSearchView questions from a
 * Qt item view's model and header, and TGridSearch walks its rows from the focused one, testing
 * each listed column with a whole-cell LIKE match. The searched_ flag links successive Find calls:
 * after a hit the next call starts one row past the focus, and any failure clears it so the
 * following call starts again at the focused row itself.
 */
#include "package/ui/gridsearch.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

// ---- item views ---------------------------------------------------------------------------

int TItemViewSearchView::RowCount() const {
    return view_->model() ? view_->model()->rowCount() : 0;
}

QList<int> TItemViewSearchView::VisibleColumns() const {
    QList<int> columns;
    const QAbstractItemModel* model = view_->model();
    if (!model)
        return columns;
    auto* table = qobject_cast<QTableView*>(view_);
    if (!table) {
        for (int c = 0; c < model->columnCount(); ++c)
            columns.append(c);
        return columns;
    }
    const QHeaderView* header = table->horizontalHeader();
    // The header is walked in visual order, so columns the user has moved are searched as they are
    // shown, left to right, while the logical indices the model needs are collected.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!table->isColumnHidden(logical))
            columns.append(logical);
    }
    return columns;
}

QString TItemViewSearchView::DisplayText(int row, int column) const {
    return view_->model()->index(row, column).data(Qt::DisplayRole).toString();
}

int TItemViewSearchView::FocusedRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : 0;
}

int TItemViewSearchView::FocusedColumn() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void TItemViewSearchView::Focus(int row, int column) {
    view_->setCurrentIndex(view_->model()->index(row, column));
}

// ---- the search ---------------------------------------------------------------------------

bool TGridSearch::Matches(const QString& cell, const QString& pattern) {
    // Each character is translated on its own: "%" becomes ".*", "?" becomes ".", and anything
    // else is escaped. For example "a%b?" becomes "a.*b.", which fits "axyzbc" but not "axyzb".
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'%')
            expression += QStringLiteral(".*");
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole cell, and DotMatchesEverything lets "%" run
    // across line breaks inside a cell.
    const QRegularExpression re(QRegularExpression::anchoredPattern(expression),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(cell).hasMatch();
}

QString TGridSearch::Find(TGridSearchView& view, const QString& text, bool matchCase, bool down,
                          bool columnOnly) {
    const QString wanted = matchCase ? text : text.toUpper();
    auto fail = [&](const QString& message) {
        searched_ = false;
        return message;
    };
    const int rows = view.RowCount();
    if (rows == 0)
        return fail(QStringLiteral("内容为空，查找失败。"));
    const int focused = view.FocusedRow();
    // These end checks apply only after a hit, so a first search from the last or the top row
    // still tests that row.
    if (down && focused >= rows - 1 && searched_)
        return fail(QStringLiteral("已经到了末尾。"));
    if (!down && focused <= 0 && searched_)
        return fail(QStringLiteral("已经到了顶部。"));
    const int step = down ? 1 : -1;
    // After a hit at row 4, a search down resumes at row 5 and a search up at row 3. Any further
    // matches in the hit's own row are therefore skipped.
    int row = searched_ ? focused + step : focused;
    const QList<int> columns =
        columnOnly ? QList<int>{view.FocusedColumn() < 0 ? 0 : view.FocusedColumn()} : view.VisibleColumns();
    for (; row >= 0 && row < rows; row += step) {
        for (const int column : columns) {
            const QString cell = view.DisplayText(row, column);
            if (Matches(matchCase ? cell : cell.toUpper(), wanted)) {
                view.Focus(row, column);
                searched_ = true;
                return QString();
            }
        }
    }
    return fail(QStringLiteral("没有找到内容 \"") + text + u'"');
}
