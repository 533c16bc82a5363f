#pragma once
// The find dialog for the windows' grids: the host's dialog searches a table itself, or sends
// each request back here, to a window's own find procedure or to the grid search.

#include "host/api/iqnfinddialog.h"
#include "host/api/qnobject.h"
#include "package/ui/gridsearch.h"

#include <functional>
#include <memory>

class TMemTable;

// Text, MatchCase, Down, ColumnOnly, the window's data; answers whether it found something.
using TFindProc = std::function<bool(const QString&, bool, bool, bool)>;

class TQNFindEventAdapter final : public QnObject<IQNFindHandler> {
public:
    TQNFindEventAdapter(std::unique_ptr<TGridSearchView> view, TFindProc proc, QString caption);

    qn::HResult Find(const QString& text, bool matchCase, bool down, bool columnOnly,
                     bool& found) noexcept override;

    const QString& Caption() const { return caption_; }
    bool Searched() const { return search_.Searched(); }

private:
    std::unique_ptr<TGridSearchView> view_;
    TFindProc proc_;
    QString caption_;
    TGridSearch search_;
};

// Opens the host's find dialog on a grid view (with or without a find procedure).
void ShowFind(QAbstractItemView* view, const QString& caption, const TFindProc& findProc = {});
// Opens it on a table, which the dialog searches itself.
void ShowFind(TMemTable& table, const QString& caption);
