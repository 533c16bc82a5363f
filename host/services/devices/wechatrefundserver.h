#pragma once
// The simulated WeChat scan refund endpoint: an HTTP server on a loopback port that takes
// "GET /refund?appid=&mchid=&outRefundNo=&outTradeNo=&refundFee=&totalFee=&nonStr=&sign=" and
// answers the XML a refund service answers (<xml><return_code/><result_code/><refund_id/></xml>).
// It checks the signature: the MD5 (lower-case hex) of the API key, appid, mchid, the refund
// number, the order, both fees, the nonce and the signing text, the two secrets being its own
// copies and never read from the request; a nonce used before is refused. The refund itself is
// given by the payment service, once per refund number.

#include "host/services/devices/netpaygateway.h"

#include <QObject>
#include <QQueue>
#include <QSet>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace qnhost {

struct WeChatRefundSecrets {
    QString appId;
    QString mchId;
    QString apiKey;
    QString signKey;
};

class WeChatRefundServer : public QObject {
public:
    WeChatRefundServer(std::shared_ptr<NetPayGateway> gateway, WeChatRefundSecrets secrets,
                       QObject* parent = nullptr);
    ~WeChatRefundServer() override;

    // Listens on 127.0.0.1 (port 0: any free one); false when it cannot.
    bool Listen(quint16 port = 0);
    quint16 Port() const;
    QString Url() const; // "http://127.0.0.1:<port>/refund"
    // Requests received (their query texts), in order.
    QStringList Requests() const { return requests_; }
    // The next requests are answered with these HTTP statuses instead.
    QQueue<int> statusFaults;

    // The reply's XML to a query text (percent-encoded as it came).
    QString Answer(const QString& query);

private:
    void Serve(QTcpSocket* socket);

    std::shared_ptr<NetPayGateway> gateway_;
    WeChatRefundSecrets secrets_;
    QTcpServer* server_;
    QSet<QString> nonces_;
    QStringList requests_;
};

// The signature of a refund request as both ends compute it.
QString WeChatRefundSign(const QString& apiKey, const QString& appId, const QString& mchId,
                         const QString& refundNo, const QString& tradeNo, const QString& refundFee,
                         const QString& totalFee, const QString& nonce, const QString& signKey);

} // namespace qnhost
