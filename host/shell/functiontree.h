#pragma once
// The tree of the package's functions from its function list. Enter or a double-click opens one.

#include "host/services/application/formlist.h"

#include <QTreeWidget>

namespace quinel {

class FunctionTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit FunctionTree(QWidget* parent = nullptr);

    // One branch per package, its functions in the order of the list.
    void SetFunctions(const QString& package, const qnhost::FormList& list);
    // The function of the current item; 0 when a branch or nothing is current.
    int CurrentFunction() const;

signals:
    void FunctionChosen(int id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quinel
