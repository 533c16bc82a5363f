/*
 * Stores receipt batches in FAA1 and hands out their numbers. Select maps the columns of kColumns
 * onto ReceiptBatch in field order, so FAA04 to FAA08 are first, last, next, state and width.
 * Grant validates a request and inserts an active batch whose next number is its first. Draw and
 * MoveNext advance the next number in place, each followed by MarkUsedUp, which marks an active
 * batch used up once next has passed last.
 */
#include "host/services/receipts/receiptbatches.h"

#include "database/procedures/counters.h"
#include "host/services/session/hosterror.h"

#include <QDateTime>

namespace qnhost {

namespace {
const QString kColumns =
    QStringLiteral("SELECT FAA01, FAA02, BCE01, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08 "
                   "FROM FAA1 ");
} // namespace

QList<ReceiptBatch> ReceiptBatches::Select(const QString& where, const QVariantList& values) {
    QList<ReceiptBatch> batches;
    for (const QVariantList& r : db_.Run(kColumns + where, values).rows)
        batches.append({r[0].toLongLong(), r[1].toInt(), r[2].toInt(), r[3].toString(), r[4].toLongLong(),
                        r[5].toLongLong(), r[6].toLongLong(), r[7].toInt(), r[8].toInt()});
    return batches;
}

qint64 ReceiptBatches::Grant(const BatchGrant& grant) {
    // The prefix is trimmed before it is checked and stored, so " SJ" and "SJ" are the same prefix
    // for the overlap test.
    const QString prefix = grant.prefix.trimmed();
    if (grant.kind <= 0)
        throw EHostError(QStringLiteral("票据类别[%1]无效.").arg(grant.kind));
    if (prefix.size() > MaxPrefix)
        throw EHostError(QStringLiteral("票据号前缀不能超过%1个字符.").arg(MaxPrefix));
    if (grant.width < 1 || grant.width > MaxWidth)
        throw EHostError(QStringLiteral("票据号位数应在1到%1之间.").arg(MaxWidth));
    // This batch is only used to format numbers in the messages below; next starts at first, and
    // width is set apart because state precedes it in the field order.
    ReceiptBatch batch{0, grant.kind, grant.cashier, prefix, grant.first, grant.last, grant.first};
    batch.width = grant.width;
    if (grant.first < 1 || grant.last < grant.first)
        throw EHostError(
            QStringLiteral("票据号段[%1-%2]无效.").arg(batch.Number(grant.first), batch.Number(grant.last)));
    // The last number must fit the width: 123456789 has nine digits, so a grant with width 8 is
    // refused.
    if (QString::number(grant.last).size() > grant.width)
        throw EHostError(QStringLiteral("票据号[%1]超出%2位.").arg(grant.last).arg(grant.width));
    qint64 id = 0;
    db_.InTransaction([&] {
        // The cashier check, the overlap test and the insert run inside one InTransaction call;
        // any EHostError here is raised before the insert.
        if (grant.cashier != 0 &&
            db_.Run(QStringLiteral("SELECT 1 FROM BCE1 WHERE BCE01 = ?"), {grant.cashier}).IsEmpty())
            throw EHostError(QStringLiteral("职员[%1]不存在.").arg(grant.cashier));
        // Two ranges overlap when each starts no later than the other ends: an existing 1 to 100
        // and a new 100 to 200 meet at 100 and are refused. Batches of every state are checked.
        if (!db_.Run(QStringLiteral("SELECT 1 FROM FAA1 WHERE FAA02 = ? AND FAA03 = ? AND FAA04 <= ? AND "
                                    "FAA05 >= ?"),
                     {grant.kind, prefix, grant.last, grant.first})
                 .IsEmpty())
            throw EHostError(QStringLiteral("票据号段[%1-%2]与已有号段重叠.")
                                 .arg(batch.Number(grant.first), batch.Number(grant.last)));
        id = qndb::DrawIdentifier(db_, QStringLiteral("FAA1"), QStringLiteral("FAA01"));
        // FAA11 1: the number is taken when the receipt prints, never before.
        db_.Run(
            QStringLiteral("INSERT INTO FAA1(FAA01, FAA02, BCE01, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, "
                           "FAA11, FAA12, FAA13) VALUES(?, ?, ?, ?, ?, ?, ?, 0, ?, 1, ?, ?)"),
            {id, grant.kind, grant.cashier, prefix, grant.first, grant.last, grant.first, grant.width,
             grant.grantedBy > 0 ? QVariant(grant.grantedBy) : QVariant(), QDateTime::currentDateTime()});
    });
    return id;
}

void ReceiptBatches::Withdraw(qint64 id) {
    if (!Find(id))
        throw EHostError(QStringLiteral("票据批次[%1]不存在.").arg(id));
    // Only an active batch changes, so withdrawing a used-up or already withdrawn batch does
    // nothing and raises no error.
    db_.Run(QStringLiteral("UPDATE FAA1 SET FAA07 = ? WHERE FAA01 = ? AND FAA07 = ?"),
            {int(ReceiptBatch::Withdrawn), id, int(ReceiptBatch::Active)});
}

std::optional<ReceiptBatch> ReceiptBatches::Find(qint64 id) {
    const QList<ReceiptBatch> found = Select(QStringLiteral("WHERE FAA01 = ?"), {id});
    return found.isEmpty() ? std::nullopt : std::optional<ReceiptBatch>(found.first());
}

QList<ReceiptBatch> ReceiptBatches::OfCashier(int cashier) {
    return Select(QStringLiteral("WHERE BCE01 = ? ORDER BY FAA01"), {cashier});
}

QList<ReceiptBatch> ReceiptBatches::Active(int cashier, int kind) {
    return Select(QStringLiteral("WHERE BCE01 = ? AND FAA02 = ? AND FAA07 = ? ORDER BY FAA01"),
                  {cashier, kind, int(ReceiptBatch::Active)});
}

void ReceiptBatches::MarkUsedUp(qint64 id) {
    // Active with next past last means no number remains.
    db_.Run(QStringLiteral("UPDATE FAA1 SET FAA07 = ? WHERE FAA01 = ? AND FAA07 = ? AND FAA06 > FAA05"),
            {int(ReceiptBatch::UsedUp), id, int(ReceiptBatch::Active)});
}

// Next 5 and last 5: the update sets next to 6 and returns 6, so 5 is drawn, and MarkUsedUp then
// marks the batch used up. A further draw finds 6 above 5, updates nothing and returns none.
std::optional<qint64> ReceiptBatches::Draw(qint64 id) {
    const qndb::RowSet rows =
        db_.Run(QStringLiteral("UPDATE FAA1 SET FAA06 = FAA06 + 1 WHERE FAA01 = ? AND FAA07 = ? AND FAA06 <= "
                               "FAA05 RETURNING FAA06"),
                {id, int(ReceiptBatch::Active)});
    MarkUsedUp(id);
    if (rows.IsEmpty())
        return std::nullopt;
    // RETURNING yields the incremented value, so one is subtracted to get the number drawn.
    return rows.Value(0, 0).toLongLong() - 1;
}

void ReceiptBatches::MoveNext(qint64 id, qint64 from, qint64 to) {
    // Compare and set: if another draw has moved next away from from, nothing is changed.
    db_.Run(QStringLiteral("UPDATE FAA1 SET FAA06 = ? WHERE FAA01 = ? AND FAA06 = ?"), {to, id, from});
    MarkUsedUp(id);
}

} // namespace qnhost
