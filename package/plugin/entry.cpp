// The exports of libQNPatient.so.

#include "package/core/qnapplication.h"
#include "package/plugin/packageentry.h"

namespace {
// The gateway lives from library load to library unload.
struct PackageUnit {
    PackageUnit() { LoadPackageUnit(); }
    ~PackageUnit() { UnloadPackageUnit(); }
} g_unit;
} // namespace

extern "C" Q_DECL_EXPORT qn::HResult CreateInstance(QnRef<IQNExtention>* extension, IQnApplication* app) {
    return PackageCreateInstance(extension, app);
}

// The package ends when the host releases its extension; this entry only answers.
extern "C" Q_DECL_EXPORT int ReleaseInstance() {
    return 0;
}
