/*
 * Offers the merge of duplicate patients into a kept one, with two data grids bound to the kept
 * and candidate tables that `merge_` owns. `SetKept` must run before the window shows: it fills
 * the condition box, loads the kept patient and restores both grid layouts. The toolbar commands
 * run through `Run`, which shows any exception and leaves the window open, except merging, which
 * reports its own errors and sets `merged_` only on success for `ShowMerge` to answer.
 */
#include "package/features/patient/windows/patientmergewindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/features/patient/windows/patientselectdialog.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayout.h"
#include "package/ui/grids/gridlayoutmenu.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// The merge lists' columns, as scripts 11951 and 11952 name them; "selected" shows as "选择".
QList<TQnGridColumn> Columns(bool withChoice) {
    // With a choice, the "selected" column comes first; every other column shows its field name as
    // its caption.
    QList<TQnGridColumn> columns;
    if (withChoice)
        columns.append({QStringLiteral("selected"), QStringLiteral("选择")});
    for (const char* name : {"病人ID", "相关ID", "姓名", "性别", "出生日期", "身份证号", "电话", "住院号",
                             "门诊号", "地址", "登记时间"})
        columns.append({QString::fromUtf8(name), QString::fromUtf8(name)});
    return columns;
}

} // namespace

Tfrm_QNPatient_PatMerge::Tfrm_QNPatient_PatMerge(QWidget* parent) : TCForm(parent) {
    setWindowTitle(QStringLiteral("病人合并"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    layout->addWidget(tools);
    // Wrapped in `Run`, so a failure is shown and the window stays.
    tools->addAction(QStringLiteral("选择"), this, [this] { Run([this] { Select(); }); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    tools->addWidget(new QLabel(QStringLiteral(" 条件 "), this));
    condition_ = new QComboBox(this);
    condition_->setMinimumWidth(120);
    tools->addWidget(condition_);
    tools->addAction(QStringLiteral("智能匹配"), this, [this] { Run([this] { SmartMatch(); }); });
    tools->addAction(QStringLiteral("交换"), this, [this] { Run([this] { Swap(); }); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    tools->addAction(QStringLiteral("合并"), this, [this] { DoMerge(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    tools->addAction(QStringLiteral("退出"), this, &QWidget::close);

    auto* split = new QSplitter(Qt::Vertical, this);
    auto* keptBox = new QWidget(split);
    auto* keptLayout = new QVBoxLayout(keptBox);
    keptLayout->setContentsMargins(0, 0, 0, 0);
    keptLayout->addWidget(new QLabel(QStringLiteral("保留病人资料"), keptBox));
    // `merge_` is a member and already exists here, so its tables can be bound before any data is
    // loaded.
    keptGrid_ = new TQnDataGrid(merge_.Kept(), keptBox);
    keptGrid_->setObjectName(QStringLiteral("cxGridKept"));
    keptGrid_->SetColumns(Columns(false));
    AddGridLayoutMenu(*keptGrid_);
    keptLayout->addWidget(keptGrid_);
    auto* candidateBox = new QWidget(split);
    auto* candidateLayout = new QVBoxLayout(candidateBox);
    candidateLayout->setContentsMargins(0, 0, 0, 0);
    candidateLayout->addWidget(new QLabel(QStringLiteral("被合并病人资料"), candidateBox));
    candidateGrid_ = new TQnDataGrid(merge_.Candidates(), candidateBox);
    candidateGrid_->setObjectName(QStringLiteral("cxGridMerge"));
    candidateGrid_->SetColumns(Columns(true));
    AddGridLayoutMenu(*candidateGrid_);
    candidateLayout->addWidget(candidateGrid_);
    // The candidates get three quarters of the height.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);
    connect(candidateGrid_->View(), &QTableView::doubleClicked, this, [this] { ToggleCurrent(); });
    auto* toggle = new QAction(this);
    toggle->setShortcut(QKeySequence(Qt::Key_Space));
    // Scoped to the candidate grid, so the space bar toggles only while the focus is inside it.
    toggle->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(toggle, &QAction::triggered, this, [this] { ToggleCurrent(); });
    candidateGrid_->addAction(toggle);
    resize(960, 560);
}

void Tfrm_QNPatient_PatMerge::Run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
    }
}

void Tfrm_QNPatient_PatMerge::SetKept(qint64 vaa01) {
    merge_.LoadConditions();
    TMemTable& conditions = merge_.Conditions();
    condition_->clear();
    // Each condition shows its `Des` and carries its `FieldName`, which `SmartMatch` uses later.
    for (conditions.First(); !conditions.Eof(); conditions.Next())
        condition_->addItem(conditions.FieldByName(QStringLiteral("Des")).AsString(),
                            conditions.FieldByName(QStringLiteral("FieldName")).AsString());
    // Prefers the condition whose field is "姓名"; if there is none, `findData` gives -1 and `qMax`
    // picks the first, index 0.
    condition_->setCurrentIndex(qMax(0, condition_->findData(QStringLiteral("姓名"))));
    merge_.LoadKept(vaa01);
    // Layouts are restored after the kept patient is loaded.
    LoadGridLayout(*keptGrid_);
    LoadGridLayout(*candidateGrid_);
}

void Tfrm_QNPatient_PatMerge::Select() {
    TFrm_QNPatient_SelPat::Execute(merge_, this);
}

void Tfrm_QNPatient_PatMerge::SmartMatch() {
    merge_.SmartMatch(condition_->currentData().toString());
}

void Tfrm_QNPatient_PatMerge::Swap() {
    merge_.Swap();
}

void Tfrm_QNPatient_PatMerge::ToggleCurrent() {
    TMemTable& c = merge_.Candidates();
    if (c.IsEmpty())
        return;
    TMemField& selected = c.FieldByName(QStringLiteral("selected"));
    // Any value other than 1 becomes 1, and 1 becomes 0; an empty list is left alone.
    const int now = selected.AsInteger() == 1 ? 0 : 1;
    c.Edit();
    selected.SetValue(now);
    c.Post();
}

bool Tfrm_QNPatient_PatMerge::DoMerge() {
    // A non-empty refusal stops the merge before anything is sent.
    const QString refusal = merge_.MergeRefusal();
    if (!refusal.isEmpty()) {
        ShowMsgApp(refusal, qn::mb::IconError);
        return false;
    }
    try {
        merge_.Merge(QnApplication().GetPathInfo().WorkFolder);
    } catch (const std::exception& e) {
        // A failed merge leaves the window open, and `merged_` stays false.
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return false;
    }
    merged_ = true;
    ShowMsg(QStringLiteral("合并成功."), kCaption, qn::mb::IconInformation);
    SetModalResult(qn::mrOk);
    return true;
}

bool Tfrm_QNPatient_PatMerge::ShowMerge(qint64 vaa01, qint64 vae01, QWidget* parent) {
    Tfrm_QNPatient_PatMerge window(parent);
    // `AfterConstruction` must precede `SetKept`.
    window.AfterConstruction();
    Q_UNUSED(vae01);
    window.SetKept(vaa01);
    window.ShowModalEx();
    // Answers whether a merge succeeded, however the window was closed.
    return window.merged_;
}
