/*
 * Runs the simulated card terminal. PosTerminal checks the device name and the open state, then
 * PosDevice::Run records the text, reads TransAmount, TransId and FAF01, and dispatches pay,
 * refund or query under one mutex. Charges and refunds are kept by the merchant's TransId, or by a
 * negative key when none is sent, and each carries the terminal's own number, kTerminalBase plus a
 * running counter. Every change to the record is written to the ledger file at once, and the file
 * is read back on construction.
 */
#include "host/services/devices/posterminal.h"

#include "common/paramtext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace qnhost {

namespace {

// Upper-case hex of the UTF-8 bytes: "AB" becomes "4142".
QString Hex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// TransId here is the terminal's own number, not the merchant's; the amount has two decimals and
// the reference travels in hex as TransHISNo.
QString Reply(qn::Money amount, qint64 transId, const QString& reference) {
    return QStringLiteral("TransAmountOk=%1\r\nTransId=%2\r\nTransHISNo=%3")
        .arg(amount.ToFixed(2))
        .arg(transId)
        .arg(Hex(reference));
}

} // namespace

PosDevice::PosDevice(QString ledgerFile) : ledgerFile_(std::move(ledgerFile)) {
    Load();
}

bool PosDevice::Online() const {
    QMutexLocker lock(&mutex_);
    return online_;
}

void PosDevice::SetOnline(bool online) {
    QMutexLocker lock(&mutex_);
    online_ = online;
}

void PosDevice::Queue(PosOutcome outcome) {
    QMutexLocker lock(&mutex_);
    queued_.enqueue(outcome);
}

QStringList PosDevice::Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

qn::Money PosDevice::Held() const {
    QMutexLocker lock(&mutex_);
    qn::Money held;
    // Refund rows (original set) subtract: a 100.00 charge with a 30.00 refund of it holds 70.00.
    for (const Charge& c : charges_)
        held += c.original == 0 ? c.amount : -c.amount;
    return held;
}

// Linear scan run under the caller's lock; 0 or below never matches, so a missing FAF01, read as
// 0, finds nothing.
qint64 PosDevice::ByTerminalId(qint64 terminalId) const {
    for (auto it = charges_.constBegin(); it != charges_.constEnd(); ++it)
        if (it->terminalId == terminalId && terminalId > 0)
            return it.key();
    return 0;
}

// A queued outcome wins over the operator, and with neither the terminal approves; queries and
// replays never take one from the queue.
PosOutcome PosDevice::Decide(const PosRequest& request) {
    if (!queued_.isEmpty())
        return queued_.dequeue();
    return Operator ? Operator(request) : PosOutcome::Approve;
}

int PosDevice::Run(int kind, QString& text, QString& error) {
    QMutexLocker lock(&mutex_);
    // Recorded before the online check, so Requests also lists what an offline terminal refused.
    requests_.append(text);
    if (!online_) {
        error = QStringLiteral("终端未连接.");
        return 0;
    }
    // A missing or unreadable TransAmount reads as zero, which Pay and Refund refuse; a missing
    // TransId reads as 0, meaning none.
    const qn::TParamText request(text);
    PosRequest seen{kind, text,
                    qn::Money::Parse(request.Text(QStringLiteral("TransAmount"))).value_or(qn::Money()),
                    request.Text(QStringLiteral("TransId")).toLongLong()};
    switch (kind) {
    case IQNPOSClient::Pay:
        return Pay(seen, text, error);
    case IQNPOSClient::Refund:
        return Refund(seen, request.Text(QStringLiteral("FAF01")).toLongLong(), text, error);
    case IQNPOSClient::Query:
        return Query(seen.transId, text, error);
    default:
        error = QStringLiteral("不支持的交易类型[%1].").arg(kind);
        return 0;
    }
}

bool PosDevice::Replay(qint64 transId, QString& text) const {
    const auto known = charges_.constFind(transId);
    // A transId of 0 or below never replays, so a payment sent without a merchant id is charged
    // anew each time.
    if (transId <= 0 || known == charges_.constEnd())
        return false;
    text = Reply(known->amount, known->terminalId, known->reference);
    return true;
}

