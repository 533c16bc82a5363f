/*
 * Builds and reads the plain texts exchanged with the payment services: order numbers, amount text
 * and fen, the kind-to-client and kind-to-reply-key maps, the CRLF-separated name=value requests
 * for POS clients and commands, the command id lookup, the refund query and signature input, and
 * log masking. Every function is free and keeps no state, apart from the static kind list and the
 * static pattern built on first use.
 */
#include "package/features/deposits/mobilepaytexts.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace mobilepay {

// The time has whole-second precision, so two calls for the same stay within one second give the
// same text.
QString MakeTradeNo(int visitId, const QDateTime& now) {
    return QStringLiteral("No") + QString::number(visitId) + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString AmountText(qn::Money amount) {
    return amount.ToText();
}

// Units() holds 100 per fen, as the division shows; for example 1230000 units gives 12300 fen,
// while 1230050 gives none.
std::optional<qint64> Fen(qn::Money amount) {
    if (amount.Units() % 100 != 0)
        return std::nullopt;
    return amount.Units() / 100;
}

// The client kind is the position in the list: 09 gives 0, 10 gives 1, 12 gives 2 and 13 gives 3;
// any other code, "11" included, gives -1.
int ClientKind(const QString& aao01) {
    static const QStringList kinds = {QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("12"),
                                      QStringLiteral("13")};
    return int(kinds.indexOf(aao01));
}

QString NumberKey(const QString& aao01) {
    if (aao01 == QLatin1String("09") || aao01 == QLatin1String("12"))
        return QStringLiteral("WXPayID");
    if (aao01 == QLatin1String("11"))
        return QStringLiteral("PayBillNo");
    return QStringLiteral("BillNo");
}

// Only the scan kinds 09 and 10 get the HWND line; ACF01, APlace and PayFlag are fixed values for
// every kind.
QString PayRequest(const QString& aao01, quint64 window, const QString& tradeNo, int patientId, int visitId,
                   qn::Money amount) {
    QStringList lines;
    if (aao01 == QLatin1String("09") || aao01 == QLatin1String("10"))
        lines << QStringLiteral("HWND=") + QString::number(window);
    lines << QStringLiteral("BillNo=") + tradeNo << QStringLiteral("VAA01=") + QString::number(patientId)
          << QStringLiteral("VAA07=") + QString::number(visitId) << QStringLiteral("ACF01=2")
          << QStringLiteral("APlace=4") << QStringLiteral("PayFlag=10")
          << QStringLiteral("Amount=") + AmountText(amount);
    return lines.join(QStringLiteral("\r\n"));
}

// APlace is fixed at 5 and TKM at 0. Each arg fills the lowest remaining placeholder, so %10 is
// taken last, by depositId.
QString CommandRequest(int patientId, int visitId, qn::Money amount, const QString& tradeNo, int action,
                       const QString& oldNumber, const QString& method, qint64 depositId) {
    return QStringLiteral(
               "VAA01=%1\r\nVAA07=%2\r\nAPlace=%3\r\nBillAmount=%4\r\nBillID=%5\r\nATYPE=%6\r\nTKM=%7\r\n"
               "VAK01=%8\r\nPayStyle=%9\r\nVBL01=%10")
        .arg(patientId)
        .arg(visitId)
        .arg(5)
        .arg(AmountText(amount), tradeNo)
        .arg(action)
        .arg(oldNumber)
        .arg(0)
        .arg(method)
        .arg(depositId);
}

// Entries are split on ';' and each entry on ','. The name must match exactly, with no trimming
// and no case folding, and the loop never stops early. Example: "Pay,7;Pay,9" gives 9 for "Pay",
// and "Pay" alone gives 0.
int CommandId(const QString& list, const QString& method) {
    int id = 0;
    for (const QString& entry : list.split(u';')) {
        const QStringList fields = entry.split(u',');
        if (fields.size() >= 1 && fields.first() == method)
            id = fields.size() > 1 ? fields.at(1).trimmed().toInt() : 0;
    }
    return id;
}

QString RefundQuery(const QString& appId, const QString& mchId, const QString& refundNo,
                    const QString& tradeNo, qint64 refundFen, qint64 totalFen, const QString& nonce,
                    const QString& sign) {
    // Text values are percent-encoded so that an & or = inside them cannot split the query; the
    // fen amounts go in as plain digits.
    const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    return QStringLiteral(
               "appid=%1&mchid=%2&outRefundNo=%3&outTradeNo=%4&refundFee=%5&totalFee=%6&nonStr=%7&sign=%8")
        .arg(enc(appId), enc(mchId), enc(refundNo), enc(tradeNo), QString::number(refundFen),
             QString::number(totalFen), enc(nonce), enc(sign));
}

QString RefundSignText(const QString& apiKey, const QString& appId, const QString& mchId,
                       const QString& refundNo, const QString& tradeNo, qint64 refundFen, qint64 totalFen,
                       const QString& nonce) {
    // The fields are joined in a fixed order with no separators, so changing the order or adding a
    // separator changes the resulting text.
    return apiKey + appId + mchId + refundNo + tradeNo + QString::number(refundFen) +
           QString::number(totalFen) + nonce;
}

QString Redacted(const QString& text) {
    // Group 1 keeps the key and its '='. The value, up to the next & or line break, is replaced by
    // six asterisks. The key matches regardless of case, but only at the start, after ? or &, or
    // after a line break, so a longer name merely ending in "key" is not masked.
    static const QRegularExpression secret(
        QStringLiteral("((?:^|[?&\\r\\n])(?:apiKey|signKey|key|secret|password)=)[^&\\r\\n]*"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    return masked.replace(secret, QStringLiteral("\\1******"));
}

} // namespace mobilepay
