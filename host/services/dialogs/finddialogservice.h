#pragma once
// The host's find dialog: a small window that stays open beside the grid it searches. Each
// "查找下一个" goes to the window's find handler, or searches the data set it was opened on.

#include "host/api/iqnfinddialog.h"
#include "host/api/qnobject.h"

#include <QPointer>

class QDialog;

namespace qnhost {

// Moves the data set to the next row (after the current one, down or up) with a field whose
// text contains the search text; false when there is none (the data set stays where it was).
bool FindInDataSet(IQNDataSet& dataSet, const QString& text, bool matchCase, bool down);

class FindDialogService final : public QnObject<IQNFindDialog> {
public:
    ~FindDialogService() override;

    qn::HResult ClearFindHandler() noexcept override;
    qn::HResult SetFindHandler(IQNFindHandler* handler) noexcept override;
    qn::HResult Show(IQNDataSet* dataSet, const QString& caption) noexcept override;

    // One search as the window's button makes it; false when nothing was found.
    bool FindNext(const QString& text, bool matchCase, bool down, bool columnOnly);

private:
    QnRef<IQNFindHandler> handler_;
    QnRef<IQNDataSet> dataSet_;
    QPointer<QDialog> window_;
};

} // namespace qnhost
