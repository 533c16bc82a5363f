/*
 * Main admission work window: a toolbar and menus of named commands, a ward tree, three tab pages
 * (registrations, bookings, waiting) over two stacked views, and a status line. All data lives in
 * list_; each command calls into it through Done, which turns an exception into a message box, and
 * then usually calls RowChanged to re-enable commands by the current row's state, reload its
 * credit changes and update the count. Reload picks the query by page. ward_ is set by clicking
 * the tree or, for clerks limited to their own department, to that department.
 */
#include "package/features/admission/windows/worklistwindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/db/coredm.h"
#include "package/features/admission/registrationnotices.h"
#include "package/features/admission/registrationsettingsfile.h"
#include "package/features/admission/windows/admissionsettingsdialog.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/features/admission/windows/worklistfilterdialog.h"
#include "package/features/credit/windows/creditlimitdialog.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/patient/patientregister.h"
#include "package/features/printing/printpackage.h"
#include "package/features/registers/depositregister.h"
#include "package/ui/commandset.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayoutmenu.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"
#include "package/ui/wardtree.h"

#include "host/api/iqnidcard.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// Field names are plain ASCII and are read as Latin-1; the captions are Chinese literals and are
// read as UTF-8.
QList<TQnGridColumn> Columns(std::initializer_list<std::pair<const char*, const char*>> shown) {
    QList<TQnGridColumn> columns;
    for (const auto& [field, caption] : shown)
        columns.append({QString::fromLatin1(field), QString::fromUtf8(caption)});
    return columns;
}

} // namespace

