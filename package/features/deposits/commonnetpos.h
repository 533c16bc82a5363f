#pragma once
// The package's network payment clients, one per kind, each the host's service of its name made on
// first use and kept while the package is loaded: 0 WeChat scan ("IQNNetPOSWeChat"), 1 Alipay scan
// ("IQNNetPOSAliPay"), 2 WeChat payment code ("IQNNetPOSWechatMPay"), 3 Alipay payment code
// ("IQNNetPOSAlipayMPay"). Whether one is available is decided when it is made.

#include "host/api/iqnnetpos.h"
#include "host/api/qnref.h"

#include <QString>

class TCommonNetPos {
public:
    enum Kind { WeChatScan = 0, AlipayScan = 1, WeChatCard = 2, AlipayCard = 3 };

    // The client of the kind; null when the host has none, it is not ready, or making it failed
    // (logged at level 0, category "QNNetPay", action "Create").
    static TCommonNetPos* GetNetPos(int kind);
    // Forgets the clients (the package is unloaded, or a test starts afresh).
    static void Release();
    static QString ServiceName(int kind);

    // True when the client exists and its execute operation answers above 0; the reply replaces
    // the text, the reason of a failure is in LastError.
    static bool Execute(TCommonNetPos* client, int operation, QString& text);
    const QString& LastError() const { return lastError_; }

private:
    explicit TCommonNetPos(int kind);

    QnRef<IQNNetPOS> client_;
    bool available_ = false;
    QString lastError_;
};
