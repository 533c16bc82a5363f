/*
 * Runs a package library's life cycle. Load first unloads any earlier package, then loads the
 * file, resolves both entry points, creates the extension and checks that it reports itself
 * initialised. Every failure goes through Fail, which records the text and unloads, so a failed
 * Load holds nothing. Unload releases the extension reference first, then calls ReleaseInstance,
 * then unloads the library.
 */
#include "host/services/application/packageloader.h"

#include <QFileInfo>

namespace qnhost {

QString PackageLoader::PatientPackageFile(const QString& programFolder) {
    return programFolder + QStringLiteral("/libQNPatient.so");
}

PackageLoader::~PackageLoader() {
    // Destruction unloads, so the package is released even if the owner never calls Unload.
    Unload();
}

bool PackageLoader::Fail(const QString& text) {
    error_ = text;
    Unload();
    return false;
}

bool PackageLoader::Load(const QString& fileName, IQnApplication* app) {
    // Unloading first means a loader reused for another file never keeps the earlier package.
    Unload();
    error_.clear();
    const QString name = QFileInfo(fileName).fileName();
    if (!QFileInfo::exists(fileName))
        return Fail(QStringLiteral("功能包文件[%1]不存在").arg(fileName));
    library_.setFileName(fileName);
    // The package's code stays mapped after release: Qt keeps pointers into it (meta-objects,
    // registered types, posted deletions of its widgets) until the application object is gone.
    library_.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library_.load())
        return Fail(QStringLiteral("功能包[%1]不能加载: %2").arg(name, library_.errorString()));
    auto create = reinterpret_cast<CreateInstanceFunc>(library_.resolve("CreateInstance"));
    auto release = reinterpret_cast<ReleaseInstanceFunc>(library_.resolve("ReleaseInstance"));
    if (!create || !release)
        return Fail(
            QStringLiteral("功能包[%1]没有导出%2")
                .arg(name, create ? QStringLiteral("ReleaseInstance") : QStringLiteral("CreateInstance")));

    // From here on the package has state of its own to release, whatever CreateInstance answers.
    release_ = release;
    const qn::HResult hr = create(&extension_, app);
    // A null extension fails whatever hr says. The code is shown as eight hex digits, so 5 appears
    // as 00000005.
    if (!extension_)
        return Fail(QStringLiteral("功能包[%1]没有创建实例(错误码0x%2)")
                        .arg(name)
                        .arg(quint32(hr), 8, 16, QChar(u'0')));
    bool initialized = false;
    if (!qn::Succeeded(hr) || !qn::Succeeded(extension_->GetInitialized(initialized)) || !initialized) {
        // The package's own error is read before Fail drops the extension, because PackageError
        // needs the extension.
        QString reason = PackageError();
        if (reason.isEmpty())
            reason = QStringLiteral("未说明原因");
        return Fail(QStringLiteral("功能包[%1]初始化失败: %2").arg(name, reason));
    }
    return true;
}

QString PackageLoader::PackageError() const {
    QString text;
    if (extension_)
        extension_->GetLastError(text);
    return text;
}

void PackageLoader::Unload() {
    // The host's reference is dropped before ReleaseInstance runs, so the package releases itself
    // with no host hold left on its object.
    extension_.reset();
    if (release_) {
        release_();
        release_ = nullptr;
    }
    if (library_.isLoaded())
        library_.unload();
}

} // namespace qnhost
