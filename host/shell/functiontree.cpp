/*
 * Shows the package's function list as one branch of items, each carrying its function id under
 * IdRole. A double-click or Enter on an item with a non-zero id emits FunctionChosen. On the
 * branch, which has no id, the same action toggles it open or shut instead.
 */
#include "host/shell/functiontree.h"

#include <QKeyEvent>

namespace quinel {

FunctionTree::FunctionTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    // Double-click expansion is off so the handler below alone decides between opening a function
    // and toggling a branch.
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (const int id = item->data(0, IdRole).toInt())
            emit FunctionChosen(id);
        else
            item->setExpanded(!item->isExpanded());
    });
}

void FunctionTree::SetFunctions(const QString& package, const qnhost::FormList& list) {
    clear();
    auto* branch = new QTreeWidgetItem(this, {package});
    for (const qnhost::FormListItem& f : list.items) {
        auto* item = new QTreeWidgetItem(branch, {f.caption.isEmpty() ? f.formClass : f.caption});
        item->setData(0, IdRole, f.id);
        item->setToolTip(0, f.description.isEmpty() ? f.caption : f.description);
        item->setStatusTip(0, f.description);
    }
    branch->setExpanded(true);
    // The first function becomes current so that Enter opens it at once; an empty list leaves the
    // branch current instead.
    setCurrentItem(branch->childCount() ? branch->child(0) : branch);
}

int FunctionTree::CurrentFunction() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, IdRole).toInt() : 0;
}

void FunctionTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const int id = CurrentFunction())
            emit FunctionChosen(id);
        else if (QTreeWidgetItem* item = currentItem())
            item->setExpanded(!item->isExpanded());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace quinel