TFrmQNPatient_VAA2::TFrmQNPatient_VAA2(QWidget* parent) : TCForm(parent), commands_(this) {
    setWindowTitle(QStringLiteral("病人入院管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    layout->addWidget(tools);
    // BuildCommands has to run before the grid is made, because the edit menu it returns is added
    // to the grid's context menu.
    QMenu* edit = BuildCommands(tools);

    pages_ = new QTabBar(this);
    // Reload, ChoosePage, RowChanged and QuickSearch compare the tab index with these constants,
    // so each tab's index must equal its constant.
    for (int page :
         {TAdmissionWorkList::Registrations, TAdmissionWorkList::Bookings, TAdmissionWorkList::Waiting})
        pages_->addTab(TAdmissionWorkList::PageCaption(page));
    layout->addWidget(pages_);
    auto* split = new QSplitter(this);
    wards_ = new QTreeWidget(split);
    wards_->setHeaderLabel(QStringLiteral("病区列表"));
    wards_->setMinimumWidth(120);
    // Stack page 0 holds the stays list and credit changes; page 1 holds the waiting list.
    // ChoosePage maps the Waiting tab to 1 and every other tab to 0.
    stack_ = new QStackedWidget(split);
    auto* stays = new QWidget(stack_);
    auto* staysLayout = new QVBoxLayout(stays);
    staysLayout->setContentsMargins(0, 0, 0, 0);
    quick_ = new QLineEdit(stays);
    quick_->setPlaceholderText(QStringLiteral("请输入住院号、姓名、拼音码以及五笔码"));
    staysLayout->addWidget(quick_);
    auto* vertical = new QSplitter(Qt::Vertical, stays);
    grid_ = new TQnDataGrid(list_.List(), vertical);
    grid_->SetColumns(
        Columns({{"VAE04Text", "登记类型"}, {"VAA01", "病人ID"},     {"Status", "病人状态"},
                 {"VAA02", "会员卡"},       {"VAA04", "住院号"},     {"BCQ04B", "床号"},
                 {"VAA05", "姓名"},         {"ABW02", "性别"},       {"VAE46", "年龄"},
                 {"AAU02", "年龄单位"},     {"BDP02", "病人类别"},   {"ABC02", "费别"},
                 {"VBM04", "押金总额"},     {"VBM05", "费用总额"},   {"YjRemain", "押金余额"},
                 {"IAK05", "医保号"},       {"VAA53", "担保人"},     {"BEP05", "报警值"},
                 {"BEP06", "信用额度"},     {"VAE67", "监护人"},     {"VCTA1", "监护人证件号码"},
                 {"VAE86", "介绍人"},       {"VAE11", "入院时间"},   {"VAE88", "有效日期"},
                 {"BCK03", "入院科室"},     {"InDept", "住院科室"},  {"BBY05", "护理等级"},
                 {"VAE19", "次数"},         {"VAE63", "电话"},       {"VAE64", "移动电话"},
                 {"VAE68", "联系人"},       {"VAE71", "联系人电话"}, {"ABK02", "住院目的"},
                 {"VAA12", "出生日期"},     {"VAE91", "身高"},       {"VAE89", "体重"},
                 {"VAE90", "入院时体重"},   {"VAA20", "出生地址"},   {"ACC02", "国籍"},
                 {"VAA25", "籍贯"},         {"ABQ02", "民族"},       {"VAA38", "学历"},
                 {"AAT02", "职业"},         {"ACM02", "身份"},       {"VAE62", "常住地址"},
                 {"VAA15", "身份证号"},     {"VAA16", "其他证件"},   {"BAQ03", "工作单位"},
                 {"BCE03E", "登记人"},      {"VAA82", "健康卡号"},   {"VAE92", "转院医疗机构"},
                 {"VAE83", "备注"}}));
    grid_->SetFooterVisible(true);
    grid_->AddFooter({QStringLiteral("VAA01"), TFooterKind::Count, QStringLiteral("共有病人:")});
    // A stay in its ward is drawn blue, a discharged one red: the state shows without a number.
    grid_->RowColors().Add({[](const TMemTable& t, int row) {
                                // The column is looked up for each row, so a table without VAE44
                                // (state -1) is left uncolored instead of being read at a bad
                                // index.
                                const int state = t.FieldIndex(QStringLiteral("VAE44"));
                                return state >= 0 &&
                                       TAdmissionWorkList::StatusLook(t.RowValue(row, state).toInt()) ==
                                           TAdmissionWorkList::TStatusLook::InWard;
                            },
                            {QColor(), Qt::blue}});
    grid_->RowColors().Add({[](const TMemTable& t, int row) {
                                const int state = t.FieldIndex(QStringLiteral("VAE44"));
                                return state >= 0 &&
                                       TAdmissionWorkList::StatusLook(t.RowValue(row, state).toInt()) ==
                                           TAdmissionWorkList::TStatusLook::Discharged;
                            },
                            {QColor(), Qt::red}});
    // The grid's context menu repeats "编辑".
    grid_->View()->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects as the menu's, so RowChanged enabling or disabling them
    // affects both places.
    grid_->View()->addActions(edit->actions());
    AddGridLayoutMenu(*grid_, QStringLiteral("设置表格"));
    // Shows list_.CreditChanges(), which RowChanged reloads for the current visit.
    credit_ = new TQnDataGrid(list_.CreditChanges(), vertical);
    credit_->SetColumns(Columns({{"BEP06A", "原信用额度"},
                                 {"BEP06B", "信用额度"},
                                 {"BEP05A", "原报警额度"},
                                 {"BEP05B", "报警额度"},
                                 {"BCE03", "变更者"},
                                 {"VBW08", "变更时间"},
                                 {"VBW10", "担保人"},
                                 {"VBW15", "担保额度"},
                                 {"VBW14", "备注"}}));
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 1);
    staysLayout->addWidget(vertical, 1);
    stack_->addWidget(stays);

    auto* waiting = new QWidget(stack_);
    auto* waitingLayout = new QVBoxLayout(waiting);
    waitingLayout->setContentsMargins(0, 0, 0, 0);
    auto* search = new QLineEdit(waiting);
    search->setPlaceholderText(QStringLiteral("输入病人拼音、五笔码、门诊号"));
    waitingLayout->addWidget(search);
    waiting_ = new TQnDataGrid(list_.WaitingList(), waiting);
    waiting_->SetColumns(
        Columns({{"VAA05", "姓名"}, {"VAA10", "年龄"}, {"BCK03", "入院科室"}, {"VAA12", "出生日期"}}));
    waitingLayout->addWidget(waiting_, 1);
    stack_->addWidget(waiting);
    split->setStretchFactor(1, 1);
    // The ward tree takes its saved width, or 180 when none is stored; the stretch factor on the
    // list side absorbs the rest.
    split->setSizes(
        {TRegistrationSettingsFile::WardTreeWidth(TRegistrationSettingsFile::DefaultPath(), 180), 1000});
    layout->addWidget(split, 1);
    status_ = new QLabel(this);
    layout->addWidget(status_);

    connect(pages_, &QTabBar::currentChanged, this, [this](int page) { ChoosePage(page); });
    connect(wards_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ChooseWard(item->data(0, Qt::UserRole).toInt()); });
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] { Modify(); });
    connect(waiting_->View(), &QTableView::doubleClicked, this, [this] { RegisterWaiting(); });
    connect(quick_, &QLineEdit::returnPressed, this, [this] { QuickSearch(quick_->text()); });
    connect(search, &QLineEdit::returnPressed, this, [this, search] { SearchWaiting(search->text()); });
    // Any move of the current row re-evaluates the commands and reloads credit changes.
    connect(&list_.List(), &TMemTable::CurrentRowChanged, this, [this] { RowChanged(); });
    // Reaching the grid's end fetches the next batch only while list_ reports more rows.
    connect(grid_, &TQnDataGrid::EndReached, this, [this] {
        if (list_.HasMore())
            LoadMore();
    });
    resize(1180, 680);
}

