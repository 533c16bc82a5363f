/*
 * Gives each demo collector found in BCE1 a batch of 1000 deposit receipt numbers in FAA1, then
 * adds one more batch with cashier 0. Everything runs in one transaction and only when FAA1 has no
 * rows. A batch's numbers depend on the collector's position in kCollectors, not on how many were
 * found, so a missing collector leaves its range unused.
 */
#include "database/seed/receiptbatches.h"

#include "database/engine/connection.h"
#include "database/procedures/counters.h"
#include "database/seed/organisation.h"

#include <QDateTime>

namespace qndb {

namespace {

// Written as FAA02 for every batch.
constexpr int kDepositReceipt = 3;
constexpr int kBatchSize = 1000;

struct Collector {
    const char* number;
    const char* name;
};

// The demo organisation's admission clerks and cashiers, in the order their batches follow.
const Collector kCollectors[] = {{"0101", "张敏"}, {"0102", "李娜"}, {"0201", "王芳"}, {"0202", "刘洋"}};

// The range is computed in 64 bits. For example, index 2 gives first 2001 and last 3000, and FAA06
// starts at first.
void Grant(Connection& db, int cashier, int index) {
    const qint64 first = qint64(index) * kBatchSize + 1;
    // FAA11 1: the number is taken when the receipt prints.
    db.Run(QStringLiteral(
               "INSERT INTO FAA1(FAA01, FAA02, BCE01, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, FAA11, "
               "FAA12, FAA13) VALUES(?, ?, ?, 'SJ', ?, ?, ?, 0, 8, 1, ?, ?)"),
           {DrawIdentifier(db, QStringLiteral("FAA1"), QStringLiteral("FAA01")), kDepositReceipt, cashier,
            first, first + kBatchSize - 1, first, kAdministratorEmployee, QDateTime::currentDateTime()});
}

} // namespace

bool SeedDemoReceiptBatches(Connection& db) {
    bool seeded = false;
    db.InTransaction([&] {
        if (db.Run(QStringLiteral("SELECT COUNT(*) FROM FAA1")).Value(0, 0).toInt() > 0)
            return;
        // The index is advanced even when a collector is not found, so the ranges stay tied to
        // list positions.
        int index = 0;
        for (const Collector& c : kCollectors) {
            const RowSet employee =
                db.Run(QStringLiteral("SELECT BCE01 FROM BCE1 WHERE BCE02 = ? AND BCE03 = ?"),
                       {QString::fromUtf8(c.number), QString::fromUtf8(c.name)});
            if (!employee.IsEmpty()) {
                Grant(db, employee.Value(0, 0).toInt(), index);
                seeded = true;
            }
            ++index;
        }
        // The shared batch takes the next index, 4, which gives 4001 to 5000. It is added only
        // when at least one collector got a batch.
        if (seeded)
            Grant(db, 0, index);
    });
    return seeded;
}

} // namespace qndb
