/*
 * Keeps one network payment client per kind in a four-slot table that lives for the process.
 * GetNetPos makes a kind's client the first time it is asked for, Release empties every slot, and
 * Execute runs one operation through a client.
 */
#include "package/features/deposits/commonnetpos.h"

#include "package/core/qnapplication.h"

#include <array>
#include <memory>

namespace {

struct TSlot {
    bool made = false;
    std::unique_ptr<TCommonNetPos> client;
};

std::array<TSlot, 4>& Slots() {
    static std::array<TSlot, 4> all;
    return all;
}

} // namespace

QString TCommonNetPos::ServiceName(int kind) {
    switch (kind) {
    case WeChatScan:
        return QStringLiteral("IQNNetPOSWeChat");
    case AlipayScan:
        return QStringLiteral("IQNNetPOSAliPay");
    case WeChatCard:
        return QStringLiteral("IQNNetPOSWechatMPay");
    case AlipayCard:
        return QStringLiteral("IQNNetPOSAlipayMPay");
    default:
        return QString();
    }
}

TCommonNetPos::TCommonNetPos(int kind) {
    client_ = QnApplication().GetTypedService<IQNNetPOS>(ServiceName(kind));
    bool ready = false;
    // Available only when the host has the service and IsReady succeeds and reports ready; this is
    // decided once and never checked again.
    available_ = client_ && qn::Succeeded(client_->IsReady(ready)) && ready;
}

TCommonNetPos* TCommonNetPos::GetNetPos(int kind) {
    if (kind < 0 || kind > 3)
        return nullptr;
    TSlot& slot = Slots()[size_t(kind)];
    // Marked as made before construction, so a kind whose client threw is not tried again until
    // Release; until then it answers null.
    if (!slot.made) {
        slot.made = true;
        try {
            slot.client.reset(new TCommonNetPos(kind));
        } catch (const std::exception& e) {
            QnApplication().WriteLog(0, QStringLiteral("QNNetPay"), QStringLiteral("Create"),
                                     QString::fromUtf8(e.what()));
        }
    }
    return slot.client && slot.client->available_ ? slot.client.get() : nullptr;
}

void TCommonNetPos::Release() {
    for (TSlot& slot : Slots()) {
        slot.made = false;
        slot.client.reset();
    }
}

bool TCommonNetPos::Execute(TCommonNetPos* client, int operation, QString& text) {
    if (!client || !client->client_)
        return false;
    int result = 0;
    client->lastError_.clear();
    // Any result of 0 or below fails. The error is cleared first, so LastError tells only about
    // this call.
    if (!qn::Succeeded(client->client_->Execute(operation, text, result)) || result <= 0) {
        client->client_->GetLastError(client->lastError_);
        return false;
    }
    return true;
}
