/*
 * Finds the shared object holding this code by asking the dynamic loader which module contains one
 * of its own functions, and reports the version string stamped in at build time.
 */
#include "package/core/packagemodule.h"

#include "package/core/version.h"

#include <QFileInfo>
#include <dlfcn.h>

namespace {
Dl_info ModuleInfo() {
    Dl_info info{};
    // Taking the address of a function in this module makes dladdr answer for the package's own
    // file, not for the executable that loaded it.
    dladdr(reinterpret_cast<const void*>(&PackageModuleHandle), &info);
    return info;
}
} // namespace

quintptr PackageModuleHandle() {
    return reinterpret_cast<quintptr>(ModuleInfo().dli_fbase);
}

QString PackageFileName() {
    const Dl_info info = ModuleInfo();
    // info starts zeroed, so a null name means dladdr found nothing.
    if (!info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

QString PackageRawFileVersion() {
    return QStringLiteral(QN_PACKAGE_FILE_VERSION);
}
