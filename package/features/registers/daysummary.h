#pragma once
// The cashiers' day-end summary: for a day or a range, per cashier and payment method the
// collections, the refunds and the net, with the totals; what a cashier hands over with the
// drawer. The totals are the sums of the register's rows of the same range.

#include "common/money.h"
#include "package/data/memtable.h"

#include <QDateTime>
#include <QString>

class TDaySummary {
public:
    struct TTotals {
        qn::Money Collected;
        qn::Money Refunded;
        qn::Money Net;
        int Collections = 0;
        int Refunds = 0;
    };

    void Load(const QDateTime& from, const QDateTime& to);
    TMemTable& Rows() { return rows_; }
    const TTotals& Totals() const { return totals_; }
    // The summary as a printable page.
    QString Html(const QString& hospital) const;

private:
    TMemTable rows_;
    TTotals totals_;
    QDateTime from_;
    QDateTime to_;
};