QMenu* TFrmQNPatient_VAA2::BuildCommands(QToolBar* tools) {
    // Each action is registered in commands_ under its name, and those names are what Action() and
    // the privilege check look up. NewRegistration takes a visit kind of 0, 1 or 2 plus a booking
    // flag.
    QAction* admit = AddAction(QStringLiteral("Action_InHos"), QStringLiteral("入院登记"),
                               [this] { NewRegistration(0, false); });
    QAction* outObs = AddAction(QStringLiteral("Action_MzLg"), QStringLiteral("门诊留观"),
                                [this] { NewRegistration(1, false); });
    QAction* inObs = AddAction(QStringLiteral("Action_ZyLg"), QStringLiteral("住院留观"),
                               [this] { NewRegistration(2, false); });
    QAction* book = AddAction(QStringLiteral("Action_Book"), QStringLiteral("预约"),
                              [this] { NewRegistration(0, true); });
    QAction* modify =
        AddAction(QStringLiteral("Action_Modify"), QStringLiteral("修改"), [this] { Modify(); });
    QAction* show = AddAction(QStringLiteral("Action_Show"), QStringLiteral("查阅"), [this] { Show(); });
    QAction* cancel =
        AddAction(QStringLiteral("Action_Cancel"), QStringLiteral("取消入院"), [this] { CancelAdmission(); });
    QAction* accept1 =
        AddAction(QStringLiteral("Action_Accept1"), QStringLiteral("接受为住院病人"), [this] { Accept(1); });
    QAction* accept2 =
        AddAction(QStringLiteral("Action_Accept2"), QStringLiteral("接受为门诊留观"), [this] { Accept(2); });
    QAction* accept3 =
        AddAction(QStringLiteral("Action_Accept3"), QStringLiteral("接受为住院留观"), [this] { Accept(3); });
    // Convert treats 4 and 5, the two 转住院 commands, as conversions to inpatient that need
    // confirmation.
    QAction* zylg = AddAction(QStringLiteral("Action_ZylgToZy"), QStringLiteral("住院留管转住院"),
                              [this] { Convert(4); });
    QAction* mzlg = AddAction(QStringLiteral("Action_MzlgToZy"), QStringLiteral("门诊留观转住院"),
                              [this] { Convert(5); });
    QAction* toMz =
        AddAction(QStringLiteral("Action_ToMzlg"), QStringLiteral("撤为门诊留观"), [this] { Convert(6); });
    QAction* toZy =
        AddAction(QStringLiteral("Action_ToZylg"), QStringLiteral("撤为住院留观"), [this] { Convert(7); });
    QAction* leave = AddAction(QStringLiteral("Action_Leave"), QStringLiteral("离院"), [this] { Leave(6); });
    QAction* back =
        AddAction(QStringLiteral("Action_CancelLeave"), QStringLiteral("取消离院"), [this] { Leave(4); });
    QAction* overdue =
        AddAction(QStringLiteral("Action_OverDue"), QStringLiteral("标记欠费"), [this] { MarkOverdue(); });
    QAction* black =
        AddAction(QStringLiteral("Act_BlackList"), QStringLiteral("黑名单"), [this] { BlackList(0); });
    QAction* unblack = AddAction(QStringLiteral("Act_BlackList_Cancel"), QStringLiteral("取消黑名单"),
                                 [this] { BlackList(1); });
    QAction* deposit =
        AddAction(QStringLiteral("Action_Deposit"), QStringLiteral("预交款"), [this] { Deposit(); });
    QAction* credit =
        AddAction(QStringLiteral("Action_Bjz"), QStringLiteral("报警值"), [this] { CreditLimit(); });
    QAction* number =
        AddAction(QStringLiteral("Action_InitNo"), QStringLiteral("初始化住院号"), [this] { InitNumber(); });
    QAction* filter =
        AddAction(QStringLiteral("Action_Filter"), QStringLiteral("过滤"), [this] { Filter(); });
    QAction* settings = AddAction(QStringLiteral("Action_Param"), QStringLiteral("参数设置"),
                                  [this] { ShowAdmissionSettings(this); });
    QAction* member = AddAction(QStringLiteral("Action_MemberCard"), QStringLiteral("会员卡"),
                                [this] { ReadMemberCard(); });
    QAction* cloud = AddAction(QStringLiteral("Action_HealthCloud"), QStringLiteral("智慧云健康上传"),
                               [this] { UploadToCloud(); });
    QAction* place = AddAction(QStringLiteral("Action_SavePosition"), QStringLiteral("保存当前位置"), [this] {
        TRegistrationSettingsFile::WriteWardTreeWidth(TRegistrationSettingsFile::DefaultPath(),
                                                      wards_->width());
    });
    QAction* refresh =
        AddAction(QStringLiteral("Action_Refresh"), QStringLiteral("刷新 "), [this] { Reload(); });
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(refresh);

    auto* newMenu = new QMenu(QStringLiteral("入院登记"), this);
    newMenu->addActions({admit, outObs, inObs});
    auto* acceptMenu = new QMenu(QStringLiteral("接受"), this);
    acceptMenu->addActions({accept1, accept2, accept3});
    auto* edit = new QMenu(QStringLiteral("编辑"), this);
    edit->addActions({modify, show, cancel, book});
    edit->addMenu(acceptMenu);
    edit->addActions({zylg, mzlg, toMz, toZy, leave, back, overdue, black, unblack, deposit, credit, number});
    auto* aids = new QMenu(QStringLiteral("辅助操作"), this);
    aids->addActions({filter, settings, cloud, place});
    auto* swipe = new QMenu(QStringLiteral("刷卡"), this);
    swipe->addAction(member);
    auto* print = new QMenu(QStringLiteral("打印"), this);
    // Each report gets preview, print and design entries, which map to modes 1, 0 and 2 in Print,
    // plus a submenu for choosing its format.
    for (const auto& [caption, code, list] : {std::tuple{"入院首页", "HIS.S.0000099", "报表格式"},
                                              std::tuple{"预交款", "HIS.S.000003", "预交款格式"},
                                              std::tuple{"打印清单", "HIS.S.000007", "报表格式"}}) {
        QMenu* menu = print->addMenu(QString::fromUtf8(caption));
        const QString report = QString::fromLatin1(code);
        menu->addAction(QStringLiteral("预览报表"), this, [this, report] { Print(report, 1); });
        menu->addAction(QStringLiteral("打印报表"), this, [this, report] { Print(report, 0); });
        menu->addAction(QStringLiteral("设计报表"), this, [this, report] { Print(report, 2); });
        // The report's formats to choose from, its default chosen.
        QMenu* formats = menu->addMenu(QString::fromUtf8(list));
        // The format list is rebuilt each time the submenu opens, so it always reflects the
        // current choice in formats_.
        connect(formats, &QMenu::aboutToShow, this,
                [this, formats, report] { FillFormats(*formats, report); });
    }
    QAction* newButton = newMenu->menuAction();
    // Clicking the 入院登记 button itself runs an admission registration; its menu offers the three
    // kinds.
    connect(newButton, &QAction::triggered, admit, &QAction::trigger);
    tools->addAction(newButton);
    tools->addAction(book);
    tools->addAction(modify);
    tools->addAction(cancel);
    tools->addAction(acceptMenu->menuAction());
    tools->addAction(edit->menuAction());
    tools->addAction(deposit);
    tools->addAction(filter);
    tools->addAction(print->menuAction());
    tools->addAction(swipe->menuAction());
    tools->addAction(aids->menuAction());
    tools->addAction(refresh);
    QAction* close = tools->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    return edit;
}