int PosDevice::Pay(const PosRequest& request, QString& text, QString& error) {
    // Checked before Replay, so even a known transaction sent with no amount is refused.
    if (request.amount <= qn::Money()) {
        error = QStringLiteral("交易金额无效.");
        return 0;
    }
    // A transaction the terminal has taken already is answered again, never charged twice.
    if (Replay(request.transId, text))
        return 1;
    const PosOutcome outcome = Decide(request);
    if (outcome == PosOutcome::Decline) {
        error = QStringLiteral("交易被拒绝：持卡人余额不足.");
        return 0;
    }
    if (outcome == PosOutcome::TimeOut) {
        error = QStringLiteral("终端响应超时.");
        return 0;
    }
    // Without a merchant id the charge is keyed by minus the counter (-5 when it is 5), which
    // cannot meet the positive ids sent and which Replay and Query never find.
    const qint64 id = request.transId > 0 ? request.transId : -nextReference_;
    // Reference and terminal number share the counter before it advances: counter 5 gives
    // POS00000005 and 880000005.
    const Charge charge{request.amount, qn::Money(),
                        QStringLiteral("POS%1").arg(nextReference_, 8, 10, QLatin1Char('0')), 0,
                        NextTerminalId()};
    ++nextReference_;
    charges_.insert(id, charge);
    // Saved before a lost reply returns, so the money is on record although the desk sees a
    // failure; a retry or query with the same TransId then finds it.
    Save();
    if (outcome == PosOutcome::ApproveReplyLost) {
        error = QStringLiteral("终端响应超时.");
        return 0;
    }
    text = Reply(charge.amount, charge.terminalId, charge.reference);
    return 1;
}

int PosDevice::Refund(const PosRequest& request, qint64 terminalId, QString& text, QString& error) {
    // A refund the terminal has made already is answered again, never paid out twice.
    if (Replay(request.transId, text))
        return 1;
    // The original is named by the terminal's own number, as on a real terminal.
    const qint64 original = ByTerminalId(terminalId);
    const auto it = charges_.find(original);
    // Refused when FAF01 names nothing or names a refund row, since refund rows have original set;
    // a refund cannot itself be refunded.
    if (original == 0 || it == charges_.end() || it->original != 0) {
        error = QStringLiteral("原交易[%1]不存在.").arg(terminalId);
        return 0;
    }
    // Refunds add up against the charge: of 100.00 with 70.00 already refunded, 30.00 passes and
    // 30.01 is refused.
    if (request.amount <= qn::Money() || it->refunded + request.amount > it->amount) {
        error = QStringLiteral("退款金额超过原交易可退金额.");
        return 0;
    }
    const PosOutcome outcome = Decide(request);
    if (outcome == PosOutcome::Decline || outcome == PosOutcome::TimeOut) {
        error =
            outcome == PosOutcome::Decline ? QStringLiteral("交易被拒绝.") : QStringLiteral("终端响应超时.");
        return 0;
    }
    // Raised before Save and before a lost reply returns, so a refund whose answer was lost still
    // counts toward the limit.
    it->refunded += request.amount;
    const QString reference = QStringLiteral("POS%1").arg(nextReference_, 8, 10, QLatin1Char('0'));
    // Taken before the counter advances, so it matches the number in the reference.
    const qint64 refundId = NextTerminalId();
    ++nextReference_;
    // The row stores the merchant key of the original; its own key is its TransId, or minus its
    // terminal number when none is sent.
    charges_.insert(request.transId > 0 ? request.transId : -refundId,
                    {request.amount, qn::Money(), reference, original, refundId});
    Save();
    if (outcome == PosOutcome::ApproveReplyLost) {
        error = QStringLiteral("终端响应超时.");
        return 0;
    }
    text = Reply(request.amount, refundId, reference);
    return 1;
}

int PosDevice::Query(qint64 transId, QString& text, QString& error) {
    const auto it = charges_.constFind(transId);
    // A missing TransId reads as 0 and is refused here.
    if (transId <= 0) {
        error = QStringLiteral("交易号无效.");
        return 0;
    }
    if (it == charges_.constEnd()) {
        // An unknown id is an answer, not an error: TransState=0 tells the desk nothing was taken.
        text = QStringLiteral("TransState=0\r\nTransId=%1").arg(transId);
        return 1;
    }
    // A charge given back in full is "refunded" (2); anything else the terminal made is done (1).
    const bool givenBack = it->original == 0 && it->refunded >= it->amount;
    text = QStringLiteral("TransState=%1\r\n").arg(givenBack ? 2 : 1) +
           Reply(it->amount, it->terminalId, it->reference);
    return 1;
}

