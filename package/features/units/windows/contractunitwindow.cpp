/*
 * Shows the class tree on the left and the units of the current class in a grid, all read through
 * data_ (TUnitClasses). Selecting a class loads its units. Each command is registered by name in
 * commands_, and ShowState and the double-click look them up there. Unit and class edits go
 * through the modal dialogs' Execute, which update data_ on OK. The window then rebuilds the tree
 * or refreshes the command states. showingTree_ stops tree rebuilds from reloading units as the
 * tree's current item changes.
 */
#include "package/features/units/windows/contractunitwindow.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/features/units/windows/classeditdialog.h"
#include "package/features/units/windows/uniteditdialog.h"
#include "package/ui/commandset.h"
#include "package/ui/findhelper.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// Each pair gives a field name and a column caption. Their order is the grid's column order, with
// the name first.
const char* const kColumns[][2] = {
    {"BAQ03", "名称"},         {"BAQ02", "编码"},     {"ABBRP", "拼音码"},   {"ABBRW", "五笔码"},
    {"BAQ10", "地址"},         {"BAQ08", "电话"},     {"BAQ12", "开户银行"}, {"BAQ13", "帐号"},
    {"BAQ22", "纳税人识别号"}, {"BAQ15", "联系人"},   {"BAQ16", "联系电话"}, {"BAQ17", "移动电话"},
    {"BAQ18", "电子邮箱"},     {"BAQ20", "创建日期"}, {"BAQ21", "有效日期"}, {"BAQ19", "备注"},
};

} // namespace