QAction* TFrmQNPatient_VAA2::AddAction(const QString& name, const QString& caption,
                                       const std::function<void()>& slot) {
    return commands_.Add(name, caption, slot);
}

QAction* TFrmQNPatient_VAA2::Action(const QString& name) const {
    return commands_.Find(name);
}

void TFrmQNPatient_VAA2::AfterConstruction() {
    // Rights are applied only after BuildCommands has registered every action. The two blacklist
    // commands then have their visibility set by their own rights.
    TCForm::AfterConstruction();
    // The function's right is checked where every function is opened (the package's registry).
    Privileges().ApplyRights(commands_.Actions());
    for (const char* right : {"Act_BlackList", "Act_BlackList_Cancel"})
        if (QAction* a = Action(QString::fromLatin1(right)))
            a->setVisible(Privileges().HasRight(QString::fromLatin1(right), true));
    // A clerk kept to his own department sees its stays only.
    if (Privileges().HasRight(QStringLiteral("Act_OnlyWardInhos"), true)) {
        // FirstShow skips loading a hidden tree, so ward_ stays the clerk's department for every
        // reload.
        wards_->hide();
        ward_ = QNUserInfo::DeptId();
    }
}

void TFrmQNPatient_VAA2::FirstShow() {
    TCForm::FirstShow();
    try {
        // The tree is loaded before the first page so that ward_ and the tree agree; any failure
        // is reported once here.
        if (!wards_->isHidden())
            LoadWardTree();
        ChoosePage(TAdmissionWorkList::Registrations);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void TFrmQNPatient_VAA2::LoadWardTree() {
    list_.LoadWards();
    FillWardTree(*wards_, list_.Wards());
}

// Returns whether the action finished. On an exception the message is the failure text followed by
// the exception's text.
bool TFrmQNPatient_VAA2::Done(const std::function<void()>& action, const QString& failure) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ShowMsg(failure + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return false;
    }
}

// setCurrentIndex emits currentChanged, whose handler calls ChoosePage again with the page now
// current, and that second pass reloads. When the page is already current (for example
// Registrations on first show), no signal fires, so it reloads directly.
void TFrmQNPatient_VAA2::ChoosePage(int page) {
    if (pages_->currentIndex() != page) {
        pages_->setCurrentIndex(page); // comes back here
        return;
    }
    stack_->setCurrentIndex(page == TAdmissionWorkList::Waiting ? 1 : 0);
    Reload();
}

void TFrmQNPatient_VAA2::ChooseWard(int ward) {
    ward_ = ward;
    list_.ClearFilter();
    Reload();
}

void TFrmQNPatient_VAA2::Reload() {
    const int page = pages_->currentIndex();
    // Done swallows exceptions, so the wait message is hidden on every path.
    if (page == TAdmissionWorkList::Waiting) {
        QnApplication().ShowWaitMessage(QStringLiteral("系统正在检索待入院病人，请稍候......"));
        Done([&] { list_.LoadWaiting(); });
        QnApplication().HideWaitMessage();
        RowChanged();
        status_->setText(QStringLiteral("当前共有病人：%1位").arg(list_.WaitingList().RowCount()));
        return;
    }
    QnApplication().ShowWaitMessage(QStringLiteral("系统正在检索数据，请稍候......"));
    grid_->BeginUpdate();
    // The stays query uses the chosen ward and is limited to bookings only on the Bookings page;
    // BeginUpdate and EndUpdate bracket it so the grid redraws once.
    Done([&] { list_.LoadList(ward_, page == TAdmissionWorkList::Bookings); });
    grid_->EndUpdate();
    QnApplication().HideWaitMessage();
    // A quick-search text still in the box is applied again to the freshly loaded rows.
    if (!quick_->text().trimmed().isEmpty())
        QuickSearch(quick_->text());
    RowChanged();
}

void TFrmQNPatient_VAA2::LoadMore() {
    // The current visit is remembered and located again by VAE01 after the next batch is appended;
    // at is 0 or less when no row is current, and then nothing is located.
    const qint64 at = list_.CurrentVisit();
    Done([&] { list_.LoadMore(); });
    if (at > 0)
        list_.List().Locate(QStringLiteral("VAE01"), at);
    RowChanged();
}

void TFrmQNPatient_VAA2::RowChanged() {
    // The stays' commands act on the stays' pages only.
    const TAdmissionWorkList::TRowState state = pages_->currentIndex() == TAdmissionWorkList::Waiting
                                                    ? TAdmissionWorkList::TRowState()
                                                    : list_.RowState();
    // Both 撤为 commands share BackToObservation and all three 接受 commands share Accept; names
    // without an action are skipped.
    for (const auto& [name, on] : {std::pair{"Action_Modify", state.Modify},
                                   {"Action_Show", state.Show},
                                   {"Action_Cancel", state.Cancel},
                                   {"Action_MzlgToZy", state.OutpatientObservationToInpatient},
                                   {"Action_ZylgToZy", state.ObservationToInpatient},
                                   {"Action_Deposit", state.Deposit},
                                   {"Action_ToMzlg", state.BackToObservation},
                                   {"Action_ToZylg", state.BackToObservation},
                                   {"Action_Accept1", state.Accept},
                                   {"Action_Accept2", state.Accept},
                                   {"Action_Accept3", state.Accept},
                                   {"Action_Leave", state.Leave},
                                   {"Action_CancelLeave", state.CancelLeave}})
        if (QAction* action = Action(QString::fromLatin1(name)))
            action->setEnabled(on);
    if (list_.CurrentVisit() > 0)
        Done([&] { list_.LoadCreditChanges(); });
    // For example, with 200 rows loaded and more on the server, the line reads
    // 当前已列出病人：200位，滚动到末尾列出更多.
    status_->setText(
        list_.HasMore()
            ? QStringLiteral("当前已列出病人：%1位，滚动到末尾列出更多").arg(list_.List().RowCount())
            : QStringLiteral("当前共有病人：%1位").arg(list_.List().RowCount()));
}

void TFrmQNPatient_VAA2::NewRegistration(int visitKind, bool booking) {
    // A refusal about inpatient-number settings stops here before the registration window opens.
    const QString refusal = TAdmissionWorkList::NumberSettingsRefusal();
    if (!refusal.isEmpty()) {
        ShowMsg(refusal, kCaption, qn::mb::IconInformation);
        return;
    }
    int visit = -1;
    QString number;
    if (!Tfrm_QNPatient_VAE1New::RegisterVisit(QStringLiteral("Append"), ward_,
                                               booking ? TRegistrationKind::Booking
                                                       : TRegistrationKind::Admission,
                                               TVisitKind(visitKind), visit, number, this))
        return;
    // A booking is shown by switching to the Bookings page, which reloads it; an admission only
    // refreshes its new visit into the current list.
    if (booking) {
        ChoosePage(TAdmissionWorkList::Bookings);
        return;
    }
    Done([&] { list_.RefreshVisit(visit, true); });
    RowChanged();
}

void TFrmQNPatient_VAA2::Modify() {
    // Double-clicking reaches here without going through the action, so the row state and the
    // action's visibility (set by rights) are checked again. A VAE44 of 0 opens the visit as kind
    // 0 and any other value as kind 1.
    if (!list_.RowState().Modify || !Action(QStringLiteral("Action_Modify"))->isVisible())
        return;
    int visit = int(list_.CurrentVisit());
    QString number;
    if (Tfrm_QNPatient_VAE1New::RegisterVisit(
            QStringLiteral("Modify"), ward_, TRegistrationKind(list_.Current("VAE44").toInt() == 0 ? 0 : 1),
            TVisitKind(list_.Current("VAE04").toInt()), visit, number, this))
        Done([&] { list_.RefreshVisit(visit, false); });
}

void TFrmQNPatient_VAA2::Show() {
    if (list_.RowState().Show)
        Tfrm_QNPatient_VAE1New::ShowVisit(int(list_.CurrentVisit()), QStringLiteral("Modify"), true, this);
}

void TFrmQNPatient_VAA2::CancelAdmission() {
    QAction* command = Action(QStringLiteral("Action_Cancel"));
    if (!list_.RowState().Cancel)
        return;
    // The command stays disabled while this runs; the scope guard re-enables it on every return
    // path.
    command->setEnabled(false);
    const auto reenable = qScopeGuard([command] { command->setEnabled(true); });
    // The visit is refreshed first so that CancelRefusal and the confirmation judge current data.
    Done([&] { list_.RefreshVisit(list_.CurrentVisit(), false); });
    const QString refusal = list_.CancelRefusal();
    if (!refusal.isEmpty()) {
        ShowMsg(refusal, kCaption, qn::mb::IconWarning);
        return;
    }
    if (ShowMsg(QStringLiteral("确定取消病人") + list_.Current("VAA05").toString() +
                    QStringLiteral("入院吗？"),
                kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    Done(
        [&] {
            QString told;
            // A false result from CancelInsurance stops without cancelling; any text it returns is
            // shown before Cancel runs.
            if (!list_.CancelInsurance(told))
                return;
            if (!told.isEmpty())
                ShowMsg(told, kCaption, qn::mb::IconInformation);
            list_.Cancel();
        },
        QStringLiteral("保存失败."));
    RowChanged();
}

void TFrmQNPatient_VAA2::Accept(int action) {
    if (!list_.RowState().Accept)
        return;
    // A message is shown either way; on success switching to Registrations reloads that page
    // through ChoosePage.
    const bool done = Done([&] { list_.ChangeStatus(action); });
    ShowMsg(done ? QStringLiteral("接受病人成功！") : QStringLiteral("发生异常, 保存失败!"), kCaption,
            done ? qn::mb::IconInformation : qn::mb::IconError);
    if (done)
        ChoosePage(TAdmissionWorkList::Registrations);
}

void TFrmQNPatient_VAA2::Convert(int action) {
    if (list_.List().IsEmpty())
        return;
    const bool toInpatient = action == 4 || action == 5;
    if (toInpatient && ShowMsg(QStringLiteral("确定将病人") + list_.Current("VAA05").toString() +
                                   QStringLiteral("转为住院病人吗？"),
                               kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    // If the status change fails, nothing is refreshed; after success the visit is refreshed so
    // the row shows its new state.
    if (!Done([&] { list_.ChangeStatus(action); }, QStringLiteral("发生异常，操作失败！")))
        return;
    Done([&] { list_.RefreshVisit(list_.CurrentVisit(), false); });
    ShowMsg(toInpatient ? QStringLiteral("操作成功.") : QStringLiteral("操作成功！"), kCaption,
            qn::mb::IconInformation);
    RowChanged();
}

void TFrmQNPatient_VAA2::Leave(int status) {
    if (list_.List().IsEmpty())
        return;
    // RowChanged runs even when SetLeave failed, so the commands match whatever the list now
    // holds.
    if (Done([&] { list_.SetLeave(status); }))
        ShowMsg(QStringLiteral("操作成功！"), kCaption, qn::mb::IconInformation);
    RowChanged();
}

void TFrmQNPatient_VAA2::MarkOverdue() {
    if (list_.List().IsEmpty())
        return;
    // The confirmation names the inpatient number; cancelling either the question or the memo
    // input stops before anything is written.
    if (ShowMsg(QStringLiteral("确定将住院号为[") + list_.Current("VAA04").toString() +
                    QStringLiteral("]的病人标记为欠费吗？"),
                kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    QString memo;
    if (!QnApplication().InputText(QStringLiteral("备注"), QStringLiteral("请输入备注信息"), memo, false))
        return;
    if (Done([&] { list_.MarkOverdue(memo); }))
        ShowMsg(QStringLiteral("操作成功."), kCaption, qn::mb::IconInformation);
}

void TFrmQNPatient_VAA2::BlackList(int type) {
    if (list_.List().IsEmpty())
        return;
    QString memo;
    if (!QnApplication().InputText(type == 0 ? QStringLiteral("黑名单标记")
                                             : QStringLiteral("取消黑名单标记"),
                                   QStringLiteral("备注："), memo, false))
        return;
    // Type 0 marks and type 1 clears the mark; it acts on the patient, not the visit, and the list
    // is not reloaded.
    if (Done([&] { TPatientRegister::BlackList(list_.CurrentPatient(), type, memo); }))
        ShowMsg(type == 0 ? QStringLiteral("标记成功！") : QStringLiteral("取消成功！"), kCaption,
                qn::mb::IconInformation);
}

void TFrmQNPatient_VAA2::Deposit() {
    if (!list_.RowState().Deposit)
        return;
    // A missing receipt supply is only reported; the prepay window still opens.
    if (TDepositRegister::LacksReceipts(QNUserInfo::EmpId()))
        ShowMsg(QStringLiteral("本地没有私有或者共享的预交款票据,请及时领取。"), kCaption,
                qn::mb::IconInformation);
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBillForVisit(int(list_.CurrentPatient()), int(list_.CurrentVisit()),
                                                      0, QStringLiteral("Transfer"), {}, this);
    // The visit is refreshed afterwards so the deposit totals in the row change.
    Done([&] { list_.RefreshVisit(list_.CurrentVisit(), false); });
}

void TFrmQNPatient_VAA2::CreditLimit() {
    if (list_.List().IsEmpty())
        return;
    Tfrm_QNPatient_ModiBjz::ShowCreditLimit(int(list_.CurrentPatient()), int(list_.CurrentVisit()), this);
    // Both reloads share one Done, so a failed refresh also skips reloading the credit changes.
    Done([&] {
        list_.RefreshVisit(list_.CurrentVisit(), false);
        list_.LoadCreditChanges();
    });
}

void TFrmQNPatient_VAA2::InitNumber() {
    QString text;
    if (!QnApplication().InputText(QStringLiteral("初始化住院号"),
                                   QStringLiteral("请输入初始值(不包括前缀部分,如从1开始，直接输入数字1)"),
                                   text, false))
        return;
    // The text is passed as typed; any check of it happens in InitInpatientNumber.
    if (Done([&] { TAdmissionWorkList::InitInpatientNumber(text); }))
        ShowMsg(QStringLiteral("设置成功！"), kCaption, qn::mb::IconInformation);
}

void TFrmQNPatient_VAA2::Filter() {
    // The dialog opens on the active filter if one is set, and otherwise on defaults from the
    // server's date and the clerk's name.
    TWorkListFilter filter = list_.Filtered() ? list_.Filter()
                                              : TWorkListFilter::Defaults(RequireCoreDM().ServerNow().date(),
                                                                          QNUserInfo::EmpName());
    if (!Tfrm_QNPatient_PatQuery::Ask(filter, this))
        return;
    list_.SetFilter(filter);
    Reload();
}

void TFrmQNPatient_VAA2::QuickSearch(const QString& text) {
    // The condition filters the rows already in memory without a new query; an empty condition
    // turns filtering off. The second argument is true only on the Registrations page.
    const QString condition =
        TAdmissionWorkList::QuickFilter(text, pages_->currentIndex() == TAdmissionWorkList::Registrations);
    list_.List().SetFilter(condition);
    list_.List().SetFiltered(!condition.isEmpty());
    RowChanged();
}

void TFrmQNPatient_VAA2::SearchWaiting(const QString& text) {
    // Blank text is ignored, so Enter in an empty box keeps the current waiting list.
    if (text.trimmed().isEmpty())
        return;
    QnApplication().ShowWaitMessage(QStringLiteral("系统正在检索待入院病人信息，请稍候......"));
    Done([&] { list_.SearchWaiting(text); });
    QnApplication().HideWaitMessage();
}

void TFrmQNPatient_VAA2::RegisterWaiting() {
    TMemTable& waiting = list_.WaitingList();
    if (waiting.IsEmpty())
        return;
    QnApplication().ShowWaitMessage(QStringLiteral("系统正在加载入院登记窗口，请稍候..."));
    // Registers the current waiting row's patient; the page is reloaded afterwards whatever the
    // registration window did.
    const int patient = waiting.FieldByName(QStringLiteral("VAA01")).AsInteger();
    QnApplication().HideWaitMessage();
    Tfrm_QNPatient_VAE1New::RegisterPatient(patient, 0, QStringLiteral("Append"), this);
    Reload();
}

void TFrmQNPatient_VAA2::Print(const QString& reportCode, int mode) {
    // formats_ caches the chosen format per report, and the first use takes the default reported
    // by ReportFormats. For example, if no default is found, chosen stays 0 and the warning below
    // is shown.
    if (!formats_.contains(reportCode)) {
        int chosen = 0;
        TPrintPackage::ReportFormats(reportCode, chosen);
        formats_.insert(reportCode, chosen);
    }
    const int format = formats_.value(reportCode);
    if (format <= 0) {
        ShowMsg(QStringLiteral("报表格式为空或不存在，请选择正确的报表格式."), kCaption, qn::mb::IconWarning);
        return;
    }
    if (list_.List().IsEmpty()) {
        ShowMsg(QStringLiteral("没有选择要打印的信息."), kCaption, qn::mb::IconWarning);
        return;
    }
    TPrintPackage& print = PrintPackage();
    if (!Done([&] { print.Reset(false); }))
        return;
    // The report's variables are set before LoadData, using the server's time.
    for (const auto& [name, value] : list_.PrintVariables(reportCode, RequireCoreDM().ServerNow()))
        print.SetVar(name, value);
    try {
        print.LoadData(reportCode);
    } catch (const std::exception&) {
        ShowMsg(QStringLiteral("加载报表数据集失败."), kCaption, qn::mb::IconError);
        return;
    }
    Done([&] {
        if (mode == 1)
            print.PreviewReport(format, true, true);
        else if (mode == 0)
            print.PrintReport(format, true, true);
        else
            print.DesignReport(format, true);
    });
}

// The menu is cleared and rebuilt on each opening. A format already chosen in formats_ overrides
// the report's default, the action group keeps one entry checked, and triggering an entry stores
// its id for Print.
void TFrmQNPatient_VAA2::FillFormats(QMenu& menu, const QString& reportCode) {
    menu.clear();
    int chosen = 0;
    const QList<TReportFormat> formats = TPrintPackage::ReportFormats(reportCode, chosen);
    if (formats_.contains(reportCode))
        chosen = formats_.value(reportCode);
    auto* group = new QActionGroup(&menu);
    for (const TReportFormat& format : formats) {
        QAction* item = menu.addAction(format.Name);
        item->setCheckable(true);
        item->setChecked(format.Id == chosen);
        group->addAction(item);
        const int id = format.Id;
        connect(item, &QAction::triggered, this, [this, reportCode, id] { formats_.insert(reportCode, id); });
    }
}

void TFrmQNPatient_VAA2::ReadMemberCard() {
    QnRef<IQNIDCard> reader = QnApplication().GetIDCard();
    // If the reader fails to open, its own last-error text is shown.
    if (reader->Open(QStringLiteral("VBU_Card")) != qn::QN_OK) {
        QString error;
        reader->GetLastError(error);
        ShowMsg(error, kCaption, qn::mb::IconError);
        return;
    }
    IQNIDCardInfo card;
    // A failed read or a card with no patient id ends silently; otherwise the list is replaced
    // with that patient's rows.
    if (reader->Read(-1, card) != qn::QN_OK || card.PatientId <= 0)
        return;
    grid_->BeginUpdate();
    Done([&] { list_.LoadPatient(card.PatientId); });
    grid_->EndUpdate();
    RowChanged();
}

void TFrmQNPatient_VAA2::UploadToCloud() {
    if (list_.List().IsEmpty())
        return;
    // Sends the current patient, visit and VAA15 value of the current row.
    UploadToHealthCloud(
        {int(list_.CurrentPatient()), int(list_.CurrentVisit()), list_.Current("VAA15").toString()});
}
