/*
 * Lists the issued cards in a data grid over the rows of a TCardList and lets the clerk act on the
 * current row through a toolbar. The four card commands are registered through a TCommandSet, so
 * the same actions sit on the toolbar, the window and the grid view, and the set's rights are
 * applied to them after construction. currentPatient_ follows the list's current row through a
 * row-change signal and after each refresh, and each dialog command reads it. Every command opens
 * the card dialog with a callback that refreshes the list. The grid asks for further pages when
 * its end is reached, and the first show loads the list.
 */
#include "package/features/cards/windows/cardlistwindow.h"

#include "host/api/messageflags.h"
#include "package/features/cards/windows/cardeditdialog.h"
#include "package/ui/commandset.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayoutmenu.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Caption of the message boxes that report load errors from the first show and from paging.
const QString kCaption = QStringLiteral("提示");
}

// commands_ gets the window as its parent before any command is added to it.
Tfrm_QNpatient_Card::Tfrm_QNpatient_Card(QWidget* parent) : TCForm(parent), commands_(this) {
    setWindowTitle(QStringLiteral("就诊发卡管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(tools);
    tools->addAction(AddAction(QStringLiteral("Action_Add"), QStringLiteral("发卡"),
                               QKeySequence(Qt::CTRL | Qt::Key_N), &Tfrm_QNpatient_Card::Issue));
    tools->addAction(AddAction(QStringLiteral("Action_Back"), QStringLiteral("退卡"),
                               QKeySequence(Qt::CTRL | Qt::Key_E), &Tfrm_QNpatient_Card::TakeBack));
    tools->addAction(AddAction(QStringLiteral("Action_Browse"), QStringLiteral("查阅"),
                               QKeySequence(Qt::CTRL | Qt::Key_Delete), &Tfrm_QNpatient_Card::Browse));
    tools->addAction(AddAction(QStringLiteral("Action_Refresh"), QStringLiteral("刷新 "),
                               QKeySequence(Qt::Key_F5), &Tfrm_QNpatient_Card::Refresh));
    // Close is added straight to the toolbar rather than through commands_, so it is not among the
    // actions given to ApplyRights or to the grid view.
    QAction* close = tools->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("Action_Close"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // Added to the window as well, so Ctrl+Y works wherever the focus is inside the window.
    addAction(close);

    // The grid shows the rows that list_ owns, so list_.Refresh and LoadMore update it without
    // another SetColumns.
    grid_ = new TQnDataGrid(list_.Rows(), this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    // Widths that show a bill number, a time and a card number whole.
    const std::tuple<const char*, const char*, int> columns[] = {
        {"VAI04", "单据号", 130},   {"VBR05", "发卡时间", 140}, {"VAA65", "卡号", 95},
        {"CardStatus", "类型", 40}, {"VAA05", "姓名", 60},      {"ABW02", "性别", 40},
        {"VAA12", "年龄", 140},     {"VAJ36", "金额", 55},      {"BCE03D", "发卡人", 60}};
    QList<TQnGridColumn> shown;
    // Field names are plain ASCII and are read as Latin-1; the captions are Chinese literals and
    // are read as UTF-8.
    for (const auto& [field, caption, width] : columns) {
        TQnGridColumn column;
        column.FieldName = QString::fromLatin1(field);
        column.Caption = QString::fromUtf8(caption);
        column.Width = width;
        shown.append(column);
    }
    grid_->SetColumns(shown);
    layout->addWidget(grid_, 1);
    // The grid view carries the same command actions, shortcuts included.
    grid_->View()->addActions(commands_.Actions());
    AddGridLayoutMenu(*grid_, QStringLiteral("设置表格"));
    // A double click does what the browse command does, including doing nothing when there is no
    // current patient.
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] { Browse(); });
    connect(&list_.Rows(), &TMemTable::CurrentRowChanged, this,
            [this] { currentPatient_ = list_.CurrentPatient(); });
    // LoadMore errors are shown here so they do not propagate out of a Qt slot into the event
    // loop.
    connect(grid_, &TQnDataGrid::EndReached, this, [this] {
        try {
            list_.LoadMore();
        } catch (const std::exception& e) {
            ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        }
    });
    resize(900, 560);
}

Tfrm_QNpatient_Card::~Tfrm_QNpatient_Card() = default;

QAction* Tfrm_QNpatient_Card::AddAction(const QString& name, const QString& caption, const QKeySequence& keys,
                                        void (Tfrm_QNpatient_Card::*slot)()) {
    // The lambda captures the member pointer and calls it on this window, so each command runs the
    // slot passed to AddAction.
    QAction* action = commands_.Add(name, caption, [this, slot] { (this->*slot)(); });
    action->setShortcut(keys);
    // The action is added to the window as well, so its shortcut works while the focus is in the
    // window.
    addAction(action);
    return action;
}

QAction* Tfrm_QNpatient_Card::Action(const QString& name) const {
    return commands_.Find(name);
}

void Tfrm_QNpatient_Card::AfterConstruction() {
    TCForm::AfterConstruction();
    // Rights are applied only after the base class has finished, and only to the actions held in
    // commands_.
    Privileges().ApplyRights(commands_.Actions());
}

void Tfrm_QNpatient_Card::FirstShow() {
    TCForm::FirstShow();
    try {
        // A failure of the first load leaves the window open and shows the reason.
        Refresh();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void Tfrm_QNpatient_Card::Refresh() {
    list_.Refresh();
    // A refresh may change or clear the current row, so the patient is read again here rather than
    // waiting for the row-change signal.
    currentPatient_ = list_.CurrentPatient();
}

void Tfrm_QNpatient_Card::Issue() {
    // Issuing needs no current row, so every id is passed as 0.
    Tfrm_QNPatient_Card_Edit::ShowCard(
        TCardMode::Issue, [this] { Refresh(); }, 0, 0, 0, this);
}

void Tfrm_QNpatient_Card::TakeBack() {
    // A value of 0 or less means no row is current, for example when the list is empty, and the
    // command is ignored.
    if (currentPatient_ <= 0)
        return;
    Tfrm_QNPatient_Card_Edit::ShowCard(
        TCardMode::Return, [this] { Refresh(); }, 0, 0, currentPatient_, this);
}

void Tfrm_QNpatient_Card::Browse() {
    if (currentPatient_ <= 0)
        return;
    Tfrm_QNPatient_Card_Edit::ShowCard(
        TCardMode::View, [this] { Refresh(); }, 0, 0, currentPatient_, this);
}
