#pragma once
// The client object the package gets for each network payment service name; all of them speak to
// the one simulated payment service of the process.

#include "host/api/iqnnetpos.h"
#include "host/api/qnobject.h"
#include "host/services/devices/netpaygateway.h"

#include <memory>

namespace qnhost {

class NetPosClient final : public QnObject<IQNNetPOS> {
public:
    NetPosClient(QString service, std::shared_ptr<NetPayGateway> gateway)
        : service_(std::move(service)), gateway_(std::move(gateway)) {}

    qn::HResult IsReady(bool& ready) noexcept override;
    qn::HResult Execute(int action, QString& text, int& result) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    QString service_;
    std::shared_ptr<NetPayGateway> gateway_;
    QString lastError_;
};

} // namespace qnhost
