#pragma once
// The host's network payment clients: "IQNNetPOSWeChat" (WeChat, the patient scans the code the
// desk shows), "IQNNetPOSAliPay" (Alipay, the same), "IQNNetPOSWechatMPay" and
// "IQNNetPOSAlipayMPay" (the desk scans the patient's own payment code). Requests and replies are
// name=value lines joined by "\r\n", the reply replacing the text. Actions: 1 pay ("BillNo" is the
// merchant order number; the reply echoes it, with "WXPayID" or "TradeNo" the service's own number
// and "PayAmount" the amount paid); 3 ask what became of an order ("BillNo=<order>": the reply's
// "TradeState" is SUCCESS when it was paid, USERPAYING while the patient is still paying, NOTPAY or
// CLOSED when nothing was paid, with the keys of a payment's reply).

#include "host/api/qnunknown.h"

#include <QString>

class IQNNetPOS : public IQNUnknown {
public:
    static inline const QUuid IID{"{E6507670-F3E8-4336-BB7A-491A53911D05}"};

    static constexpr int Pay = 1;
    static constexpr int Query = 3;

    virtual qn::HResult IsReady(bool& ready) noexcept = 0;
    // result above 0: done, the reply in text; otherwise the reason as last error.
    virtual qn::HResult Execute(int action, QString& text, int& result) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
