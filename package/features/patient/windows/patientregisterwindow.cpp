/*
 * Builds the patient register window: a toolbar and edit menu of named commands, category tabs, a
 * ward tree and a data grid that shows the register's own list, with a status line beneath. Every
 * command goes through the command set so it can be found by name later. AfterConstruction applies
 * rights and records which commands survived, so that the per-category visibility in
 * ChangeCategory never reveals a command the clerk lacks. Tab changes, ward clicks, reaching the
 * grid's end and the list's current-row changes all call into the register and then RowChanged,
 * which recomputes the enabled commands and the count text from the current row. No data is loaded
 * before FirstShow.
 */
#include "package/features/patient/windows/patientregisterwindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/features/admission/windows/registrationwindow.h"
#include "package/features/guarantees/windows/guaranteewindow.h"
#include "package/features/patient/windows/patientcardwindow.h"
#include "package/features/patient/windows/patienteditor.h"
#include "package/features/patient/windows/patientmergewindow.h"
#include "package/ui/commandset.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"
#include "package/ui/wardtree.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Caption of every message box this window raises.
const QString kCaption = QStringLiteral("提示");
} // namespace

// Only builds widgets and wiring here; the register is started in FirstShow and rights are applied
// in AfterConstruction.
TFrmQNPatient_VAA1::TFrmQNPatient_VAA1(QWidget* parent) : TCForm(parent), commands_(this, QString()) {
    setWindowTitle(QStringLiteral("病人信息管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    layout->addWidget(tools);
    QAction* modify =
        AddAction(QStringLiteral("Action_Modify"), QStringLiteral("修改"), [this] { Modify(); });
    QAction* filter =
        AddAction(QStringLiteral("Action_Filter"), QStringLiteral("过滤"), [this] { Filter(); });
    QAction* convert = AddAction(QStringLiteral("Action_ZylgToZy"), QStringLiteral("转为住院病人"),
                                 [this] { ConvertToInpatient(); });
    QAction* merge =
        AddAction(QStringLiteral("Action_Merge"), QStringLiteral("病人合并"), [this] { MergePatients(); });
    QAction* readmit =
        AddAction(QStringLiteral("Action_InHos"), QStringLiteral("入院登记"), [this] { Readmit(); });
    // Both black-list commands share one handler: 0 marks the patient and 1 cancels the mark,
    // which selects the prompt and the success message.
    QAction* black =
        AddAction(QStringLiteral("Act_BlackList"), QStringLiteral("黑名单"), [this] { BlackList(0); });
    QAction* unblack = AddAction(QStringLiteral("Act_BlackList_Cancel"), QStringLiteral("取消黑名单"),
                                 [this] { BlackList(1); });
    QAction* stop = AddAction(QStringLiteral("Action_Stop"), QStringLiteral("停用病人"), [this] { Stop(); });
    QAction* card =
        AddAction(QStringLiteral("Action_Card"), QStringLiteral("病人卡片"), [this] { ShowCard(); });
    QAction* refresh =
        AddAction(QStringLiteral("Action_Refresh"), QStringLiteral("刷新 "), [this] { Refresh(); });
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Refresh is placed on neither the toolbar nor the menu, so adding it to the window itself is
    // what makes F5 reach it.
    addAction(refresh);
    auto* edit = new QMenu(QStringLiteral("编辑"), this);
    // Every command except filter, refresh and close goes into the edit menu, whose actions also
    // become the grid's context menu.
    for (QAction* a : {modify, merge, readmit, convert, black, unblack, stop, card})
        edit->addAction(a);
    // Guarantees need a visit, so with no current visit (0 or less) the command does nothing;
    // RowChanged has no entry for it, so it is never disabled.
    edit->addAction(AddAction(QStringLiteral("Action_Guarantee"), QStringLiteral("担保信息"), [this] {
        if (register_.CurrentVisit() > 0)
            Tfrm_QNPatient_VBN1::ShowGuarantees(register_.CurrentPatient(), register_.CurrentVisit(), this);
    }));
    tools->addAction(edit->menuAction());
    tools->addAction(modify);
    tools->addAction(filter);
    QAction* close = tools->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));

    tabs_ = new QTabBar(this);
    // Tabs are added in category order, so a tab's index is the category number that
    // currentChanged hands to ChangeCategory.
    for (int i = 0; i < TPatientRegister::CategoryCount; ++i)
        tabs_->addTab(TPatientRegister::CategoryCaption(i));
    layout->addWidget(tabs_);
    auto* split = new QSplitter(this);
    wards_ = new QTreeWidget(split);
    wards_->setHeaderLabel(QStringLiteral("病区列表"));
    wards_->setMaximumWidth(180);
    // The grid shows the register's list itself, so every load, filter or locate on
    // register_.List() appears in it directly.
    grid_ = new TQnDataGrid(register_.List(), split);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    QList<TQnGridColumn> columns;
    // Field name and caption pairs; all columns are added once, and ChangeCategory hides those a
    // category does not use by matching each column's field name.
    const char* shown[][2] = {
        {"VAA01", "病人ID"},    {"VAE44", "状态"},         {"VAA04", "住院号"},   {"VAA03", "门诊号"},
        {"VAA05", "姓名"},      {"ABW02", "性别"},         {"VAA10", "年龄"},     {"BDP02", "病人类别"},
        {"ABC02", "费别"},      {"ABJ02", "医疗付款方式"}, {"IAK05", "医保号"},   {"IAA01", "险类"},
        {"InWard", "住院病区"}, {"InDept", "住院科室"},    {"BCQ04", "床号"},     {"VAE11", "入院时间"},
        {"ABK02", "住院目的"},  {"VAE19", "住院次数"},     {"VAA12", "出生日期"}, {"ACC02", "国籍"},
        {"ABQ02", "民族"},      {"VAA31", "区域"},         {"VAA38", "学历"},     {"AAT02", "职业"},
        {"ACM02", "身份"},      {"VAA15", "身份证号"},     {"VAA34", "电话"},     {"VAA33", "现住地址"},
        {"BDX02", "了解途径"},  {"VAA47", "工作单位"},     {"VAA75", "登记时间"}, {"VAE26", "出院时间"},
        {"VAA64", "备注"},      {"VAC46", "备注"},         {"VAE83", "备注"},
    };
    for (const auto& c : shown)
        columns.append({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    grid_->SetColumns(columns);
    grid_->SetFooterVisible(true);
    grid_->AddFooter({QStringLiteral("VAA01"), TFooterKind::Count, QStringLiteral("共有病人:")});
    grid_->AddFooter({QStringLiteral("VAA04"), TFooterKind::Count, QStringLiteral("0位")});
    // A record merged away is shown as such: grey, its commands disabled.
    grid_->RowColors().Add({[](const TMemTable& t, int row) {
                                // If the list has no VAA61 field, FindField yields null and no row
                                // is greyed.
                                const TMemField* use = t.FindField(QStringLiteral("VAA61"));
                                return use && t.RowValue(row, use->Index()).toInt() == 2;
                            },
                            {QColor(), Qt::gray}});
    // With ActionsContextMenu the right-click menu is exactly the edit menu's actions, so the
    // enabled states set in RowChanged apply there too.
    grid_->View()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid_->View()->addActions(edit->actions());
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) { ChangeCategory(i); });
    connect(wards_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { ChooseWard(item->data(0, Qt::UserRole).toInt()); });
    // A double-click goes straight to Modify, which repeats the enabled and visible checks because
    // no disabled action stands in the way.
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] { Modify(); });
    connect(&register_.List(), &TMemTable::CurrentRowChanged, this, [this] { RowChanged(); });
    // Reaching the end loads another page only while the register reports more.
    connect(grid_, &TQnDataGrid::EndReached, this, [this] {
        if (register_.HasMore())
            LoadMore();
    });
    resize(1100, 640);
}

