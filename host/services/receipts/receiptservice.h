#pragma once
// A receipt service of the package "QN.Rate" (IQNInvoice) for one bill type: 0 the receipts
// ("IQNInvoice_SJ"), 1 the invoices ("IQNInvoice_PJ"). It works for the cashier logged in, on the
// batches of the kind its caller names, and never consumes a number before the receipt prints:
// printing records the receipt, with its number, in the same transaction that takes the number.
//
// Execute answers 1 done or 3 refused, the reason as last error. Printing (operation 1) sets the
// document's BillNO to the number used. A failure of the printer after the receipt was recorded
// answers 3 with "收据已登记，打印失败：..." and leaves the receipt recorded: the caller must not
// record the deposit again, and prints the receipt again with a reprint.

#include "host/api/iqninvoice.h"
#include "host/api/qnobject.h"

#include <memory>

namespace qnhost {

class ReceiptDesk;
struct ReceiptRequest;

class ReceiptService final : public QnObject<IQNInvoice> {
public:
    static constexpr int Receipts = 0;
    static constexpr int Invoices = 1;

    ReceiptService(std::shared_ptr<ReceiptDesk> desk, int billType);

    int BillType() const { return billType_; }

    qn::HResult Execute(int first, int kind, int operation, QString& document, int& result) noexcept override;
    qn::HResult NextReceiptNo(int kind, QString& number) noexcept override;
    qn::HResult CheckReceiptNo(int kind, const QString& number, int& result) noexcept override;
    // The batches counted are those of the kind last asked about (at first the deposit receipt).
    qn::HResult QueryNumber(const QString& name, int& value) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    int Print(int kind, const ReceiptRequest& request, QString& document);
    int Void(int kind, const ReceiptRequest& request);
    int Preview(int kind, const ReceiptRequest& request);
    QString ReportOf(int kind, const ReceiptRequest& request) const;
    qn::HResult Failed(const std::exception& e, int& result);

    std::shared_ptr<ReceiptDesk> desk_;
    int billType_;
    int kind_ = IQNInvoice::DepositReceipt;
    QString lastError_;
};

} // namespace qnhost
