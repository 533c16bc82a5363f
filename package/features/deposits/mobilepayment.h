#pragma once
// A deposit paid through a network payment service (the scanned WeChat and Alipay codes, the
// patient's own payment codes, a payment interface command), once whatever fails. Every payment is
// written to the database before the service is asked (QNPatient_NetPay_Begin), keyed by the
// merchant order number it is given and by the stay; the service's answer is written after
// (QNPatient_NetPay_Result) and the deposit's save books it. An answer counts only when it names
// this order and confirms this amount: one lost, doubtful or naming another order leaves the
// payment open, and before anything else is asked for that stay the service is asked what became
// of the order. A payment confirmed and never booked (the desk stopped, the save failed) is
// answered again to the next collection of the same method and amount, never charged again.

#include "common/money.h"

#include <QString>

class TMemTable;

namespace netpay {
inline constexpr int Sent = 0;
inline constexpr int Paid = 1;
inline constexpr int Booked = 2;
inline constexpr int Failed = 3;
inline constexpr int Unconfirmed = 5;
} // namespace netpay

struct TNetPayIntent {
    qint64 Id = 0;
    QString Order; // the merchant order number the service was given
    int Kind = 0;  // 1 payment, 2 refund
    QString Method;
    QString MethodName;
    int PatientId = 0;
    int VisitId = 0;
    qint64 DepositId = 0;
    qn::Money Requested;
    qn::Money Confirmed;
    int State = -1; // -1: no such payment
    QString Number; // the service's transaction number
    QString Reason;
};

class TMobilePayment {
public:
    // window: the bill's handle, sent to the scan clients. commandList: the payment interface
    // commands (parameter 312 of 100/103010), for kind "11".
    explicit TMobilePayment(quint64 window = 0, QString commandList = QString())
        : window_(window), commandList_(std::move(commandList)) {}

    // Pays the stay's deposit with the method (name and kind "09", "10", "11", "12", "13"). True
    // with the payment confirmed; the service's number and amount are in it. False with the reason
    // in error: the payment is then closed (nothing taken) or open (the cashier sees why and the
    // next try asks the service first).
    bool Pay(const QString& kind, const QString& method, int patientId, int visitId, qn::Money amount,
             TNetPayIntent& paid, QString& error);
    // Refunds a deposit paid by a payment interface command (action 2), once: asked again, the same
    // refund order is sent. True with the refund's number and amount in it.
    bool RefundByCommand(const QString& method, int patientId, int visitId, qint64 depositId,
                         qn::Money amount, const QString& oldNumber, TNetPayIntent& refund, QString& error);
    // Asks the service what became of a payment whose answer is unknown or doubtful and records it;
    // answers the state afterwards.
    int Reconcile(qint64 id, QString& error);

    static TNetPayIntent Read(qint64 id);
    // The stay's payments not booked (sent, paid, doubtful), oldest first.
    static void LoadOpen(TMemTable& table, int visitId);
    static qint64 Begin(int kind, qint64 depositId, const QString& method, const QString& methodName,
                        int patientId, int visitId, qn::Money amount, const QString& order,
                        QString& orderOut);
    static void Record(qint64 id, int state, qn::Money confirmed, const QString& number,
                       const QString& reason);

private:
    // The service asked: 1 pay, 2 refund, 3 ask about the order. The reply replaces text.
    bool Ask(const TNetPayIntent& intent, int action, QString& text, QString& error);
    // Reads a reply to the intent: paid, doubtful (with why), or -1 when it is not about this order.
    int Confirm(const TNetPayIntent& intent, const QString& reply, qn::Money& amount, QString& number,
                QString& reason) const;
    // The stay's open payments settled before a new one: one confirmed for this method and amount
    // is answered in paid.
    bool SettleOpen(const QString& kind, int visitId, qn::Money amount, TNetPayIntent& paid, QString& error);
    int CommandIdOf(const QString& method) const;

    quint64 window_;
    QString commandList_;
};
