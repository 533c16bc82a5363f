/*
 * The cashier's deposit window: a toolbar of named actions over a grid of the register's list,
 * with the receipts used by the current bill shown below. AfterConstruction applies rights and
 * fills the operator before FirstShow lists the day's rows. Every change to the list is followed
 * by Listed, which sets the amount footer, and RowChanged, which enables the row actions and loads
 * the receipts. Collect, browse and refund open the deposit bill with a callback that refreshes
 * the list on its current bill. Reprint, receipt preview, pending charges, the day summary and the
 * settings each open their own service or dialog.
 */
#include "package/features/registers/windows/depositregisterwindow.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/core/qnuserinfo.h"
#include "package/features/deposits/qninvoice.h"
#include "package/features/deposits/refundpassword.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/printing/printpackage.h"
#include "package/features/registers/windows/daysummarydialog.h"
#include "package/features/registers/windows/pendingchargesdialog.h"
#include "package/features/registers/windows/prepayparamdialog.h"
#include "package/features/registers/windows/yjquerydialog.h"
#include "package/ui/commandset.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayoutmenu.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// Same as the register's helper, but on a non-const table.
QVariant Current(TMemTable& table, const char* field) {
    const TMemField* found = table.FindField(QString::fromLatin1(field));
    return found && !table.IsEmpty() ? found->Value() : QVariant();
}

} // namespace

