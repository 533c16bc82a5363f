/*
 * Serves the receipts package: it creates the receipt and invoice services on request and carries
 * out the deposit desk's reprint, shared-batch and refund-password commands. Every service it
 * creates and every command share one ReceiptDesk, with its database and hooks. Commands return
 * done, refused with the reason in the last error, or cancelled when a hook gives no answer.
 */
#include "host/services/receipts/ratepackage.h"

#include "common/paramtext.h"
#include "host/api/iqninvoice.h"
#include "host/services/receipts/receiptbatches.h"
#include "host/services/receipts/receiptbook.h"
#include "host/services/receipts/receiptdesk.h"
#include "host/services/receipts/receiptservice.h"
#include "host/services/receipts/refundpassword.h"

#include <algorithm>

namespace qnhost {

namespace {
// Refusals leave their reason in lastError_.
constexpr int kRefused = 0;
// Returned when the cashier's prompt gives no answer, so no reason is recorded.
constexpr int kCancelled = qn::ResultNotHandled;
} // namespace

// One desk is created here and passed to every service QueryService returns, so a hook changed
// later through Hooks reaches services created earlier too.
RatePackage::RatePackage(HostSession* session, ReceiptHooks hooks)
    : QnPackage(QStringLiteral("QN.Rate")), desk_(std::make_shared<ReceiptDesk>(session, std::move(hooks))) {}

ReceiptHooks& RatePackage::Hooks() {
    return desk_->Hooks();
}

int RatePackage::QueryService(QnRef<IQNUnknown>& service, int, const QString& name) noexcept {
    service = {};
    try {
        // Names match case-insensitively; each call creates a new service object.
        if (name.compare(QLatin1String("IQNInvoice_SJ"), Qt::CaseInsensitive) == 0)
            service = QnRef<IQNUnknown>(new ReceiptService(desk_, ReceiptService::Receipts));
        else if (name.compare(QLatin1String("IQNInvoice_PJ"), Qt::CaseInsensitive) == 0)
            service = QnRef<IQNUnknown>(new ReceiptService(desk_, ReceiptService::Invoices));
        else
            lastError_ = QStringLiteral("服务[%1]没有注册").arg(name);
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return service ? qn::ResultDone : kRefused;
}

int RatePackage::Execute(int cmd, int, QString& data) noexcept {
    try {
        // The error is cleared first, so after a done result GetLastError holds no stale text.
        lastError_.clear();
        switch (cmd) {
        case ReprintCommand:
            return Reprint(data);
        case ChooseSharedCommand:
            return ChooseShared(data);
        case RefundPasswordCommand:
            return CheckRefundPassword();
        default:
            lastError_ = QStringLiteral("不支持的命令[%1].").arg(cmd);
        }
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return kRefused;
}

int RatePackage::Reprint(const QString& data) {
    const qn::TParamText params(data);
    // A missing or non-numeric VBL01 parses to 0.
    const qint64 deposit = params.Text(QStringLiteral("VBL01")).toLongLong();
    const std::optional<Receipt> receipt =
        ReceiptBook(desk_->Db()).PrintedFor(IQNInvoice::DepositReceipt, deposit);
    if (!receipt) {
        lastError_ = QStringLiteral("预交款[%1]没有打印过收据.").arg(deposit);
        return kRefused;
    }
    QString error;
    if (!desk_->PrintReceipt(ReceiptDesk::DepositReceiptReport, 0, IQNInvoice::DepositReceipt, *receipt,
                             ReceiptHooks::Print, error)) {
        lastError_ = error;
        return kRefused;
    }
    // The reprint is counted only after printing succeeded.
    ReceiptBook(desk_->Db()).CountReprint(receipt->id);
    return qn::ResultDone;
}

int RatePackage::ChooseShared(QString& data) {
    // Without AAK01 the kind defaults to the deposit receipt.
    const int kind = qn::TParamText(data).Int(QStringLiteral("AAK01"), IQNInvoice::DepositReceipt);
    // Cashier 0 selects the shared batches.
    const QList<ReceiptBatch> shared = ReceiptBatches(desk_->Db()).Active(0, kind);
    if (shared.isEmpty()) {
        lastError_ = QStringLiteral("没有可用的共用票据.");
        return kRefused;
    }
    qint64 chosen = shared.first().id;
    // A single batch is taken without asking. With several, a missing hook, no answer, or an id
    // not in the offered list counts as cancelled.
    if (shared.size() > 1) {
        const std::optional<qint64> picked =
            desk_->Hooks().chooseBatch ? desk_->Hooks().chooseBatch(shared) : std::nullopt;
        const auto known = [&](qint64 id) {
            return std::any_of(shared.begin(), shared.end(),
                               [&](const ReceiptBatch& b) { return b.id == id; });
        };
        if (!picked || !known(*picked))
            return kCancelled;
        chosen = *picked;
    }
    desk_->ChooseShared(kind, chosen);
    // A separator is added only when the text does not already end in a line break: "AAK01=3"
    // becomes "AAK01=3\r\nFAA01=7" when batch 7 is chosen.
    if (!data.isEmpty() && !data.endsWith(u'\n'))
        data += QStringLiteral("\r\n");
    data += QStringLiteral("FAA01=%1").arg(chosen);
    return qn::ResultDone;
}

int RatePackage::CheckRefundPassword() {
    RefundPassword password(desk_->Db());
    // Without an administrator's password there is nothing to check against, so the cashier is not
    // asked.
    if (!password.IsSet()) {
        lastError_ = QStringLiteral("管理员尚未设置退款密码.");
        return kRefused;
    }
    // With no askRefundPassword hook, the check ends as cancelled.
    const std::optional<QString> given =
        desk_->Hooks().askRefundPassword ? desk_->Hooks().askRefundPassword() : std::nullopt;
    if (!given)
        return kCancelled;
    if (!password.Verify(*given)) {
        lastError_ = QStringLiteral("退款密码错误.");
        return kRefused;
    }
    return qn::ResultDone;
}

} // namespace qnhost
