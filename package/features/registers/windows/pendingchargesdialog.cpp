/*
 * Lists the cashier's terminal payments that were never booked and lets the cashier book the
 * current one through the deposit bill or settle it on the terminal. Both actions read the current
 * row of the register's pending table. Rows whose FAF03 is 2 are treated as terminal refunds and
 * all others as charges. An empty list does nothing. Every other path ends by reloading the
 * pending list so the grid shows what is left.
 */
#include "package/features/registers/windows/pendingchargesdialog.h"

#include "host/api/messageflags.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/terminalpayment.h"
#include "package/features/deposits/windows/prepaybillwindow.h"
#include "package/features/registers/depositregister.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/showmsg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TPendingChargesDialog::TPendingChargesDialog(TDepositRegister& reg, QWidget* parent)
    : QDialog(parent), register_(reg) {
    setWindowTitle(QStringLiteral("未入账银行卡"));
    // The list is loaded before the grid is built. The grid is then given the register's pending
    // table itself, which is the same table each action later refills.
    register_.LoadPending();
    auto* layout = new QVBoxLayout(this);
    grid_ = new TQnDataGrid(register_.Pending(), this);
    grid_->SetColumns({{QStringLiteral("FAF10"), QStringLiteral("交易时间")},
                       {QStringLiteral("KindName"), QStringLiteral("类型")},
                       {QStringLiteral("VAA05"), QStringLiteral("姓名")},
                       {QStringLiteral("VAA04"), QStringLiteral("住院号")},
                       {QStringLiteral("FAF05"), QStringLiteral("金额")},
                       {QStringLiteral("FAF06"), QStringLiteral("确认金额")},
                       {QStringLiteral("FAF02"), QStringLiteral("商户订单号")},
                       {QStringLiteral("BCE03"), QStringLiteral("收款员")}});
    layout->addWidget(grid_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* book = buttons->addButton(QStringLiteral("入账(&B)"), QDialogButtonBox::ActionRole);
    QPushButton* back = buttons->addButton(QStringLiteral("在终端退回(&R)"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Neither action closes the dialog, so the cashier can handle one row after another. Only "关闭"
    // closes it, through the reject role.
    connect(book, &QPushButton::clicked, this, [this] { Book(); });
    connect(back, &QPushButton::clicked, this, [this] { GiveBack(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 360);
}

void TPendingChargesDialog::Book() {
    TMemTable& pending = register_.Pending();
    if (pending.IsEmpty())
        return;
    // A refund given back on the terminal is booked by refunding its deposit: the bill finds it.
    const qint64 deposit = pending.FieldByName(QStringLiteral("Deposit")).AsLargeInt();
    // For a refund the bill is opened in "BackFee" mode on the row's deposit. When Deposit is 0 no
    // bill opens, but the list is still reloaded.
    if (pending.FieldByName(QStringLiteral("FAF03")).AsInteger() == 2) {
        if (deposit > 0)
            Tfrm_QNpatient_VALYj_Edit::ShowPrepayBill(QStringLiteral("VBL1"), QStringLiteral("BackFee"),
                                                      int(deposit), {}, this);
        register_.LoadPending();
        return;
    }
    // The bill offers the cashier's pending charges when it opens; the one of this stay is booked.
    Tfrm_QNpatient_VALYj_Edit::ShowPrepayBillForVisit(
        pending.FieldByName(QStringLiteral("VAA01")).AsInteger(),
        pending.FieldByName(QStringLiteral("VAA07")).AsInteger(), 0, QStringLiteral("Transfer"), {}, this);
    // The list is reloaded whether the bill was saved or cancelled, because the bill decides what
    // got booked.
    register_.LoadPending();
}

void TPendingChargesDialog::GiveBack() {
    TMemTable& pending = register_.Pending();
    if (pending.IsEmpty())
        return;
    QString error;
    // Each give-back builds its own payment object over the shared POS instance.
    TTerminalPayment payment(TCommonPOS::Instance());
    const qint64 id = pending.FieldByName(QStringLiteral("FAF01")).AsLargeInt();
    // For a refund the terminal is only asked what happened. Charged means the money went back and
    // the row must still be booked, Sent means the outcome is unknown, and anything else means no
    // refund took place. Nothing is settled on this path.
    if (pending.FieldByName(QStringLiteral("FAF03")).AsInteger() == 2) {
        const int state = payment.Resolve(id, error);
        ShowMsg(state == terminal::Charged ? QStringLiteral("退款已在终端完成，请入账.")
                : state == terminal::Sent  ? QStringLiteral("终端退款结果未知：") + error
                                           : QStringLiteral("终端没有退款，无需处理."),
                QStringLiteral("提示"), qn::mb::IconInformation);
    } else if (pending.FieldByName(QStringLiteral("FAF07")).AsInteger() == terminal::Sent &&
               payment.Reconcile(id, error) != terminal::Charged) {
        ShowMsg(error.isEmpty() ? QStringLiteral("终端没有扣款，无需退回.") : error, QStringLiteral("提示"),
                qn::mb::IconInformation);
    } else if (!payment.Settle(id, error)) {
        ShowMsg(QStringLiteral("退回失败：") + error, QStringLiteral("提示"), qn::mb::IconError);
    }
    register_.LoadPending();
}
