#pragma once
// A provider of one host service: the package finds it by the service's name and asks it for
// the service, a new object for every request (own-instance mode) or one shared object.

#include "host/api/iqnextention.h"
#include "host/api/qnobject.h"

#include <functional>

namespace qnhost {

class ServiceProvider final : public QnObject<IQNExtention> {
public:
    using Factory = std::function<QnRef<IQNUnknown>()>;

    ServiceProvider(QString name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}

    qn::HResult GetVersion(double& version) noexcept override {
        version = 1.0;
        return qn::QN_OK;
    }
    qn::HResult GetName(QString& name) noexcept override {
        name = name_;
        return qn::QN_OK;
    }
    qn::HResult GetLastError(QString& text) noexcept override {
        text = lastError_;
        return qn::QN_OK;
    }
    qn::HResult GetInstance(quintptr& module) noexcept override {
        module = 0;
        return qn::QN_OK;
    }
    qn::HResult GetInitialized(bool& initialized) noexcept override {
        initialized = true;
        return qn::QN_OK;
    }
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
    QString name_;
    Factory factory_;
    QString lastError_;
};

} // namespace qnhost
