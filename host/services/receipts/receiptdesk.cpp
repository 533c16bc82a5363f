/*
 * Chooses and checks receipt numbers for the current cashier and prints receipts through the
 * host's hooks. Usable gathers the active batches he may draw from: first the shared batch
 * recorded in this desk's per-session map under his cashier id and kind, then his own batches from
 * ReceiptBatches. Next and Check pick or validate a number against those batches and against the
 * ReceiptBook of numbers already recorded. Once a receipt is recorded, PassOverUsed advances the
 * batch's stored next number past used ones. PrintReceipt builds the report variables and hands
 * them to the print hook.
 */
#include "host/services/receipts/receiptdesk.h"

#include "host/api/iqninvoice.h"
#include "host/services/receipts/receiptbatches.h"
#include "host/services/session/hosterror.h"
#include "host/services/text/amountinwords.h"

namespace qnhost {

// A set cashier hook overrides the session user entirely; without it, an EmpId that is not a
// number reads as 0 through toInt.
Cashier ReceiptDesk::CurrentCashier() const {
    if (hooks_.cashier)
        return hooks_.cashier();
    return {session_->UserValue(QStringLiteral("EmpId")).toInt(),
            session_->UserValue(QStringLiteral("EmpName"))};
}

// Keyed by the current cashier, so cashiers sharing one desk keep separate choices; a second
// choice for the same kind replaces the first.
void ReceiptDesk::ChooseShared(int kind, qint64 batch) {
    chosen_.insert({CurrentCashier().id, kind}, batch);
}

QList<ReceiptBatch> ReceiptDesk::Usable(int kind) {
    const int cashier = CurrentCashier().id;
    ReceiptBatches batches(Db());
    QList<ReceiptBatch> usable;
    // A stored 0 means no choice and skips this. The chosen batch is read again on each call and
    // dropped unless it is still active, shared (cashier 0) and of this kind, so a batch closed
    // since the choice no longer counts.
    if (const qint64 shared = chosen_.value({cashier, kind})) {
        const std::optional<ReceiptBatch> batch = batches.Find(shared);
        if (batch && batch->state == ReceiptBatch::Active && batch->cashier == 0 && batch->kind == kind)
            usable.append(*batch);
    }
    // Cashier 0 would name the shared batches: a user who is no employee has none of his own.
    if (cashier > 0)
        usable += batches.Active(cashier, kind);
    return usable;
}

void ReceiptDesk::PassOverUsed(qint64 id) {
    ReceiptBatches batches(Db());
    const std::optional<ReceiptBatch> batch = batches.Find(id);
    if (!batch)
        return;
    ReceiptBook book(Db());
    qint64 next = batch->next;
    // Example: next 5, last 10, with 5 and 6 used by name: the loop stops at 7 and the stored next
    // moves from 5 to 7; with 5 to 10 all used it becomes 11, past last.
    while (next <= batch->last && book.IsUsed(batch->Number(next)))
        ++next;
    // Nothing is written when the batch's next number was still free.
    if (next != batch->next)
        batches.MoveNext(id, batch->next, next);
}

std::optional<ReceiptNumber> ReceiptDesk::Next(int kind) {
    ReceiptBook book(Db());
    // Batches are tried in Usable's order. The stored next is only read here, never moved, so
    // asking twice gives the same number until a receipt is recorded.
    for (const ReceiptBatch& batch : Usable(kind)) {
        // Numbers used by name ahead of the next one are passed over.
        for (qint64 n = batch.next; n <= batch.last; ++n) {
            const QString text = batch.Number(n);
            if (!book.IsUsed(text))
                return ReceiptNumber{batch, n, text};
        }
    }
    return std::nullopt;
}

ReceiptNumber ReceiptDesk::Check(int kind, const QString& number) {
    // Without a batch the number the cashier was given is empty: the batch is what he lacks.
    const QList<ReceiptBatch> usable = Usable(kind);
    if (usable.isEmpty())
        throw EHostError(QStringLiteral("您没有可用的票据，请先领用票据."));
    const QString text = number.trimmed();
    if (text.isEmpty())
        throw EHostError(QStringLiteral("票据号不能为空."));
    for (const ReceiptBatch& batch : usable) {
        // The first usable batch whose range holds the number decides; a number that is in range
        // but already recorded is refused, not looked up in a later batch.
        if (const std::optional<qint64> n = batch.NumberOf(text)) {
            if (ReceiptBook(Db()).IsUsed(text))
                throw EHostError(QStringLiteral("票据号[%1]已经使用.").arg(text));
            return {batch, *n, text};
        }
    }
    throw EHostError(QStringLiteral("票据号[%1]不在您领用的票据范围内.").arg(text));
}

bool ReceiptDesk::PrintReceipt(const QString& reportCode, int reportId, int kind, const Receipt& receipt,
                               int mode, QString& error) {
    if (!hooks_.print) {
        error = QStringLiteral("没有可用的打印服务.");
        return false;
    }
    if (reportCode.isEmpty()) {
        error = QStringLiteral("票据类别[%1]没有报表.").arg(kind);
        return false;
    }
    QStringList variables{QStringLiteral("VBL01=%1").arg(receipt.record),
                          QStringLiteral("VAA07=%1").arg(receipt.visit),
                          QStringLiteral("FAC02=%1").arg(receipt.number)};
    // Only a deposit gets AmountInWords. VBL13 is taken as Money when the row returns that type,
    // otherwise as a count of units through FromUnits; a missing deposit row leaves the variable
    // out instead of failing.
    if (kind == IQNInvoice::DepositReceipt) {
        const qndb::RowSet rows =
            Db().Run(QStringLiteral("SELECT VBL13 FROM VBL1 WHERE VBL01 = ?"), {receipt.record});
        if (!rows.IsEmpty()) {
            const QVariant amount = rows.Value(0, 0);
            variables.append(QStringLiteral("AmountInWords=") +
                             AmountInWords(amount.metaType() == QMetaType::fromType<qn::Money>()
                                               ? amount.value<qn::Money>()
                                               : qn::Money::FromUnits(amount.toLongLong()),
                                           FigureStyle::Capital));
        }
    }
    // The hook receives the variables as one text of NAME=value lines separated by CRLF.
    return hooks_.print(reportCode, reportId, variables.join(QStringLiteral("\r\n")), mode, error);
}

} // namespace qnhost
