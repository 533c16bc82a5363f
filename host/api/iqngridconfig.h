#pragma once

#include "host/api/iqninterface.h"

// The host's store of grid layouts: one layout XML per module, window class, grid and user.
// Open fixes the key the other calls work on. Edit shows the host's layout editor over the
// package's layout XML (owned by the window handle); when the user confirms, the edited layout is
// stored and confirmed is true, and GetLayout answers it.
class IQNGridConfig : public IQNInterface {
public:
    static inline const QUuid IID{"{6C2E4B1A-93D7-4F08-A5E2-1B7D0C3F8E64}"};

    virtual qn::HResult Open(const QString& module, const QString& windowClass,
                             const QString& gridName) noexcept = 0;
    virtual qn::HResult Edit(const QString& layoutXml, quintptr hwnd, bool& confirmed) noexcept = 0;
    virtual qn::HResult HasLayout(bool& has) noexcept = 0;
    virtual qn::HResult GetLayout(QString& xml) noexcept = 0;
    virtual qn::HResult SaveLayout(const QString& xml) noexcept = 0;
    virtual qn::HResult Delete() noexcept = 0;
};