TFrm_QNPatient_VBLYj::TFrm_QNPatient_VBLYj(QWidget* parent) : TCForm(parent), commands_(this) {
    setWindowTitle(QStringLiteral("病人预交款管理"));
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    layout->addWidget(tools);
    // AddAction registers each action in commands_ under its object name, so Action() and the
    // rights applied in AfterConstruction find it by that name.
    tools->addAction(
        AddAction(QStringLiteral("Action_Add"), QStringLiteral("收款"), &TFrm_QNPatient_VBLYj::Collect));
    tools->addAction(
        AddAction(QStringLiteral("Action_Delete"), QStringLiteral("退款"), &TFrm_QNPatient_VBLYj::Refund));
    tools->addAction(
        AddAction(QStringLiteral("Action_Browse"), QStringLiteral("查阅"), &TFrm_QNPatient_VBLYj::Browse));
    tools->addAction(
        AddAction(QStringLiteral("Action_Filter"), QStringLiteral("过滤"), &TFrm_QNPatient_VBLYj::Filter));
    QAction* reprint = AddAction(QStringLiteral("Action_Reprint"), QStringLiteral("打印票据"),
                                 &TFrm_QNPatient_VBLYj::Reprint);
    auto* printMenu = new QMenu(this);
    // The menu's entries pass print mode 1 for a preview and 2 for design to the receipt
    // interface.
    printMenu->addAction(QStringLiteral("预览报表"), this, [this] { PreviewReceipt(1); });
    printMenu->addAction(QStringLiteral("设计报表"), this, [this] { PreviewReceipt(2); });
    reprint->setMenu(printMenu);
    tools->addAction(reprint);
    tools->addAction(AddAction(QStringLiteral("Action_Pending"), QStringLiteral("未入账银行卡"),
                               &TFrm_QNPatient_VBLYj::ShowPendingCharges));
    tools->addAction(AddAction(QStringLiteral("Action_DaySum"), QStringLiteral("日结汇总"),
                               &TFrm_QNPatient_VBLYj::ShowDaySummary));
    tools->addAction(AddAction(QStringLiteral("Action_Param"), QStringLiteral("参数设置"),
                               &TFrm_QNPatient_VBLYj::EditSettings));
    QAction* refresh =
        AddAction(QStringLiteral("Action_Refresh"), QStringLiteral("刷新 "), &TFrm_QNPatient_VBLYj::Refresh);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Refresh is added to the window rather than the toolbar, so F5 reaches it while the window
    // has focus.
    addAction(refresh);
    QAction* close = tools->addAction(QStringLiteral("关闭"), this, &QWidget::close);
    close->setObjectName(QStringLiteral("Action_Close"));

    auto* split = new QSplitter(Qt::Vertical, this);
    // Both grids show the register's own tables, so fetching into those tables updates the views.
    grid_ = new TQnDataGrid(register_.List(), split);
    usage_ = new TQnDataGrid(register_.Usage(), split);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    layout->addWidget(split);
    grid_->SetColumns({{QStringLiteral("VBL02"), QStringLiteral("单据号")},
                       {QStringLiteral("VBL03"), QStringLiteral("票据号")},
                       {QStringLiteral("VAA04"), QStringLiteral("住院号")},
                       {QStringLiteral("VAA05"), QStringLiteral("姓名")},
                       {QStringLiteral("ABW02"), QStringLiteral("性别")},
                       {QStringLiteral("VAA10"), QStringLiteral("年龄")},
                       {QStringLiteral("BCK03"), QStringLiteral("科室")},
                       {QStringLiteral("VBL13"), QStringLiteral("金额")},
                       {QStringLiteral("VBM04"), QStringLiteral("押金总额")},
                       {QStringLiteral("VBM05"), QStringLiteral("费用总额")},
                       {QStringLiteral("yjye"), QStringLiteral("押金余额")},
                       {QStringLiteral("VBL14"), QStringLiteral("支付方式")},
                       {QStringLiteral("ABJ02"), QStringLiteral("医疗付款方式")},
                       {QStringLiteral("BCE03"), QStringLiteral("操作员")},
                       {QStringLiteral("VBL18"), QStringLiteral("操作时间")},
                       {QStringLiteral("VAA01"), QStringLiteral("病人ID")},
                       {QStringLiteral("VBL12"), QStringLiteral("摘要")}});
    grid_->SetFooterVisible(true);
    // The footer sums VBL13 over the listed rows; Listed replaces that total while further pages
    // remain.
    grid_->AddFooter({QStringLiteral("VBL13"), TFooterKind::Sum});
    usage_->SetColumns({{QStringLiteral("FAB03"), QStringLiteral("票据号")},
                        {QStringLiteral("FAB04"), QStringLiteral("使用原因")},
                        {QStringLiteral("FAB08"), QStringLiteral("使用时间")},
                        {QStringLiteral("BCE03"), QStringLiteral("使用人")}});
    // Refunds in red, settled deposits grey.
    grid_->RowColors().Add({[](const TMemTable& t, int row) {
                                const TMemField* kind = t.FindField(QStringLiteral("VBL05"));
                                return kind && t.RowValue(row, kind->Index()).toInt() == 1;
                            },
                            {QColor(), Qt::red}});
    grid_->RowColors().Add({[](const TMemTable& t, int row) {
                                const TMemField* settled = t.FindField(QStringLiteral("VAK01"));
                                return settled && t.RowValue(row, settled->Index()).toInt() > 0;
                            },
                            {QColor(), Qt::gray}});
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    // "收款" in the list's popup collects for the row's patient and stay; the toolbar's for anyone.
    grid_->View()->addAction(AddAction(QStringLiteral("Action_Add"), QStringLiteral("收款"),
                                       &TFrm_QNPatient_VBLYj::CollectForRow));
    // The popup reuses the toolbar's actions, so the enabling done in RowChanged covers both.
    for (const char* name : {"Action_Browse", "Action_Delete", "Action_Refresh"})
        grid_->View()->addAction(Action(QString::fromLatin1(name)));
    AddGridLayoutMenu(*grid_, QStringLiteral("设置表格"));
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] { Browse(); });
    connect(&register_.List(), &TMemTable::CurrentRowChanged, this, [this] { RowChanged(); });
    // Reaching the grid's end fetches the next page; errors are shown here because a signal
    // handler has no caller to take them.
    connect(grid_, &TQnDataGrid::EndReached, this, [this] {
        try {
            if (!register_.HasMore())
                return;
            register_.LoadMore();
            Listed();
        } catch (const std::exception& e) {
            ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        }
    });
    resize(1000, 600);
}

TFrm_QNPatient_VBLYj::~TFrm_QNPatient_VBLYj() = default;

QAction* TFrm_QNPatient_VBLYj::AddAction(const QString& name, const QString& caption,
                                         void (TFrm_QNPatient_VBLYj::*slot)()) {
    // The pointer to member is captured with this, so triggering the action calls the slot on this
    // window.
    return commands_.Add(name, caption, [this, slot] { (this->*slot)(); });
}

