/*
 * Keeps the printed receipts in FAC1, each tied to a batch, its number, a state and the record it
 * was printed for. Record inserts a receipt and relies on the conflict target on FAC02 to find a
 * number already taken. PrintedFor, Void and CountReprint then read and update those rows;
 * PrintedFor and Void match a record together with its batch's kind.
 */
#include "host/services/receipts/receiptbook.h"

#include "database/procedures/counters.h"

#include <QDateTime>

namespace qnhost {

bool ReceiptBook::IsUsed(const QString& number) {
    return !db_.Run(QStringLiteral("SELECT 1 FROM FAC1 WHERE FAC02 = ?"), {number}).IsEmpty();
}

std::optional<Receipt> ReceiptBook::PrintedFor(int kind, qint64 record) {
    // Several printed receipts of one record are possible; ordering by FAC01 descending picks the
    // latest.
    const qndb::RowSet rows =
        db_.Run(QStringLiteral(
                    "SELECT c.FAC01, c.FAA01, c.FAC02, c.FAC03, c.FAC04, c.VAA07, c.VAI04, c.BCE01, c.BCE03, "
                    "c.FAC08 FROM FAC1 c JOIN FAA1 b ON b.FAA01 = c.FAA01 WHERE c.FAC04 = ? AND c.FAC03 = ? "
                    "AND b.FAA02 = ? ORDER BY c.FAC01 DESC"),
                {record, int(Receipt::Printed), kind});
    if (rows.IsEmpty())
        return std::nullopt;
    const QVariantList& r = rows.rows.first();
    return Receipt{r[0].toLongLong(), r[1].toLongLong(), r[2].toString(), r[3].toInt(),    r[4].toLongLong(),
                   r[5].toLongLong(), r[6].toString(),   r[7].toInt(),    r[8].toString(), r[9].toInt()};
}

bool ReceiptBook::Record(Receipt& receipt) {
    // The identifier is drawn before the insert and is used up even when the number turns out to
    // be taken.
    const qint64 id = qndb::DrawIdentifier(db_, QStringLiteral("FAC1"), QStringLiteral("FAC01"));
    // A number taken meanwhile is no failure of the statement, so the transaction around it goes on.
    int inserted = 0;
    // An empty bill and a cashier of 0 or less are stored as NULL; the reprint count starts at 0.
    db_.Run(QStringLiteral(
                "INSERT INTO FAC1(FAC01, FAA01, FAC02, FAC03, FAC04, VAA07, VAI04, BCE01, BCE03, FAC07, "
                "FAC08) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0) ON CONFLICT (FAC02) DO NOTHING"),
            {id, receipt.batch, receipt.number, int(Receipt::Printed), receipt.record, receipt.visit,
             receipt.bill.isEmpty() ? QVariant() : QVariant(receipt.bill),
             receipt.cashier > 0 ? QVariant(receipt.cashier) : QVariant(), receipt.cashierName,
             QDateTime::currentDateTime()},
            &inserted);
    // No inserted row means the number was already recorded; the receipt is then left unchanged.
    if (inserted == 0)
        return false;
    receipt.id = id;
    receipt.state = Receipt::Printed;
    receipt.reprints = 0;
    return true;
}

// Voids every printed receipt of the record in batches of that kind; the name is cut to 20
// characters. The result is true when at least one row changed.
bool ReceiptBook::Void(int kind, qint64 record, const QString& byName) {
    int voided = 0;
    db_.Run(
        QStringLiteral("UPDATE FAC1 SET FAC03 = ?, FAC09 = ?, FAC10 = ? WHERE FAC04 = ? AND FAC03 = ? AND "
                       "FAA01 IN (SELECT FAA01 FROM FAA1 WHERE FAA02 = ?)"),
        {int(Receipt::Voided), QDateTime::currentDateTime(), byName.left(20), record, int(Receipt::Printed),
         kind},
        &voided);
    return voided > 0;
}

void ReceiptBook::CountReprint(qint64 id) {
    db_.Run(QStringLiteral("UPDATE FAC1 SET FAC08 = FAC08 + 1 WHERE FAC01 = ?"), {id});
}

} // namespace qnhost
