#pragma once

#include "host/api/qnref.h"

#include <QString>

// Base of the host's own interfaces: version, name and the last failure text.
class IQNInterface : public IQNUnknown {
public:
    virtual qn::HResult GetVersion(double& version) noexcept = 0;
    virtual qn::HResult GetName(QString& name) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
