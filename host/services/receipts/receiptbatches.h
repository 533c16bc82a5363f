#pragma once
// The receipt batches (FAA1): an administrator grants and withdraws them, the cashiers draw their
// numbers. A draw is one atomic update of the batch's next number, so two cashiers printing from
// a shared batch at the same moment never draw the same number.

#include "database/engine/connection.h"
#include "host/services/receipts/receiptbatch.h"

#include <QList>
#include <optional>

namespace qnhost {

struct BatchGrant {
    int kind = 3;
    int cashier = 0; // 0: shared by every cashier
    QString prefix;
    qint64 first = 0;
    qint64 last = 0;
    int width = 8;
    int grantedBy = 0; // the administrator's employee id
};

class ReceiptBatches {
public:
    static constexpr int MaxPrefix = 10;
    static constexpr int MaxWidth = 18;

    explicit ReceiptBatches(qndb::Connection& db) : db_(db) {}

    // The new batch's id. Raises EHostError for an unknown cashier, a malformed range, or a range
    // overlapping another batch of the same prefix and kind (whatever its state: a number once
    // handed out is never handed out again).
    qint64 Grant(const BatchGrant& grant);
    // An active batch is no longer drawn from; its receipts stay. Raises EHostError for an
    // unknown batch.
    void Withdraw(qint64 id);

    std::optional<ReceiptBatch> Find(qint64 id);
    // Every batch of a cashier (0: the shared ones), for the administrator.
    QList<ReceiptBatch> OfCashier(int cashier);
    // The active batches of a cashier (0: the shared ones) and kind, oldest first.
    QList<ReceiptBatch> Active(int cashier, int kind);

    // Draws the batch's next number; none when it is not active or has no number left (it is
    // then marked used up).
    std::optional<qint64> Draw(qint64 id);
    // Moves the next number from one to another (past numbers used by name), unless it moved
    // meanwhile; the batch is marked used up when nothing is left.
    void MoveNext(qint64 id, qint64 from, qint64 to);

private:
    QList<ReceiptBatch> Select(const QString& where, const QVariantList& values);
    void MarkUsedUp(qint64 id);

    qndb::Connection& db_;
};

} // namespace qnhost
