#pragma once
// Giving a deposit back through the service that took it: the WeChat scan refund, sent as an HTTP
// request to the refund address the hospital configured (WeChat settings of 7100/7101001: Url,
// AppID, MchID, ApiKey), and the refund of a payment interface command. Each refund is written
// before it is asked (keyed by the deposit), and asked again it names the same refund, which the
// service gives once. The request is signed by the host with the signing text only the host keeps;
// neither the key nor the signing text travels in the request, and the address is logged with
// secrets masked. A refund of a scanned payment without its address or its transaction number
// stops: it is never given back in the database alone.

#include "common/money.h"

#include <QString>

class TPrepayBill;

struct TWeChatConfig {
    QString Url;
    QString AppId;
    QString MchId;
    QString ApiKey;
    static TWeChatConfig Read();
};

class TMobileRefund {
public:
    explicit TMobileRefund(TPrepayBill& bill) : bill_(bill) {}

    // The refund's steps for the method chosen (kind "09": the HTTP refund; "11": the command
    // refund) of the deposit in the bill's record; the record's VBL11 becomes the refund's number.
    // Raises with the reason when the refund cannot be made or fails.
    void Run(qint64 depositId, const QString& kind, const QString& method);
    // After the refund is saved: the refund asked of the service is booked.
    void Booked();

    // The WeChat scan refund: false when the service answered that it did not refund.
    bool RefundWechatScan(qint64 depositId, const QString& tradeNo, qn::Money paid, qn::Money refund,
                          QString& refundId);
    // The HTTP GET: status and reply; raises when no answer came.
    static int HttpGet(const QString& url, QString& statusText, QString& reply);

private:
    TPrepayBill& bill_;
    qint64 intent_ = 0;
};
