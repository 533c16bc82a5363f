/*
 * Serves refund requests over HTTP on the loopback address. Each connection's bytes are buffered
 * until the header ends; a GET's query string goes to Answer and the XML reply is sent with the
 * connection closed. Answer checks the merchant ids against the configured secrets, recomputes an
 * MD5 signature from the fields in a fixed order, refuses a nonce and signature pair already seen,
 * and only then asks the shared gateway for the refund. Tests may queue HTTP status faults, each
 * answered in place of one request.
 */
#include "host/services/devices/wechatrefundserver.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace qnhost {

namespace {

// return_code tells whether the request was taken, result_code whether the refund was made; empty
// parts are left out, and only the message is escaped.
QString Xml(const QString& returnCode, const QString& resultCode, const QString& refundId,
            const QString& message) {
    QString xml = QStringLiteral("<xml><return_code>%1</return_code>").arg(returnCode);
    if (!message.isEmpty())
        xml += QStringLiteral("<return_msg>%1</return_msg>").arg(message.toHtmlEscaped());
    if (!resultCode.isEmpty())
        xml += QStringLiteral("<result_code>%1</result_code>").arg(resultCode);
    if (!refundId.isEmpty())
        xml += QStringLiteral("<refund_id>%1</refund_id>").arg(refundId);
    return xml + QStringLiteral("</xml>");
}

} // namespace

QString WeChatRefundSign(const QString& apiKey, const QString& appId, const QString& mchId,
                         const QString& refundNo, const QString& tradeNo, const QString& refundFee,
                         const QString& totalFee, const QString& nonce, const QString& signKey) {
    // Plain concatenation in this order with no separators, so both sides must join the same
    // fields the same way; the MD5 hex comes out in lower case.
    const QString text = apiKey + appId + mchId + refundNo + tradeNo + refundFee + totalFee + nonce + signKey;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

WeChatRefundServer::WeChatRefundServer(std::shared_ptr<NetPayGateway> gateway, WeChatRefundSecrets secrets,
                                       QObject* parent)
    : QObject(parent), gateway_(std::move(gateway)), secrets_(std::move(secrets)),
      server_(new QTcpServer(this)) {
    QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection on each signal, so connections arriving together are all
        // served.
        while (QTcpSocket* socket = server_->nextPendingConnection())
            Serve(socket);
    });
}

WeChatRefundServer::~WeChatRefundServer() = default;

bool WeChatRefundServer::Listen(quint16 port) {
    // Binds to the loopback address only; port 0 lets the system choose, which Port and Url then
    // report.
    return server_->listen(QHostAddress::LocalHost, port);
}

quint16 WeChatRefundServer::Port() const {
    return server_->serverPort();
}

QString WeChatRefundServer::Url() const {
    return QStringLiteral("http://127.0.0.1:%1/refund").arg(Port());
}

QString WeChatRefundServer::Answer(const QString& query) {
    requests_.append(query);
    const QUrlQuery q(query);
    const auto value = [&](const char* key) {
        return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    // Computed from the received fields and the local keys before any check is made.
    const QString sign = WeChatRefundSign(secrets_.apiKey, value("appid"), value("mchid"),
                                          value("outRefundNo"), value("outTradeNo"), value("refundFee"),
                                          value("totalFee"), value("nonStr"), secrets_.signKey);
    // appid and mchid must match before the signature is looked at.
    if (value("appid") != secrets_.appId || value("mchid") != secrets_.mchId)
        return Xml(QStringLiteral("FAIL"), QString(), QString(), QStringLiteral("商户号不符"));
    // Compared ignoring case, so an upper-case hex signature also passes.
    if (sign.compare(value("sign"), Qt::CaseInsensitive) != 0)
        return Xml(QStringLiteral("FAIL"), QString(), QString(), QStringLiteral("签名错误"));
    if (nonces_.contains(value("nonStr") + u'|' + value("sign")))
        return Xml(QStringLiteral("FAIL"), QString(), QString(), QStringLiteral("重复的请求"));
    // Recorded before the gateway is asked, so the same nonce and sign are refused as a repeat
    // even when the first refund failed.
    nonces_.insert(value("nonStr") + u'|' + value("sign"));
    QString refundId;
    QString error;
    // refundFee is taken as fen, and text that is no number reads as 0; a gateway refusal still
    // has return_code SUCCESS, with result_code FAIL.
    if (!gateway_->Refund(value("outTradeNo"), value("outRefundNo"), value("refundFee").toLongLong(),
                          refundId, error))
        return Xml(QStringLiteral("SUCCESS"), QStringLiteral("FAIL"), QString(), error);
    return Xml(QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS"), refundId, QString());
}

void WeChatRefundServer::Serve(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // One buffer per connection, kept alive by the read handler that shares it.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Only the header is awaited: the first blank line ends the request and any body is
        // ignored.
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
        int status = 200;
        QByteArray body;
        // A request that is not GET gets 405 with an empty body and leaves the queued faults
        // untouched.
        if (requestLine.size() < 2 || requestLine[0] != "GET") {
            status = 405;
        } else if (!statusFaults.isEmpty()) {
            // A queued fault answers with its status and an empty body; Answer is not called, so
            // no nonce is used and the gateway is not asked.
            status = statusFaults.dequeue();
        } else {
            const QByteArray target = requestLine[1];
            const int mark = target.indexOf('?');
            body = Answer(mark < 0 ? QString() : QString::fromLatin1(target.mid(mark + 1))).toUtf8();
        }
        // Every status other than 200 or 405 is sent with the reason Server Error.
        const QByteArray reason = status == 200   ? "OK"
                                  : status == 405 ? "Method Not Allowed"
                                                  : "Server Error";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                      "\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // One answer per connection; the disconnected signal then frees the socket through
        // deleteLater.
        socket->disconnectFromHost();
    });
}

} // namespace qnhost
