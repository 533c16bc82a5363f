/*
 * Gives a grid's view a right-click popup of three layout commands: the view is switched to show
 * its own actions as its context menu, a separator goes in first when the window has already added
 * actions, and each command becomes an action that calls one grid-layout function on the grid.
 */
#include "package/ui/grids/gridlayoutmenu.h"

#include "host/api/messageflags.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayout.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QTableView>

#include <exception>
#include <functional>

namespace {

void AddCommand(TQnDataGrid& grid, const QString& name, const QString& caption,
                const std::function<void()>& command) {
    auto* action = new QAction(caption, grid.View());
    action->setObjectName(name);
    // The slot catches any std::exception from the command and shows its message with the error
    // icon, so nothing propagates out of the triggered signal.
    QObject::connect(action, &QAction::triggered, grid.View(), [command] {
        try {
            command();
        } catch (const std::exception& e) {
            ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
        }
    });
    grid.View()->addAction(action);
}

} // namespace

void AddGridLayoutMenu(TQnDataGrid& grid, const QString& editCaption) {
    QTableView* view = grid.View();
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (!view->actions().isEmpty()) {
        auto* separator = new QAction(view);
        separator->setSeparator(true);
        view->addAction(separator);
    }
    TQnDataGrid* target = &grid;
    AddCommand(grid, QStringLiteral("Action_GridLayout"), editCaption, [target] { EditGridLayout(*target); });
    AddCommand(grid, QStringLiteral("Action_GridLayoutDelete"), QStringLiteral("删除表格设置"),
               [target] { DeleteGridLayout(*target); });
    AddCommand(grid, QStringLiteral("Action_GridAutoWidth"), QStringLiteral("自动宽度"),
               [target] { AutoFitColumns(*target); });
}
