#pragma once
// How the data adapters answer the host: the action runs, and an exception becomes QN_FAIL with
// its message kept as the adapter's last error, so that none crosses the boundary.

#include "host/api/qnunknown.h"
#include "package/core/qnerror.h"

#include <QString>
#include <exception>

template <class Action> qn::HResult BoundaryCall(QString& lastError, Action&& action) noexcept {
    try {
        action();
        return qn::QN_OK;
    } catch (const EQnError& e) {
        lastError = e.Message();
    } catch (const std::exception& e) {
        lastError = QString::fromUtf8(e.what());
    } catch (...) {
        lastError = QStringLiteral("未知错误.");
    }
    return qn::QN_FAIL;
}
