/*
 * Passes a client's actions to the shared payment gateway under this client's service name and
 * keeps the gateway's error for GetLastError; readiness follows the gateway's online flag.
 */
#include "host/services/devices/netposclient.h"

namespace qnhost {

qn::HResult NetPosClient::IsReady(bool& ready) noexcept {
    ready = gateway_ && gateway_->online;
    return qn::QN_OK;
}

qn::HResult NetPosClient::Execute(int action, QString& text, int& result) noexcept {
    try {
        lastError_.clear();
        result = gateway_->Run(service_, action, text, lastError_);
        return qn::QN_OK;
    } catch (...) {
        result = 0;
        return qn::QN_FAIL;
    }
}

qn::HResult NetPosClient::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
