#pragma once
// The host's find dialog: it searches a data set itself, or hands each request to the find
// handler of the window that opened it.

#include "host/api/iqndataset.h"

class IQNFindHandler : public IQNUnknown {
public:
    static inline const QUuid IID{"{8B2E5F14-6C3D-4A9E-B1F7-2D4C8E6A9F02}"};

    // found false with a message the dialog need not show again (the window showed it).
    virtual qn::HResult Find(const QString& text, bool matchCase, bool down, bool columnOnly,
                             bool& found) noexcept = 0;
};

class IQNFindDialog : public IQNUnknown {
public:
    static inline const QUuid IID{"{8B2E5F14-6C3D-4A9E-B1F7-2D4C8E6A9F01}"};

    virtual qn::HResult ClearFindHandler() noexcept = 0;
    virtual qn::HResult SetFindHandler(IQNFindHandler* handler) noexcept = 0;
    // Opens the dialog on a data set (searching its rows) or, with none, on the find handler.
    virtual qn::HResult Show(IQNDataSet* dataSet, const QString& caption) noexcept = 0;
};
