#pragma once
// The receipts printed (FAC1): one per number, the number unique across every batch; a voided
// receipt is kept and marked, never deleted.

#include "database/engine/connection.h"

#include <optional>

namespace qnhost {

struct Receipt {
    enum State { Printed = 0, Voided = 1 };

    qint64 id = 0;
    qint64 batch = 0;
    QString number;
    int state = Printed;
    qint64 record = 0; // what the receipt is for: the deposit (VBL01) of a deposit receipt
    qint64 visit = 0;
    QString bill; // VAI04
    int cashier = 0;
    QString cashierName;
    int reprints = 0;
};

class ReceiptBook {
public:
    explicit ReceiptBook(qndb::Connection& db) : db_(db) {}

    bool IsUsed(const QString& number);
    // The printed (not voided) receipt of a record, among the receipts of that kind.
    std::optional<Receipt> PrintedFor(int kind, qint64 record);
    // Records the receipt (its id is drawn here); false, with nothing recorded, when its number
    // is taken already, even by a cashier recording it at this moment.
    bool Record(Receipt& receipt);
    // Voids the printed receipt of a record; false when there was none.
    bool Void(int kind, qint64 record, const QString& byName);
    void CountReprint(qint64 id);

private:
    qndb::Connection& db_;
};

} // namespace qnhost