void PosDevice::Load() {
    if (ledgerFile_.isEmpty())
        return;
    QFile file(ledgerFile_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    // A ledger without next starts the counter at 1, and a stored value below 1 is raised to 1.
    nextReference_ = std::max<qint64>(1, root.value(QStringLiteral("next")).toInteger());
    for (const QJsonValue& v : root.value(QStringLiteral("charges")).toArray()) {
        const QJsonObject o = v.toObject();
        // Amounts are stored as integer units; an entry without terminal takes its id as its
        // terminal number.
        const qint64 id = o.value(QStringLiteral("id")).toInteger();
        // A ledger kept before the terminal numbered its own transactions: its numbers were ours.
        charges_.insert(id, {qn::Money::FromUnits(o.value(QStringLiteral("amount")).toInteger()),
                             qn::Money::FromUnits(o.value(QStringLiteral("refunded")).toInteger()),
                             o.value(QStringLiteral("reference")).toString(),
                             o.value(QStringLiteral("original")).toInteger(),
                             o.value(QStringLiteral("terminal")).toInteger(id)});
    }
}

// Called under the caller's lock after each change. QSaveFile writes aside and commit replaces the
// ledger whole, so an interrupted write keeps the previous file; a file that cannot be opened is
// skipped without a word.
void PosDevice::Save() const {
    if (ledgerFile_.isEmpty())
        return;
    QJsonArray charges;
    for (auto it = charges_.constBegin(); it != charges_.constEnd(); ++it)
        charges.append(QJsonObject{{QStringLiteral("id"), it.key()},
                                   {QStringLiteral("amount"), it->amount.Units()},
                                   {QStringLiteral("refunded"), it->refunded.Units()},
                                   {QStringLiteral("reference"), it->reference},
                                   {QStringLiteral("original"), it->original},
                                   {QStringLiteral("terminal"), it->terminalId}});
    QSaveFile file(ledgerFile_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("next"), nextReference_},
                                             {QStringLiteral("charges"), charges}})
                       .toJson());
        file.commit();
    }
}

PosTerminal::PosTerminal(std::shared_ptr<PosDevice> device) : device_(std::move(device)) {}

qn::HResult PosTerminal::SelectDevice(const QString& device) noexcept {
    // Any name is accepted and the client closed; the name is checked only at Open.
    selected_ = device;
    open_ = false;
    return qn::QN_OK;
}

qn::HResult PosTerminal::Open(bool& opened) noexcept {
    opened = false;
    // Failures show in opened and lastError_; the call itself always returns QN_OK.
    if (selected_ != PosDevice::DeviceName) {
        lastError_ = QStringLiteral("终端设备[%1]不存在.").arg(selected_);
        return qn::QN_OK;
    }
    open_ = device_ && device_->Online();
    if (!open_)
        lastError_ = QStringLiteral("终端未连接.");
    opened = open_;
    return qn::QN_OK;
}

qn::HResult PosTerminal::State(int& state) noexcept {
    // A terminal going offline after Open reads as 0 without closing the client.
    state = open_ && device_->Online() ? 1 : 0;
    return qn::QN_OK;
}

qn::HResult PosTerminal::Transaction(int kind, QString& text, int& result) noexcept {
    // Starts at 0 so every early exit and every exception reports failure.
    result = 0;
    try {
        if (!open_) {
            lastError_ = QStringLiteral("终端没有打开.");
            return qn::QN_OK;
        }
        QString error;
        // Run works on a copy and the caller's text is replaced only on success, so a failed
        // transaction leaves the request text as it was.
        QString reply = text;
        result = device_->Run(kind, reply, error);
        if (result == 1)
            text = reply;
        // Cleared on success, since Run leaves error empty then.
        lastError_ = error;
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return qn::QN_OK;
}

qn::HResult PosTerminal::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
