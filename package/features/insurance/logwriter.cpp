/*
 * Keeps one process-wide TLogWriter, built when the host attaches the package and dropped when it
 * releases it. The constructor picks the first base folder under which "SIlog" can be created and
 * written. LogWriter() hands out the current instance, which is null outside that window.
 */
#include "package/features/insurance/logwriter.h"

#include "package/core/qnapplication.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// A function-local static, so the holder exists before the first attach event is handled.
std::unique_ptr<TLogWriter>& Instance() {
    static std::unique_ptr<TLogWriter> writer;
    return writer;
}

bool Writable(const QString& folder) {
    return QDir().mkpath(folder) && QFileInfo(folder).isWritable();
}

} // namespace

TLogWriter::TLogWriter(QString packageFile, const QString& programFolder, const QString& workFolder)
    : packageFile_(std::move(packageFile)) {
    // The program folder is tried before the work folder, and the first folder that can be written
    // wins. Empty bases are skipped. If neither folder can be used, folder_ stays empty.
    for (const QString& base : {programFolder, workFolder}) {
        if (base.isEmpty())
            continue;
        const QString folder = QDir(base).filePath(QStringLiteral("SIlog"));
        if (Writable(folder)) {
            folder_ = QDir::cleanPath(folder);
            return;
        }
    }
}

const TLogWriter* LogWriter() {
    return Instance().get();
}

void LogWriterListener(int event) {
    TQnApplication& gateway = QnApplication();
    if (event == qn::EventAttached && gateway.HostSet()) {
        // If GetPathInfo throws, this default value is what reaches the constructor.
        IQnPathInfo paths;
        try {
            paths = gateway.GetPathInfo();
        } catch (const std::exception&) {
            // A host without folders: no log folder, said below.
        }
        // Replaces any earlier writer, so attaching a second time rebuilds the folder choice from
        // the host's current paths.
        Instance() = std::make_unique<TLogWriter>(gateway.FileName(), paths.ProgramFolder, paths.WorkFolder);
        if (Instance()->Folder().isEmpty())
            gateway.WriteLog(1, QStringLiteral("Insurance"), QStringLiteral("SIlog"),
                             QStringLiteral("保险日志目录无法创建: %1").arg(paths.ProgramFolder));
    } else if (event == qn::EventReleased) {
        Instance().reset();
    }
}