TFrmQNPatient_BAQ1::TFrmQNPatient_BAQ1(QWidget* parent) : TCForm(parent), commands_(this) {
    setWindowTitle(QStringLiteral("合约单位管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    auto* split = new QSplitter(this);
    layout->addWidget(split, 1);
    // The lists are built before the menus, because BuildMenus attaches context actions to grid_
    // and tree_.
    BuildLists(*split);
    BuildMenus(*tools);
    resize(1100, 640);
}

QAction* TFrmQNPatient_BAQ1::AddAction(const QString& name, const QString& caption,
                                       const std::function<void()>& slot) {
    return commands_.Add(name, caption, slot);
}

QAction* TFrmQNPatient_BAQ1::Action(const QString& name) const {
    return commands_.Find(name);
}

void TFrmQNPatient_BAQ1::BuildMenus(QToolBar& tools) {
    // Every command is registered by name, so ShowState, the double-click and the privilege check
    // can find it through Action.
    QAction* add = AddAction(QStringLiteral("Action_Append"), QStringLiteral("新增"), [this] { AddUnit(); });
    QAction* edit =
        AddAction(QStringLiteral("Action_Modify"), QStringLiteral("编辑"), [this] { EditUnit(); });
    QAction* remove =
        AddAction(QStringLiteral("Action_Delete"), QStringLiteral("删除"), [this] { DeleteUnit(); });
    QAction* find = AddAction(QStringLiteral("Action_Find"), QStringLiteral("查找"), [this] { Find(); });
    QAction* refresh =
        AddAction(QStringLiteral("Action_Refresh"), QStringLiteral("刷新 "), [this] { Refresh(); });
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Adding the action to the window as well keeps F5 working while focus is in the tree or the
    // grid. Ctrl+Y on close works the same way.
    addAction(refresh);
    QAction* sibling = AddAction(QStringLiteral("Action_ClassAppend"), QStringLiteral("新增同级分类"),
                                 [this] { AddClass(false); });
    QAction* child = AddAction(QStringLiteral("Action_ClassChild"), QStringLiteral("新增子分类"),
                               [this] { AddClass(true); });
    QAction* classEdit =
        AddAction(QStringLiteral("Action_ClassModify"), QStringLiteral("编辑分类"), [this] { EditClass(); });
    QAction* classDelete = AddAction(QStringLiteral("Action_ClassDelete"), QStringLiteral("删除分类"),
                                     [this] { DeleteClass(); });
    QAction* close =
        AddAction(QStringLiteral("Action_Close"), QStringLiteral("关闭"), [this] { this->close(); });
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    addAction(close);

    auto* basic = new QMenu(QStringLiteral("基本操作"), this);
    basic->addActions({add, edit, remove, refresh});
    auto* classes = new QMenu(QStringLiteral("分类"), this);
    classes->addActions({sibling, child, classEdit, classDelete, find});
    auto* report = new QMenu(QStringLiteral("报表"), this);
    report->addActions({new QAction(QStringLiteral("预览报表"), report),
                        new QAction(QStringLiteral("打印报表"), report),
                        new QAction(QStringLiteral("设计报表"), report)});
    // The report items have no slots and are disabled. The help items below are treated the same
    // way.
    for (QAction* idle : report->actions())
        idle->setEnabled(false);
    auto* help = new QMenu(QStringLiteral("帮助"), this);
    help->addActions({new QAction(QStringLiteral("帮助"), help), new QAction(QStringLiteral("关于"), help)});
    for (QAction* idle : help->actions())
        idle->setEnabled(false);
    auto* menu = new QMenu(QStringLiteral("菜单 "), this);
    menu->addMenu(basic);
    menu->addMenu(new QMenu(QStringLiteral("辅助操作"), this));
    menu->addMenu(classes);
    menu->addMenu(report);
    menu->addMenu(help);
    menu->addSeparator();
    menu->addAction(close);
    tools.addAction(menu->menuAction());
    tools.addAction(classes->menuAction());
    tools.addActions({add, edit, remove, find, refresh, close});

    // The grid's context menu offers the unit commands, and the tree's offers the class commands
    // plus find.
    grid_->View()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->View()->addActions(basic->actions());
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    tree_->addActions(classes->actions());
}

void TFrmQNPatient_BAQ1::BuildLists(QSplitter& split) {
    tree_ = new QTreeWidget(&split);
    tree_->setHeaderLabel(QStringLiteral("合约单位分类"));
    tree_->setMinimumWidth(200);
    grid_ = new TQnDataGrid(data_.Units(), &split);
    split.setStretchFactor(1, 1);
    split.setSizes({220, 880});
    QList<TQnGridColumn> columns;
    for (const auto& c : kColumns)
        columns.append({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    grid_->SetColumns(columns);
    grid_->SetFooterVisible(true);
    grid_->AddFooter({QStringLiteral("BAQ03"), TFooterKind::Count, QStringLiteral("共有:0条")});
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Rebuilding the tree changes its current item. showingTree_ ignores those changes, so
        // units are loaded only when the user picks a class. Each item's data holds its class
        // identifier.
        if (item && !showingTree_)
            ChooseClass(item->data(0, Qt::UserRole).toInt());
    });
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] {
        // The double-click goes through the edit action. A disabled action does not trigger, so it
        // follows the rights and ShowState.
        if (QAction* edit = Action(QStringLiteral("Action_Modify")))
            edit->trigger();
    });
    // Each move in the unit list updates which commands are enabled.
    connect(&data_.Units(), &TMemTable::CurrentRowChanged, this, [this] { ShowState(); });
}

void TFrmQNPatient_BAQ1::AfterConstruction() {
    TCForm::AfterConstruction();
    // The function's right is checked where every function is opened; the commands follow the
    // clerk's action rights.
    Privileges().ApplyRights(commands_.Actions());
}

