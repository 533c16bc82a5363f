/*
 * Writes a batch's numbers as prefix plus zero-padded digits and reads such texts back into
 * numbers of the batch's range.
 */
#include "host/services/receipts/receiptbatch.h"

namespace qnhost {

QString ReceiptBatch::Number(qint64 n) const {
    return prefix + QString::number(n).rightJustified(width, u'0');
}

// Prefix "SJ", width 8: "SJ00000042" gives 42 if 42 lies within first to last; "SJ42" fails the
// length check, and "SJ+0000042" fails the digit check.
std::optional<qint64> ReceiptBatch::NumberOf(const QString& text) const {
    if (!text.startsWith(prefix) || text.size() != prefix.size() + width)
        return std::nullopt;
    const QStringView digits = QStringView(text).mid(prefix.size());
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    if (!ok || n < first || n > last)
        return std::nullopt;
    return n;
}

} // namespace qnhost
