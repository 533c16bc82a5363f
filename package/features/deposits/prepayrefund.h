#pragma once
// The refund of a deposit in the bill: the deposit chosen (from the bill box, the list or the
// register), the checks on that very record, the money given back on the terminal it was paid
// on (once, whatever fails after), the refund saved through QNPatient_PrePay_Delete and the
// deposit's receipt voided.

#include "common/money.h"

#include <QString>

class TPrepayBill;
class TQNInvoice;
class TTerminalPayment;

class TPrepayRefund {
public:
    explicit TPrepayRefund(TPrepayBill& bill) : bill_(bill) {}

    // The deposit into the bill's record for a refund; the checks raise their texts. With the
    // "card as cash" setting a card deposit is given back in cash.
    void Select(qint64 depositId);
    qint64 Selected() const { return selected_; }
    // Why the selected deposit may not be refunded by this operator; empty when it may.
    QString Refusal() const;

    // The refund: the allowed methods (when opened by the host), the terminal, the save, the
    // receipt voided. False when the terminal gave nothing back (the refund may be tried again);
    // raises with the reason when the save fails.
    bool Run(TTerminalPayment* terminal, TQNInvoice* invoice, QString& error);

    static QString DeleteStatement(qint64 depositId);
    // The refund's own record, after Run.
    qint64 RefundId() const { return refundId_; }

private:
    void SwitchToCash();
    void CheckAllowedMethod(const QString& method) const;
    bool TerminalRefund(TTerminalPayment* terminal, QString& error);
    void Delete();

    TPrepayBill& bill_;
    qint64 selected_ = 0;
    qint64 refundId_ = 0;
};
