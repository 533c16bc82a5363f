#pragma once
// The cashier's side of the receipts, shared by the package "QN.Rate" and every receipt service
// it hands out: the session, the hooks, and the shared batch each cashier chose. The choice is
// kept for the session, by cashier and kind, so a service handed out before the choice prints
// from the chosen batch too; a new session starts without one.

#include "host/services/receipts/receiptbatch.h"
#include "host/services/receipts/receiptbook.h"
#include "host/services/receipts/receipthooks.h"
#include "host/services/session/hostsession.h"

#include <QHash>
#include <QList>
#include <optional>

namespace qnhost {

struct ReceiptNumber {
    ReceiptBatch batch;
    qint64 value = 0;
    QString text;
};

class ReceiptDesk {
public:
    // The report a deposit receipt prints with.
    static inline const QString DepositReceiptReport = QStringLiteral("HIS.S.000003");

    ReceiptDesk(HostSession* session, ReceiptHooks hooks) : session_(session), hooks_(std::move(hooks)) {}

    ReceiptHooks& Hooks() { return hooks_; }
    qndb::Connection& Db() { return session_->Db(); }
    Cashier CurrentCashier() const;

    // The active batches the cashier may print from: the shared one he chose first, then his
    // own, oldest first.
    QList<ReceiptBatch> Usable(int kind);
    void ChooseShared(int kind, qint64 batch);

    // The first number not used yet of the usable batches; none when there is none left.
    std::optional<ReceiptNumber> Next(int kind);
    // The number, when the cashier may use it; raises EHostError with the reason he may not.
    ReceiptNumber Check(int kind, const QString& number);
    // After a receipt was recorded: the batch's next number moves past the numbers used, so that
    // a batch whose last numbers were used by name reads used up at once.
    void PassOverUsed(qint64 batch);

    // Prints, previews or designs (ReceiptHooks::Print, Preview, Design) a receipt's report
    // through the print hook. Its variables: the record (VBL01), the visit (VAA07), the receipt's
    // number (FAC02) and, for a deposit, its amount in words (AmountInWords), which the report's
    // query cannot write itself. False with the reason in error.
    bool PrintReceipt(const QString& reportCode, int reportId, int kind, const Receipt& receipt, int mode,
                      QString& error);

private:
    HostSession* session_;
    ReceiptHooks hooks_;
    QHash<QPair<int, int>, qint64> chosen_; // (cashier, kind) -> shared batch
};

} // namespace qnhost
