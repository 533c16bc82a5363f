#pragma once
// Loads a package library, creates its extension for the application object and releases it again.
//
// The library exports CreateInstance and ReleaseInstance (host/api/iqnapplication.h). A package that
// cannot be loaded, lacks an entry point or reports itself not initialised leaves no extension and
// an error text; for the last case the text is the package's own.

#include "host/api/iqnapplication.h"

#include <QLibrary>
#include <QString>

namespace qnhost {

class PackageLoader {
public:
    // The patient package's file in the program folder.
    static QString PatientPackageFile(const QString& programFolder);

    PackageLoader() = default;
    ~PackageLoader();
    PackageLoader(const PackageLoader&) = delete;
    PackageLoader& operator=(const PackageLoader&) = delete;

    bool Load(const QString& fileName, IQnApplication* app);
    // Drops the extension, lets the package release itself and unloads the library.
    void Unload();

    bool IsLoaded() const { return bool(extension_); }
    const QnRef<IQNExtention>& Extension() const { return extension_; }
    QString FileName() const { return library_.fileName(); }
    const QString& Error() const { return error_; }
    // The package's last error text, or empty when none is loaded.
    QString PackageError() const;

private:
    bool Fail(const QString& text);

    QLibrary library_;
    QnRef<IQNExtention> extension_;
    ReleaseInstanceFunc release_ = nullptr;
    QString error_;
};

} // namespace qnhost