QAction* TFrmQNPatient_VAA1::AddAction(const QString& name, const QString& caption,
                                       const std::function<void()>& slot) {
    return commands_.Add(name, caption, slot);
}

QAction* TFrmQNPatient_VAA1::Action(const QString& name) const {
    return commands_.Find(name);
}

// The order matters: granted_ is recorded right after ApplyRights and before any category hides
// commands, so a command hidden for its category is not mistaken for one without the right.
void TFrmQNPatient_VAA1::AfterConstruction() {
    TCForm::AfterConstruction();
    // The function's right is checked where every function is opened (the package's registry).
    Privileges().ApplyRights(commands_.Actions());
    for (QAction* a : commands_.Actions())
        if (a->isVisible())
            granted_.insert(a->objectName());
    // The two black-list commands get their visibility from HasRight, overriding what ApplyRights
    // set; granted_ was taken before this.
    for (const char* right : {"Act_BlackList", "Act_BlackList_Cancel"})
        if (QAction* a = Action(QString::fromLatin1(right)))
            a->setVisible(Privileges().HasRight(QString::fromLatin1(right), true));
}

// If the tab bar already stands on the in-hospital tab, setCurrentIndex would emit no
// currentChanged, so the category is loaded directly in that case. A failure only shows its
// message, and the window stays open with whatever was loaded.
void TFrmQNPatient_VAA1::FirstShow() {
    TCForm::FirstShow();
    try {
        register_.Start(QDate::currentDate());
        LoadWardTree();
        if (tabs_->currentIndex() == TPatientRegister::InHospital)
            ChangeCategory(TPatientRegister::InHospital);
        else
            tabs_->setCurrentIndex(TPatientRegister::InHospital);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

// Each ward's id is read back from the item's UserRole data by the itemClicked handler, Modify and
// Filter.
void TFrmQNPatient_VAA1::LoadWardTree() {
    FillWardTree(*wards_, register_.Wards());
}

// Every exit pairs BeginUpdate with EndUpdate. When loading fails, the method returns before
// columns, the ward tree or commands change, so they keep the previous category's state.
void TFrmQNPatient_VAA1::ChangeCategory(int category) {
    grid_->BeginUpdate();
    try {
        register_.LoadCategory(category);
    } catch (const std::exception& e) {
        grid_->EndUpdate();
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return;
    }
    for (int i = 0; i < grid_->ColumnCount(); ++i)
        grid_->SetColumnVisible(i, TPatientRegister::ColumnVisible(grid_->Column(i).FieldName, category));
    // The ward tree is hidden for categories that do not filter by ward.
    wards_->setVisible(TPatientRegister::HasWardFilter(category));
    // Shown on their category's page, and only to a clerk who holds their right.
    Action(QStringLiteral("Action_InHos"))
        ->setVisible(category == TPatientRegister::Discharged &&
                     granted_.contains(QStringLiteral("Action_InHos")));
    Action(QStringLiteral("Action_ZylgToZy"))
        ->setVisible(category == TPatientRegister::Observation &&
                     granted_.contains(QStringLiteral("Action_ZylgToZy")));
    grid_->EndUpdate();
    RowChanged();
}

// Unlike ChangeCategory, a failure here does not return early; the update is still closed and the
// commands recomputed.
void TFrmQNPatient_VAA1::ChooseWard(int ward) {
    grid_->BeginUpdate();
    try {
        register_.ChooseWard(ward, QDate::currentDate());
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    grid_->EndUpdate();
    RowChanged();
}

// The current patient is remembered before reloading and located again afterwards, so the cursor
// stays on the same patient when that patient is still listed; 0 or less means no row was current.
void TFrmQNPatient_VAA1::Refresh() {
    const qint64 at = register_.CurrentPatient();
    register_.Refresh();
    if (at > 0)
        register_.List().Locate(QStringLiteral("VAA01"), at);
    RowChanged();
}

// Follows the same relocate pattern as Refresh, but a failure to load the page is shown and the
// list keeps what it had.
void TFrmQNPatient_VAA1::LoadMore() {
    const qint64 at = register_.CurrentPatient();
    try {
        register_.LoadMore();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    if (at > 0)
        register_.List().Locate(QStringLiteral("VAA01"), at);
    RowChanged();
}

// Computes every listed command's enabled state from the register's view of the current row. Both
// black-list commands follow state.BlackList, and commands not listed here keep their state. The
// status line says, for example, 50 patients listed so far (scroll to the end for more) while the
// register has more, otherwise a total of 50.
void TFrmQNPatient_VAA1::RowChanged() {
    const TPatientRegister::TRowState state = register_.RowState();
    for (const auto& [name, on] : {std::pair{"Action_Modify", state.Modify},
                                   {"Action_Merge", state.Merge},
                                   {"Action_Card", state.Card},
                                   {"Action_ZylgToZy", state.Convert},
                                   {"Action_Stop", state.Stop},
                                   {"Act_BlackList", state.BlackList},
                                   {"Act_BlackList_Cancel", state.BlackList}})
        if (QAction* action = Action(QString::fromLatin1(name)))
            action->setEnabled(on);
    status_->setText(
        register_.HasMore()
            ? QStringLiteral("当前已列出病人：%1位，滚动到末尾列出更多").arg(register_.List().RowCount())
            : QStringLiteral("当前共有病人：%1位").arg(register_.List().RowCount()));
}

void TFrmQNPatient_VAA1::Modify() {
    // The visible check makes a double-click obey a right that ApplyRights removed.
    if (!register_.RowState().Modify || !Action(QStringLiteral("Action_Modify"))->isVisible())
        return;
    QTreeWidgetItem* ward = wards_->currentItem();
    // With no ward item current, -1 is passed as the ward. The editor is given the list and a
    // callback that refreshes this window after saving.
    TfrmQNPatient_VAA1_New::EditPatient(
        QStringLiteral("Modify"), int(register_.CurrentPatient()), 0, 0,
        ward ? ward->data(0, Qt::UserRole).toInt() : -1, &register_.List(), [this] { Refresh(); }, this);
}

void TFrmQNPatient_VAA1::Filter() {
    QTreeWidgetItem* ward = wards_->currentItem();
    // Controls are re-enabled on both paths; the exception is passed on only after that, so the
    // list is never left disabled.
    register_.List().DisableControls();
    try {
        register_.Filter(ward ? ward->data(0, Qt::UserRole).toInt() : -1);
    } catch (...) {
        register_.List().EnableControls();
        throw;
    }
    register_.List().EnableControls();
    RowChanged();
}

void TFrmQNPatient_VAA1::Readmit() {
    if (register_.List().IsEmpty())
        return;
    const qint64 patient = register_.CurrentPatient();
    // An empty refusal means re-admission is allowed; otherwise the text is thrown as EQnError for
    // the caller's handler to report.
    const QString refusal = register_.ReadmissionRefusal(patient);
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    Tfrm_QNPatient_VAE1New::RegisterPatient(int(patient), register_.Ward(), QStringLiteral("Append"), this);
}

void TFrmQNPatient_VAA1::ConvertToInpatient() {
    if (register_.List().IsEmpty())
        return;
    // The question names the patient from the current row's VAA05 text.
    if (ShowMsg(QStringLiteral("确实要将病人") + register_.CurrentText("VAA05") +
                    QStringLiteral("转为住院病人吗？"),
                kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        // On failure the message is prefixed with the save-failure text and no refresh follows;
        // only a successful conversion reloads the list.
        register_.ConvertToInpatient(register_.CurrentPatient());
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return;
    }
    Refresh();
}

void TFrmQNPatient_VAA1::MergePatients() {
    if (register_.List().IsEmpty())
        return;
    // The list is reloaded only when the merge window reports a merge.
    if (Tfrm_QNPatient_PatMerge::ShowMerge(register_.CurrentPatient(), register_.CurrentVisit(), this))
        Refresh();
}

void TFrmQNPatient_VAA1::BlackList(int type) {
    // An action on no patient, or on one merged away, does nothing (it is disabled there).
    if (!register_.RowState().BlackList)
        return;
    QString memo;
    // Cancelling the input box stops here, and a memo of only spaces is refused below.
    if (!QnApplication().InputText(type == 0 ? QStringLiteral("黑名单标记")
                                             : QStringLiteral("取消黑名单标记"),
                                   QStringLiteral("备注："), memo, false))
        return;
    if (memo.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("备注信息不能为空。"), kCaption, qn::mb::IconWarning);
        return;
    }
    // Nothing is reloaded after marking; the list and commands stay as they were.
    register_.BlackList(register_.CurrentPatient(), type, memo);
    ShowMsg(type == 0 ? QStringLiteral("标记成功！") : QStringLiteral("取消成功！"), kCaption,
            qn::mb::IconInformation);
}

void TFrmQNPatient_VAA1::Stop() {
    if (register_.List().IsEmpty())
        return;
    if (ShowMsg(QStringLiteral("确实要停用病人[") + register_.CurrentText("VAA05") +
                    QStringLiteral("]的信息吗？"),
                kCaption, qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        // RowChanged runs after both success and failure, but the list is not reloaded here.
        register_.StopCurrent();
    } catch (const std::exception& e) {
        ShowMsg(QStringLiteral("保存失败.") + QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
    RowChanged();
}

void TFrmQNPatient_VAA1::ShowCard() {
    if (register_.List().IsEmpty())
        return;
    // The visit count comes from the VAE19 text, which QString::toInt turns into 0 when it is not
    // a number.
    Tfrm_QNPatient_PatInfo::ShowCard(register_.CurrentPatient(), register_.CurrentText("VAE19").toInt(),
                                     this);
}