QAction* TFrm_QNPatient_VBLYj::Action(const QString& name) const {
    return commands_.Find(name);
}

void TFrm_QNPatient_VBLYj::AfterConstruction() {
    TCForm::AfterConstruction();
    // The function's right is checked where every function is opened (the package's registry).
    Privileges().ApplyRights(commands_.Actions());
    TDepositRegister::TOperator& op = register_.Operator();
    op.EmpId = QNUserInfo::EmpId();
    op.DeptId = QNUserInfo::DeptId();
    op.PrintPaidIn = Privileges().HasRight(QStringLiteral("Act_PayInCanPrint"));
    op.OnlyOwnWard = Privileges().HasRight(QStringLiteral("Act_OnlyWardPrePay"));
    op.RefundOwnOnly = Privileges().HasRight(QStringLiteral("Act_RefundMySelf"));
    // The settings are read only after the rights and the operator are in place.
    register_.ReadSettings();
    int defaultId = 0;
    // The default format of "HIS.S.000003" becomes the receipt report for PreviewReceipt, or 0
    // when none is marked default; the returned list itself is not kept.
    TPrintPackage::ReportFormats(QStringLiteral("HIS.S.000003"), defaultId);
    reportId_ = defaultId;
}

void TFrm_QNPatient_VBLYj::FirstShow() {
    TCForm::FirstShow();
    try {
        register_.ShowToday(QDate::currentDate());
        Listed();
        RowChanged();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
    }
}

void TFrm_QNPatient_VBLYj::Refresh() {
    // The current bill is saved before refetching so RefreshAt can make it current again.
    const QVariant at = Current(register_.List(), "VBL01");
    register_.RefreshAt(at);
    Listed();
    RowChanged();
}

void TFrm_QNPatient_VBLYj::Listed() {
    // The whole-list total is set only while pages remain, since only then do the listed rows fall
    // short of the list; otherwise an empty value is passed.
    grid_->SetFooterTotal(QStringLiteral("VBL13"),
                          register_.HasMore() ? QVariant::fromValue(register_.Total()) : QVariant());
}

