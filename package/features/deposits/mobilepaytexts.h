#pragma once
// The texts the network payment services are sent and answer: the merchant order number, amounts in
// their shortest decimal form and in fen, the payment requests of the four clients and of the payment
// interface commands, the command id of a method, and the refund request's URL.

#include "common/money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace mobilepay {

// "No" + the stay + the workstation's time as yyyyMMddhhmmss.
QString MakeTradeNo(int visitId, const QDateTime& now);
// The amount's shortest decimal form: no trailing zeros, no thousands separator.
QString AmountText(qn::Money amount);
// The amount in fen (hundredths), exact; none when it holds a fraction of a fen.
std::optional<qint64> Fen(qn::Money amount);

// The kind's client (TCommonNetPos::Kind) for a payment kind "09", "10", "12", "13"; -1 otherwise.
int ClientKind(const QString& aao01);
// The reply key holding the service's transaction number for the kind.
QString NumberKey(const QString& aao01);

// A network payment's request; the two scan kinds begin with the window's handle.
QString PayRequest(const QString& aao01, quint64 window, const QString& tradeNo, int patientId, int visitId,
                   qn::Money amount);
// A payment interface command's request (action 1 pay, 2 refund, 3 ask about tradeNo).
QString CommandRequest(int patientId, int visitId, qn::Money amount, const QString& tradeNo, int action,
                       const QString& oldNumber, const QString& method, qint64 depositId);
// The command id of the method in the list "name,id;name,id": the later entry wins; 0 when none or
// not a number.
int CommandId(const QString& list, const QString& method);

// The refund request's query: the values percent-encoded, neither secret in it (the signature
// covers them).
QString RefundQuery(const QString& appId, const QString& mchId, const QString& refundNo,
                    const QString& tradeNo, qint64 refundFen, qint64 totalFen, const QString& nonce,
                    const QString& sign);
// The text the signature is made of, but for the signing text, which only the host adds.
QString RefundSignText(const QString& apiKey, const QString& appId, const QString& mchId,
                       const QString& refundNo, const QString& tradeNo, qint64 refundFen, qint64 totalFen,
                       const QString& nonce);
// A URL or text with the values of secret-named query keys and name=value lines masked.
QString Redacted(const QString& text);

} // namespace mobilepay
