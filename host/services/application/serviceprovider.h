#pragma once
// A provider of one host service: the package finds it by the service's name and asks it for
// the service, a new object for every request (own-instance mode) or one shared object.

#include "host/api/qnpackage.h"

#include <functional>

namespace qnhost {

class ServiceProvider final : public QnPackage {
public:
    using Factory = std::function<QnRef<IQNUnknown>()>;

    ServiceProvider(QString name, Factory factory)
        : QnPackage(std::move(name)), factory_(std::move(factory)) {}

    int Execute(int, int, QString&) noexcept override { return qn::ResultNothing; }
    int QueryService(QnRef<IQNUnknown>& service, int, const QString&) noexcept override {
        try {
            service = factory_();
        } catch (const std::exception& e) {
            lastError_ = QString::fromUtf8(e.what());
            service = {};
        }
        return service ? qn::ResultDone : qn::ResultFailed;
    }

private:
    Factory factory_;
};

} // namespace qnhost
