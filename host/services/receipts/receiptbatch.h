#pragma once
// A batch of receipt numbers an administrator granted, to one cashier or shared by all (cashier 0):
// the numbers first to last of a kind (3 the deposit receipt), each written as the prefix and the
// number zero-padded to the width ("SJ" and 8 digits: SJ00000001).

#include <QString>
#include <optional>

namespace qnhost {

struct ReceiptBatch {
    enum State { Active = 0, UsedUp = 1, Withdrawn = 2 };

    qint64 id = 0;
    int kind = 0;
    int cashier = 0;
    QString prefix;
    qint64 first = 0;
    qint64 last = 0;
    qint64 next = 0;
    int state = Active;
    int width = 8;

    QString Number(qint64 n) const;
    // The number a text names in this batch; none when the text is not one of its numbers as
    // written (prefix, width and range).
    std::optional<qint64> NumberOf(const QString& text) const;
};

} // namespace qnhost
