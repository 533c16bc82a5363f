/*
 * Answers the IQNInvoice calls of one receipt service, and every noexcept entry point catches what
 * its work throws. Execute parses the request document and dispatches to the desk's Check, or to
 * Print, Void or Preview. Print takes and records a number inside one database transaction, then
 * prints outside it. Errors become result 3 with the reason kept in lastError_, which GetLastError
 * hands back, and kind_ remembers the last kind asked about for QueryNumber. The shared desk
 * supplies the cashier, batches, database and print hook.
 */
#include "host/services/receipts/receiptservice.h"

#include "host/services/receipts/receiptbatches.h"
#include "host/services/receipts/receiptbook.h"
#include "host/services/receipts/receiptdesk.h"
#include "host/services/receipts/receiptrequest.h"
#include "host/services/session/hosterror.h"

namespace qnhost {

namespace {
constexpr int kDone = 1;
constexpr int kRefused = 3;
} // namespace

ReceiptService::ReceiptService(std::shared_ptr<ReceiptDesk> desk, int billType)
    : desk_(std::move(desk)), billType_(billType) {}

// An EHostError is a refusal: QN_OK with result 3. Any other exception, such as one from the
// database, gives QN_FAIL, and result is still set to 3.
qn::HResult ReceiptService::Failed(const std::exception& e, int& result) {
    lastError_ = QString::fromUtf8(e.what());
    result = kRefused;
    // A refusal is an answer; anything else (the database) is a failure of the call.
    return dynamic_cast<const EHostError*>(&e) ? qn::QN_OK : qn::QN_FAIL;
}

qn::HResult ReceiptService::Execute(int, int kind, int operation, QString& document, int& result) noexcept {
    try {
        // kind_ is set before parsing, so even a call that fails changes the kind QueryNumber
        // counts.
        kind_ = kind;
        lastError_.clear();
        // Parse raises EHostError, so a malformed document is refused with result 3 instead of
        // failing the call.
        const ReceiptRequest request = ReceiptRequest::Parse(document);
        switch (operation) {
        case OpCheck:
            desk_->Check(kind, request.number);
            result = kDone;
            break;
        case OpPrint:
            result = Print(kind, request, document);
            break;
        case OpVoid:
            result = Void(kind, request);
            break;
        case OpPreview:
            result = Preview(kind, request);
            break;
        default:
            throw EHostError(QStringLiteral("不支持的操作[%1].").arg(operation));
        }
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(e, result);
    }
}

QString ReceiptService::ReportOf(int kind, const ReceiptRequest& request) const {
    if (!request.reportCode.isEmpty())
        return request.reportCode;
    // Only the deposit receipt has a default report; any other kind without ReportCode gets an
    // empty code, which PrintReceipt refuses.
    return kind == DepositReceipt ? ReceiptDesk::DepositReceiptReport : QString();
}

int ReceiptService::Print(int kind, const ReceiptRequest& request, QString& document) {
    qndb::Connection& db = desk_->Db();
    const Cashier cashier = desk_->CurrentCashier();
    Receipt receipt;
    receipt.record = request.record;
    receipt.visit = request.visit;
    receipt.bill = request.bill;
    receipt.cashier = cashier.id;
    // Only the first 20 characters of the cashier's name go on the receipt.
    receipt.cashierName = cashier.name.left(20);
    db.InTransaction([&] {
        ReceiptBook book(db);
        // A record that already has a printed receipt of this kind is refused whatever number was
        // asked for; a voided receipt does not block a new one.
        if (const std::optional<Receipt> printed = book.PrintedFor(kind, request.record))
            throw EHostError(QStringLiteral("预交款[%1]已经打印收据[%2]，请使用重打.")
                                 .arg(request.record)
                                 .arg(printed->number));
        if (kind == DepositReceipt) {
            const qndb::RowSet deposit =
                db.Run(QStringLiteral("SELECT VAA07 FROM VBL1 WHERE VBL01 = ?"), {request.record});
            if (deposit.IsEmpty())
                throw EHostError(QStringLiteral("预交款记录[%1]不存在.").arg(request.record));
            // For a deposit, the visit comes from the deposit row and overrides the request's
            // VAA07.
            receipt.visit = deposit.Value(0, 0).toLongLong();
        }
        if (request.number.isEmpty()) {
            // The next number of the current batch; one another cashier used by name meanwhile
            // is passed over, and a batch used up gives way to the next.
            for (;;) {
                const QList<ReceiptBatch> usable = desk_->Usable(kind);
                if (usable.isEmpty())
                    throw EHostError(QStringLiteral("您没有可用的票据，请先领用票据."));
                const std::optional<qint64> n = ReceiptBatches(db).Draw(usable.first().id);
                if (!n)
                    continue;
                receipt.batch = usable.first().id;
                receipt.number = usable.first().Number(*n);
                // Record returns false when another cashier is recording the same number at this
                // moment; the loop then draws again instead of refusing.
                if (book.Record(receipt))
                    break;
            }
        } else {
            // A number given by name must pass Check, and it can still lose to a cashier recording
            // it at this moment, which is refused.
            const ReceiptNumber number = desk_->Check(kind, request.number);
            receipt.batch = number.batch.id;
            receipt.number = number.text;
            if (!book.Record(receipt))
                throw EHostError(QStringLiteral("票据号[%1]已经使用.").arg(number.text));
        }
        desk_->PassOverUsed(receipt.batch);
        // The deposit row gets the receipt's number and batch in the same transaction, so a
        // rollback leaves neither the receipt nor the deposit changed.
        if (kind == DepositReceipt)
            db.Run(QStringLiteral("UPDATE VBL1 SET VBL03 = ?, FAA01 = ? WHERE VBL01 = ?"),
                   {receipt.number, receipt.batch, receipt.record});
    });
    // The document is rewritten before printing, so the caller gets the number used even when
    // printing then fails.
    document = ReceiptRequest::WithNumber(document, receipt.number);
    QString error;
    bool printed = false;
    // The transaction has already committed here, so an exception from printing is caught and
    // turned into a refusal while the receipt stays recorded.
    try {
        printed = desk_->PrintReceipt(ReportOf(kind, request), request.reportId, kind, receipt,
                                      ReceiptHooks::Print, error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!printed) {
        lastError_ = QStringLiteral("收据已登记，打印失败：") + error;
        return kRefused;
    }
    return kDone;
}

int ReceiptService::Void(int kind, const ReceiptRequest& request) {
    // A deposit without a printed receipt has nothing to void: done as well.
    ReceiptBook(desk_->Db()).Void(kind, request.record, desk_->CurrentCashier().name);
    return kDone;
}

int ReceiptService::Preview(int kind, const ReceiptRequest& request) {
    Receipt receipt;
    receipt.record = request.record;
    receipt.visit = request.visit;
    receipt.number = request.number;
    // Without a number, the preview shows the record's printed receipt, if any, with its visit and
    // other fields taking the place of the request's.
    if (receipt.number.isEmpty())
        if (const std::optional<Receipt> printed = ReceiptBook(desk_->Db()).PrintedFor(kind, request.record))
            receipt = *printed;
    QString error;
    // Any mode but Design is previewed; this path never sends Print.
    const int mode = request.printMode == ReceiptHooks::Design ? ReceiptHooks::Design : ReceiptHooks::Preview;
    if (!desk_->PrintReceipt(ReportOf(kind, request), request.reportId, kind, receipt, mode, error))
        throw EHostError(error);
    return kDone;
}

qn::HResult ReceiptService::NextReceiptNo(int kind, QString& number) noexcept {
    try {
        kind_ = kind;
        const std::optional<ReceiptNumber> next = desk_->Next(kind);
        number = next ? next->text : QString();
        // Running out of numbers is no failure: QN_OK, an empty number and the reason as last
        // error.
        lastError_ = next ? QString() : QStringLiteral("您没有可用的票据，请先领用票据.");
        return qn::QN_OK;
    } catch (const std::exception& e) {
        number.clear();
        int result = 0;
        return Failed(e, result);
    }
}

qn::HResult ReceiptService::CheckReceiptNo(int kind, const QString& number, int& result) noexcept {
    try {
        kind_ = kind;
        lastError_.clear();
        desk_->Check(kind, number);
        result = kDone;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(e, result);
    }
}

qn::HResult ReceiptService::QueryNumber(const QString& name, int& value) noexcept {
    // Cleared first, so every failure answers 0.
    value = 0;
    try {
        if (name.compare(QLatin1String("GetCurBillId"), Qt::CaseInsensitive) == 0) {
            const std::optional<ReceiptNumber> next = desk_->Next(kind_);
            // The batch id is narrowed to int.
            value = next ? int(next->batch.id) : 0;
        } else if (name.compare(QLatin1String("GetBillApply"), Qt::CaseInsensitive) == 0) {
            value = int(desk_->Usable(kind_).size());
        } else {
            lastError_ = QStringLiteral("不支持的查询[%1].").arg(name);
            return qn::QN_FAIL;
        }
        return qn::QN_OK;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        return qn::QN_FAIL;
    }
}

qn::HResult ReceiptService::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
