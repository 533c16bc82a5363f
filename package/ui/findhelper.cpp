/*
 * Connects the host's find dialog to the package's grids. For a view, a TQNFindEventAdapter is
 * registered as the dialog's handler. Each Find request then goes to the window's own procedure
 * when one was given, and to TGridSearch over the view otherwise. For a table, the dialog gets a
 * data-set adapter and searches by itself.
 */
#include "package/ui/findhelper.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/datasetadapter.h"
#include "package/ui/showmsg.h"

namespace {

QnRef<IQNFindDialog> FindDialog() {
    QnRef<IQNFindDialog> dialog =
        QnApplication().GetTypedService<IQNFindDialog>(QStringLiteral("IQNFindDialog"));
    // The handler from a previous ShowFind is dropped first, so a table search never reports to an
    // old view.
    dialog->ClearFindHandler();
    return dialog;
}

} // namespace

TQNFindEventAdapter::TQNFindEventAdapter(std::unique_ptr<TGridSearchView> view, TFindProc proc,
                                         QString caption)
    : view_(std::move(view)), proc_(std::move(proc)), caption_(std::move(caption)) {}

qn::HResult TQNFindEventAdapter::Find(const QString& text, bool matchCase, bool down, bool columnOnly,
                                      bool& found) noexcept {
    found = false;
    try {
        if (proc_) {
            // A window's procedure reports its own result and shows nothing here.
            found = proc_(text, matchCase, down, columnOnly);
            return qn::QN_OK;
        }
        const QString message = search_.Find(*view_, text, matchCase, down, columnOnly);
        // An empty message means a match. A non-empty one is shown to the user, and found stays
        // false.
        found = message.isEmpty();
        if (!found)
            ShowMsg(message, QStringLiteral("提示"), 16);
        return qn::QN_OK;
    } catch (const std::exception&) {
        return qn::QN_FAIL;
    }
}

void ShowFind(QAbstractItemView* view, const QString& caption, const TFindProc& findProc) {
    QnRef<IQNFindDialog> dialog = FindDialog();
    QnRef<TQNFindEventAdapter> handler(
        new TQNFindEventAdapter(std::make_unique<TItemViewSearchView>(view), findProc, caption));
    dialog->SetFindHandler(handler.get());
    dialog->Show(nullptr, caption);
}

void ShowFind(TMemTable& table, const QString& caption) {
    QnRef<IQNFindDialog> dialog = FindDialog();
    QnRef<TQNDataSetAdapter> adapter(new TQNDataSetAdapter(table));
    dialog->Show(adapter.get(), caption);
}
