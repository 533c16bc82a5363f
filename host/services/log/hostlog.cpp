/*
 * HostLog appends each entry as one line to a file per day in its folder, switching files when an
 * entry's date changes. Write stamps entries that have no time and masks secrets in the action and
 * detail before anything else happens. The masked entry is then written and, in every case,
 * emitted through EntryWritten, so listeners receive entries even when the file cannot be opened.
 */
#include "host/services/log/hostlog.h"

#include "host/services/log/secretmask.h"

#include <QDir>
#include <QStandardPaths>

namespace qnhost {

QString HostLog::DefaultFolder() {
    // The default folder is the application's local data location plus "/log".
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/log");
}

HostLog::HostLog(QObject* parent) : HostLog(DefaultFolder(), parent) {}

HostLog::HostLog(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {}

QString HostLog::FileFor(const QDate& day) const {
    return folder_ + QStringLiteral("/quinel-") + day.toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

bool HostLog::OpenFor(const QDate& day) {
    // The file that is already open for the same day is reused; any other day closes it and opens
    // that day's file.
    if (file_.isOpen() && fileDay_ == day)
        return true;
    file_.close();
    QDir().mkpath(folder_);
    // The folder's permissions are narrowed to the owner each time a file is opened.
    QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    file_.setFileName(FileFor(day));
    fileDay_ = day;
    // On failure fileDay_ is already set but the file is closed, so the next Write tries to open
    // it again.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // What a workstation did is its owner's to read: not the other users' of the machine.
    file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void HostLog::Write(LogEntry entry) {
    // The date of the entry's own time picks the file, so the stamp is needed before OpenFor.
    if (!entry.time.isValid())
        entry.time = QDateTime::currentDateTime();
    // Secrets are masked here, before the entry reaches the file or any listener.
    entry.detail = MaskSecrets(entry.detail);
    entry.action = MaskSecrets(entry.action);
    if (OpenFor(entry.time.date())) {
        file_.write((LogLine(entry) + u'\n').toUtf8());
        // Flushing after each line hands it to the system at once, so nothing waits in QFile's
        // buffer.
        file_.flush();
    }
    // The signal is emitted whether or not the line reached the file, and it carries the masked
    // texts.
    emit EntryWritten(entry);
}

void HostLog::Write(int level, const QString& module, const QString& category, const QString& action,
                    const QString& detail) {
    // A default QDateTime is invalid, so the other overload stamps the current time.
    Write(LogEntry{QDateTime(), level, module, category, action, detail});
}

} // namespace qnhost
