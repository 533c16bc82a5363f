#pragma once
// Searching a grid for a text, row by row from the focused one, the way the find dialog asks:
// the text is a LIKE pattern over the whole cell ("%" any run, "?" one character).

#include <QList>
#include <QString>

class QAbstractItemView;

// What the search needs of a grid.
class TGridSearchView {
public:
    virtual ~TGridSearchView() = default;
    virtual int RowCount() const = 0;
    // The visible columns, left to right.
    virtual QList<int> VisibleColumns() const = 0;
    virtual QString DisplayText(int row, int column) const = 0;
    virtual int FocusedRow() const = 0;
    virtual int FocusedColumn() const = 0;
    virtual void Focus(int row, int column) = 0;
};

// A Qt item view (the package's data grids are table views) as a search target.
class TItemViewSearchView final : public TGridSearchView {
public:
    explicit TItemViewSearchView(QAbstractItemView* view) : view_(view) {}
    int RowCount() const override;
    QList<int> VisibleColumns() const override;
    QString DisplayText(int row, int column) const override;
    int FocusedRow() const override;
    int FocusedColumn() const override;
    void Focus(int row, int column) override;

private:
    QAbstractItemView* view_;
};

class TGridSearch {
public:
    // Moves the focus to the next match; answers the message to show when there is none, empty
    // when found.
    QString Find(TGridSearchView& view, const QString& text, bool matchCase, bool down, bool columnOnly);
    bool Searched() const { return searched_; }
    void Reset() { searched_ = false; }

    // Whether a whole cell text fits the pattern.
    static bool Matches(const QString& cell, const QString& pattern);

private:
    bool searched_ = false;
};
