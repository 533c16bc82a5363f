#pragma once
// The simulated bank-card terminal ("UnionPayPOS"): what a cashier trains on and what tests
// script. The terminal keeps its own record of what it charged, by the merchant's transaction id
// the package sends (the id of the transaction it recorded before asking), so that a payment whose
// answer was lost can be asked about again and is never charged twice. Like a real terminal it
// answers with a transaction number of its own ("TransId"), and a refund must name the original
// by that number ("FAF01"). Asked about a charge it has given back in full, it says so
// ("TransState=2"). An operator decides each payment: the shell shows a small window (approve,
// decline, time out); without one the terminal approves. Tests queue decisions and read the
// requests the terminal received.

#include "common/money.h"
#include "host/api/iqnposclient.h"
#include "host/api/qnobject.h"

#include <QHash>
#include <QMutex>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <memory>

namespace qnhost {

// What the terminal does with the next transaction.
enum class PosOutcome {
    Approve,
    Decline,         // the bank refuses: nothing taken
    TimeOut,         // no answer and nothing taken
    ApproveReplyLost // the money is taken, the answer never reaches the cashier's desk
};

// A transaction as the terminal saw it.
struct PosRequest {
    int kind = 0;
    QString text;
    qn::Money amount;
    qint64 transId = 0;
};

// The terminal itself, shared by every client object of the process: its record of charges,
// the operator and the script of the tests. The record is kept in a file when one is named, so
// that it outlives the program as a real terminal's does.
class PosDevice {
public:
    explicit PosDevice(QString ledgerFile = QString());

    // Devices the terminal answers to; opening another name fails.
    static inline const QString DeviceName = QStringLiteral("UnionPayPOS");

    bool Online() const;
    void SetOnline(bool online);
    // Decides a payment or refund when no outcome is queued; the shell's training window.
    std::function<PosOutcome(const PosRequest&)> Operator;
    void Queue(PosOutcome outcome);
    // Every transaction text received, in order.
    QStringList Requests() const;
    // What the terminal holds: the money charged less the money given back.
    qn::Money Held() const;

    // Runs a transaction: 1 with the reply in text, or 0 with the reason in error.
    int Run(int kind, QString& text, QString& error);

private:
    // A payment, or a refund of the payment "original" (the merchant's id of it); terminalId is
    // the terminal's own number of the transaction.
    struct Charge {
        qn::Money amount;
        qn::Money refunded;
        QString reference;
        qint64 original = 0;
        qint64 terminalId = 0;
    };

    PosOutcome Decide(const PosRequest& request);
    // The answer again to a transaction the terminal knows; false when it does not.
    bool Replay(qint64 transId, QString& text) const;
    int Pay(const PosRequest& request, QString& text, QString& error);
    int Refund(const PosRequest& request, qint64 original, QString& text, QString& error);
    int Query(qint64 transId, QString& text, QString& error);
    // The merchant's id of the charge the terminal numbered terminalId; 0 when none.
    qint64 ByTerminalId(qint64 terminalId) const;
    qint64 NextTerminalId() { return kTerminalBase + nextReference_; }
    static constexpr qint64 kTerminalBase = 880000000;
    void Load();
    void Save() const;

    mutable QMutex mutex_;
    QString ledgerFile_;
    bool online_ = true;
    QQueue<PosOutcome> queued_;
    QStringList requests_;
    QHash<qint64, Charge> charges_;
    qint64 nextReference_ = 1;
};

// The client object the package gets for "IQNPOSClient".
class PosTerminal final : public QnObject<IQNPOSClient> {
public:
    explicit PosTerminal(std::shared_ptr<PosDevice> device);

    qn::HResult SelectDevice(const QString& device) noexcept override;
    qn::HResult Open(bool& opened) noexcept override;
    qn::HResult State(int& state) noexcept override;
    qn::HResult Transaction(int kind, QString& text, int& result) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    std::shared_ptr<PosDevice> device_;
    QString selected_;
    bool open_ = false;
    QString lastError_;
};

} // namespace qnhost
