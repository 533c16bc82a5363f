#pragma once
// The host's receipts package "QN.Rate": it hands out the receipt service ("IQNInvoice_SJ") and
// the invoice service ("IQNInvoice_PJ"), and answers the deposit desk's commands:
//   40 reprint "VBL01=\r\nAType=\r\nVAA07=\r\nAPlace=": the deposit's receipt printed again with
//      its own number, counted;
//   42 choose a shared batch "AAK01=<kind>": the only active shared batch of the kind, or the
//      one the cashier picks of several; the text comes back with "FAA01=<batch>" added;
//   46 the refund password, asked of the cashier and checked against the administrator's.
// Results: 1 done, 0 refused (the reason as last error), 2 cancelled by the cashier.

#include "host/api/qnpackage.h"
#include "host/services/receipts/receipthooks.h"

#include <memory>

namespace qnhost {

class HostSession;
class ReceiptDesk;

class RatePackage final : public QnPackage {
public:
    static constexpr int ReprintCommand = 40;
    static constexpr int ChooseSharedCommand = 42;
    static constexpr int RefundPasswordCommand = 46;

    RatePackage(HostSession* session, ReceiptHooks hooks = {});

    // Shared with every service handed out, before or after a change.
    ReceiptHooks& Hooks();

    int Execute(int cmd, int param, QString& data) noexcept override;
    int QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept override;

private:
    int Reprint(const QString& data);
    int ChooseShared(QString& data);
    int CheckRefundPassword();

    std::shared_ptr<ReceiptDesk> desk_;
};

} // namespace qnhost
