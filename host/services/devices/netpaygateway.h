#pragma once
// The simulated network payment service behind the four scanned-code clients and the payment
// interface commands: what a cashier trains on and what tests script. It keeps its own record of
// orders by the merchant order number the desk sends, so that an order whose answer was lost can be
// asked about and is never paid twice; a second payment of an order it knows answers that order
// again. An operator decides each payment (the shell's window shows the code to scan): approve,
// decline, or leave the patient scanning (the order stays waiting and may be approved later).
// Tests queue outcomes, among them the faults a real service shows: the answer lost after the
// money was taken, an answer delivered twice (again as the answer to the next request), an answer
// naming another order, an amount other than the order's, an answer without the amount, no
// answer at all. Refunds are given once per refund number.

#include "common/money.h"

#include <QHash>
#include <QMutex>
#include <QQueue>
#include <QStringList>
#include <functional>

namespace qnhost {

enum class NetPayOutcome {
    Approve,
    Decline,          // the patient cancels: nothing paid
    Scanning,         // no answer yet: the patient is still paying (the order waits)
    TimeOut,          // no answer, and the order never reached the service
    ApproveReplyLost, // paid, the answer never reaches the desk
    AnswerTwice,      // paid; the same answer comes again as the answer to the next request
    OtherOrder,       // paid; the answer names another order
    WrongAmount,      // paid, but a cent more than the order
    NoAmount          // paid; the answer leaves the amount out
};

struct NetPayRequest {
    QString service; // the client's name, or "IQNCommonHttpCmd" for a payment command
    QString billNo;
    qn::Money amount;
    QString text;
};

class NetPayGateway {
public:
    static inline const QStringList Services = {
        QStringLiteral("IQNNetPOSWeChat"), QStringLiteral("IQNNetPOSAliPay"),
        QStringLiteral("IQNNetPOSWechatMPay"), QStringLiteral("IQNNetPOSAlipayMPay")};

    std::function<NetPayOutcome(const NetPayRequest&)> Operator;
    bool online = true;
    void Queue(NetPayOutcome outcome);
    QStringList Requests() const;
    // The money paid less the money given back.
    qn::Money Held() const;
    int Payments() const; // orders paid
    // Orders whose patient is still paying; Finish decides one (paid or not).
    QStringList Waiting() const;
    void Finish(const QString& billNo, bool paid);

    // A client's action (1 pay, 3 ask; asked about an order still waiting, the operator decides it): 1 with
    // the reply in text, 0 with the reason in error.
    int Run(const QString& service, int action, QString& text, QString& error);
    // A payment interface command ("ATYPE" 1 pay, 2 refund of "TKM", 3 ask about "BillID").
    int Command(int command, QString& text);
    // Gives back fen of the order (its merchant number or the service's number), once per refund
    // number: the refund's id, or false with the reason.
    bool Refund(const QString& order, const QString& refundNo, qint64 fen, QString& refundId, QString& error);

private:
    struct Order {
        QString service;
        qn::Money amount;
        int state = 0; // 0 waiting, 1 paid, 2 closed
        QString payId;
        qn::Money refunded;
        bool noAmount = false;
    };
    NetPayOutcome Decide(const NetPayRequest& request);
    QString Reply(const QString& billNo, const Order& order, bool query) const;
    int Pay(const QString& service, QString& text, QString& error);
    int Query(QString& text, QString& error);

    mutable QMutex mutex_;
    QQueue<NetPayOutcome> queued_;
    QStringList requests_;
    QHash<QString, Order> orders_;
    QHash<QString, QString> refunds_; // refund number → refund id
    QString stale_;                   // an answer to deliver again
    qint64 next_ = 1;
};

} // namespace qnhost
