/*
 * Builds the tree in one pass over the table, hanging each row under the item already made for its
 * parent id.
 */
#include "package/ui/wardtree.h"

#include "package/data/memtable.h"

#include <QHash>
#include <QTreeWidget>

void FillWardTree(QTreeWidget& tree, TMemTable& wards) {
    tree.clear();
    QHash<int, QTreeWidgetItem*> items;
    for (wards.First(); !wards.Eof(); wards.Next()) {
        const int id = wards.FieldByName(QStringLiteral("BCK01")).AsInteger();
        const int parent = wards.FieldByName(QStringLiteral("BCK01A")).AsInteger();
        // A negative parent, or one whose row has not come earlier in the table, makes a top-level
        // node. A child listed before its parent therefore becomes a root.
        QTreeWidgetItem* item = parent < 0 || !items.contains(parent)
                                    ? new QTreeWidgetItem(&tree)
                                    : new QTreeWidgetItem(items.value(parent));
        item->setText(0, wards.FieldByName(QStringLiteral("BCK03")).AsString());
        // Qt::UserRole keeps the ward id so callers can read back which ward a node is.
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
    }
    tree.expandAll();
}
