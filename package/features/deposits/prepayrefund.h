#pragma once
// The refund of a deposit in the bill: the deposit chosen (from the bill box, the list or the
// register), the checks on that very record as the database keeps it, the money given back on the
// terminal it was paid on (once, whatever fails after, from whichever bill or desk the refund is
// tried again), the refund saved through QNPatient_PrePay_Delete and the deposit's receipt voided.

#include "common/money.h"

#include <QString>

class TPrepayBill;
class TQNInvoice;
class TTerminalPayment;

class TPrepayRefund {
public:
    explicit TPrepayRefund(TPrepayBill& bill) : bill_(bill) {}

    // The deposit into the bill's record for a refund; the checks raise their texts. With the
    // "card as cash" setting a card deposit is given back in cash (Notice says so). A refund of it
    // left open at the terminal is asked about when a terminal is given.
    void Select(qint64 depositId, TTerminalPayment* terminal = nullptr);
    qint64 Selected() const { return selected_; }
    // Why the selected deposit may not be refunded by this operator; empty when it may.
    QString Refusal() const;
    // What the cashier should know of the refund chosen (a card deposit given back in cash, a
    // refund given back on the terminal and not booked yet); empty when nothing.
    const QString& Notice() const { return notice_; }

    // The refund: the checks again on the stored record, the allowed methods (when opened by the
    // host), the terminal, the save, the receipt voided. False when the terminal gave nothing back
    // or cannot tell (the refund may be tried again); raises with the reason when a check or the
    // save fails.
    bool Run(TTerminalPayment* terminal, TQNInvoice* invoice, QString& error);

    static QString DeleteStatement(qint64 depositId);
    // The refund's own record, after Run.
    qint64 RefundId() const { return refundId_; }

private:
    void Load(qint64 depositId);
    void SwitchToCash();
    void SetMethod(const QString& name, const QString& kind);
    void CheckAllowedMethod(const QString& method) const;
    // The deposit's charge on the terminal (0 when it was not paid there).
    qint64 Charge() const;
    bool TerminalRefund(TTerminalPayment* terminal, QString& error);
    void Delete();

    TPrepayBill& bill_;
    qint64 selected_ = 0;
    qint64 refundId_ = 0;
    QString notice_;
};
