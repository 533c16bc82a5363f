#pragma once
// The insurance log folder: "SIlog" below the host's program folder, where the insurance
// component writes its traces. Created once when the package is attached to the host; a program
// folder that cannot be written (an installed host) gives the folder below the work folder
// instead, so the component always has somewhere to write.

#include <QString>

class TLogWriter {
public:
    TLogWriter(QString packageFile, const QString& programFolder, const QString& workFolder);

    const QString& PackageFile() const { return packageFile_; }
    // The folder made; empty when neither place could be written.
    const QString& Folder() const { return folder_; }

private:
    QString packageFile_;
    QString folder_;
};

// The log writer of the loaded package; none before the host is attached.
const TLogWriter* LogWriter();
void LogWriterListener(int event);
