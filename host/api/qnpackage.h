#pragma once
// The base of a host package that the package reaches by name (LoadPackage) and drives through
// Execute: a name, version 1, initialised, the text of its last failure, no services.

#include "host/api/iqnextention.h"
#include "host/api/qnobject.h"

class QnPackage : public QnObject<IQNExtention> {
public:
    explicit QnPackage(QString name) : name_(std::move(name)) {}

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
    int QueryService(QnRef<IQNUnknown>& service, int, const QString&) noexcept override {
        service = {};
        return 0;
    }

protected:
    QString lastError_;

private:
    QString name_;
};