void TFrmQNPatient_BAQ1::FirstShow() {
    TCForm::FirstShow();
    try {
        // The first load happens on the first show. A failure is shown as a message instead of
        // being thrown out of the window.
        Refresh();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void TFrmQNPatient_BAQ1::Refresh() {
    // LoadClasses keeps the current class if it still exists, so the rebuilt tree can select it
    // again.
    data_.LoadClasses();
    ShowTree();
}

void TFrmQNPatient_BAQ1::ShowTree() {
    // The flag is set before clear(), because clearing and setCurrentItem both emit
    // currentItemChanged.
    showingTree_ = true;
    tree_->clear();
    TMemTable& classes = data_.Classes();
    QHash<int, QTreeWidgetItem*> items;
    // The first pass creates every item and maps it by identifier. The second pass attaches each
    // one. So a class 7 listed before its parent 9 still ends up under 9.
    QList<std::pair<int, QTreeWidgetItem*>> waiting; // classes listed before their parent
    for (int row = 0; row < classes.RowCount(); ++row) {
        const int id = classes.RowValue(row, classes.FieldIndex(QStringLiteral("BEC01"))).toInt();
        const int parent = classes.RowValue(row, classes.FieldIndex(QStringLiteral("BEC01A"))).toInt();
        auto* item = new QTreeWidgetItem;
        item->setText(0, classes.RowValue(row, classes.FieldIndex(QStringLiteral("BEC03"))).toString());
        item->setData(0, Qt::UserRole, id);
        items.insert(id, item);
        waiting.append({parent, item});
    }
    for (const auto& [parent, item] : waiting) {
        if (QTreeWidgetItem* above = items.value(parent))
            above->addChild(item);
        else
            tree_->addTopLevelItem(item);
    }
    tree_->expandAll();
    // The current class is selected only if it is in the tree. The flag is still set, so this does
    // not reload its units.
    if (QTreeWidgetItem* current = items.value(data_.CurrentClass()))
        tree_->setCurrentItem(current);
    showingTree_ = false;
    ShowState();
}

void TFrmQNPatient_BAQ1::ChooseClass(int classId) {
    try {
        // EndUpdate runs on both paths, so the grid is never left frozen after a failed load.
        grid_->BeginUpdate();
        data_.ChooseClass(classId);
        grid_->EndUpdate();
    } catch (const std::exception& e) {
        grid_->EndUpdate();
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    ShowState();
}

void TFrmQNPatient_BAQ1::ShowState() {
    const bool classes = data_.HasClasses();
    const bool units = data_.HasUnits();
    // Adding a unit needs a class, editing or deleting a unit needs a unit, and the class edit and
    // delete need a class. The other commands are not touched here.
    const std::pair<const char*, bool> states[] = {
        {"Action_Append", classes},      {"Action_Modify", units},        {"Action_Delete", units},
        {"Action_ClassModify", classes}, {"Action_ClassDelete", classes},
    };
    for (const auto& [name, enabled] : states)
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setEnabled(enabled);
}

void TFrmQNPatient_BAQ1::AddUnit() {
    // The state is refreshed after the dialog whatever its result, since the unit list may have
    // changed.
    TFrmQNPatient_BAQ1_Edit::Execute(data_.NewUnit(), data_, this);
    ShowState();
}

void TFrmQNPatient_BAQ1::EditUnit() {
    if (!data_.HasUnits())
        return;
    TFrmQNPatient_BAQ1_Edit::Execute(data_.EditUnit(), data_, this);
    ShowState();
}

void TFrmQNPatient_BAQ1::DeleteUnit() {
    if (!data_.HasUnits())
        return;
    const QString name = data_.CurrentText(data_.Units(), QStringLiteral("BAQ03"));
    // The confirmation names the current unit. Any answer but Yes leaves everything as it was.
    if (ShowMsg(QStringLiteral("你确定删除合约单位[") + name + QStringLiteral("]吗？"), kCaption,
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        data_.DeleteUnit();
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("删除失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    // This runs after a failure too; the list is unchanged in that case.
    ShowState();
}

void TFrmQNPatient_BAQ1::AddClass(bool child) {
    // The dialog's start comes from the current class: its parent for a sibling, or the class
    // itself for a child.
    const TUnitDialogStart start = child ? data_.NewChildClass() : data_.NewSiblingClass();
    // The tree is rebuilt only after OK, when TakeClass has changed the class list.
    if (TFrmQNPatient_BCE1_Edit::Execute(start, data_, this) == qn::mrOk)
        ShowTree();
}

void TFrmQNPatient_BAQ1::EditClass() {
    if (!data_.HasClasses())
        return;
    if (TFrmQNPatient_BCE1_Edit::Execute(data_.EditClass(), data_, this) == qn::mrOk)
        ShowTree();
}

void TFrmQNPatient_BAQ1::DeleteClass() {
    if (!data_.HasClasses())
        return;
    const QString name = data_.CurrentText(data_.Classes(), QStringLiteral("BEC03"));
    if (ShowMsg(QStringLiteral("你确定删除合约单位分类[") + name + QStringLiteral("]吗?"), kCaption,
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        data_.DeleteClass();
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("删除失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        // On failure the class list is unchanged, so the tree is not rebuilt.
        return;
    }
    ShowTree();
}

void TFrmQNPatient_BAQ1::Find() {
    // The search runs over the unit grid, with the window title as its caption.
    ShowFind(grid_->View(), windowTitle());
}