void TFrm_QNPatient_VBLYj::RowChanged() {
    const TDepositRegister::TRowState state = register_.RowState();
    const auto enable = [this](const char* name, bool on) {
        if (QAction* a = Action(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    enable("Action_Browse", state.Browse);
    enable("Action_Delete", state.Refund);
    enable("Action_Reprint", state.Print);
    // With an empty list the usage table keeps its rows; ApplyQuery is what clears them.
    if (!register_.List().IsEmpty())
        register_.LoadUsage();
}

void TFrm_QNPatient_VBLYj::Collect() {
    // No collection starts while the desk prints receipts and the cashier has no receipt batch.
    if (register_.LacksReceipts()) {
        ShowMsg(QStringLiteral("请在本地设置一批私有或者共享的预交款票据！"), kCaption,
                qn::mb::IconInformation);
        return;
    }
    // "Append" with bill -1 opens a new bill; the list is refreshed through the callback.
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBill(
        QStringLiteral("VBL1"), QStringLiteral("Append"), -1, [this] { Refresh(); }, this);
}

void TFrm_QNPatient_VBLYj::CollectForRow() {
    // With nothing listed there is no row's patient, so this falls back to an open collection.
    if (register_.List().IsEmpty()) {
        Collect();
        return;
    }
    if (register_.LacksReceipts()) {
        ShowMsg(QStringLiteral("请在本地设置一批私有或者共享的预交款票据！"), kCaption,
                qn::mb::IconInformation);
        return;
    }
    // Passes the row's patient VAA01 and stay VAA07 with mode "Transfer".
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBillForVisit(
        Current(register_.List(), "VAA01").toInt(), Current(register_.List(), "VAA07").toInt(), 0,
        QStringLiteral("Transfer"), [this] { Refresh(); }, this);
}

void TFrm_QNPatient_VBLYj::Browse() {
    if (register_.List().IsEmpty())
        return;
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBill(
        QStringLiteral("VBL1"), QStringLiteral("Modify"), Current(register_.List(), "VBL01").toInt(),
        [this] { Refresh(); }, this);
}

void TFrm_QNPatient_VBLYj::Refund() {
    const QString refusal = register_.RefundRefusal();
    // The refusal text is raised as EQnError rather than shown here.
    if (!refusal.isEmpty())
        throw EQnError(refusal);
    if (register_.RefundPassword) {
        const TRefundPasswordAnswer answer = AskRefundPassword();
        // Without a password the refund stops: a reason is shown if there is one, and an empty
        // reason stops silently.
        if (!answer.Given) {
            if (!answer.Reason.isEmpty())
                ShowMsg(answer.Reason, kCaption, qn::mb::IconError);
            return;
        }
    }
    // The password given here stands for this refund in the bill.
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBill(
        QStringLiteral("VBL1"), QStringLiteral("BackFee"), Current(register_.List(), "VBL01").toInt(),
        [this] { Refresh(); }, this, register_.RefundPassword);
}

void TFrm_QNPatient_VBLYj::Filter() {
    Tfrm_YjQuery dialog(this);
    // query_ holds the last accepted settings and also sets the day summary's range.
    dialog.SetSettings(query_);
    // A cancelled dialog leaves query_ and the list as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    query_ = dialog.Settings();
    register_.ApplyQuery(*query_);
    Listed();
    RowChanged();
}

void TFrm_QNPatient_VBLYj::Reprint() {
    if (register_.List().IsEmpty())
        return;
    QString error;
    // The reprint goes through the "QN.Rate" package, whose load error text follows "调用失败.".
    QnRef<IQNExtention> rate = QnApplication().LoadPackage(QStringLiteral("QN.Rate"), error);
    if (!rate) {
        ShowMsg(QStringLiteral("调用失败.") + error, kCaption, qn::mb::IconError);
        return;
    }
    // The parameters are CRLF-separated name=value lines: the bill, AType fixed at 3, and the
    // row's stay and PARTS.
    QString text = QStringLiteral("VBL01=%1\r\nAType=%2\r\nVAA07=%3\r\nAPlace=%4")
                       .arg(Current(register_.List(), "VBL01").toInt())
                       .arg(3)
                       .arg(Current(register_.List(), "VAA07").toInt())
                       .arg(Current(register_.List(), "PARTS").toInt());
    // Any answer but 1 is a failure and is shown with the package's last error.
    if (rate->Execute(40, 0, text) != 1) {
        QString reason;
        rate->GetLastError(reason);
        ShowMsg(QStringLiteral("调用失败.") + reason, kCaption, qn::mb::IconError);
    }
    // The receipts are reloaded whether or not the call succeeded.
    register_.LoadUsage();
}

void TFrm_QNPatient_VBLYj::PreviewReceipt(int printMode) {
    if (register_.List().IsEmpty())
        return;
    TQNInvoice* invoice = TQNInvoice::GetInvoice(1, TQNInvoice::Receipt);
    // Throws when no receipt interface could be obtained.
    if (!invoice)
        throw EQnError(QStringLiteral("系统未能成功创建票据或者收据接口。"));
    invoice->PrintReceipt(TQNInvoice::Receipt, IQNInvoice::OpPreview,
                          Current(register_.List(), "VAA07").toInt(),
                          Current(register_.List(), "VBL01").toInt(), 2, printMode, reportId_, QString());
}

void TFrm_QNPatient_VBLYj::EditSettings() {
    TfrmQNPatient_Pre_Param dialog(this);
    // Only an accepted dialog rereads parameters 120 and 128 into the register.
    if (dialog.exec() == QDialog::Accepted)
        register_.ReadSettings();
}

void TFrm_QNPatient_VBLYj::ShowPendingCharges() {
    TPendingChargesDialog dialog(register_, this);
    dialog.exec();
    // The list is refreshed after the dialog, however it was closed.
    Refresh();
}

void TFrm_QNPatient_VBLYj::ShowDaySummary() {
    // Without a query the summary covers today from 00:00:00 to 23:59:59; with one it uses the
    // query's Begin and End.
    TDaySummaryDialog dialog(query_ ? query_->Begin : QDateTime(QDate::currentDate(), QTime(0, 0)),
                             query_ ? query_->End : QDateTime(QDate::currentDate(), QTime(23, 59, 59)), this);
    dialog.exec();
}
