#pragma once
// The list of the cards issued (script 1445), newest first and a page at a time: a list of a
// million cards opens with its first page, and the next follows when the clerk scrolls to the end.
// The current row's patient is what the commands act on.

#include "package/data/memtable.h"

class TCardList {
public:
    TMemTable& Rows() { return rows_; }
    int PageRows = 200;

    // The list from its first page.
    void Refresh();
    // The next page after the last row listed; nothing when the list is complete.
    void LoadMore();
    bool HasMore() const { return more_; }
    // The patient of the current row; 0 when the list is empty.
    int CurrentPatient() const;

    // The statement of a page: after the row of that time and card record (none: the first page).
    static QString PageSql(const QString& base, const QVariant& afterTime, qint64 afterCard, int rows);

private:
    TMemTable rows_;
    bool more_ = false;
};
