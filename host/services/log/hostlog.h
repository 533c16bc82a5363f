#pragma once
// The host's log: each entry becomes one line of the day's file <folder>/quinel-YYYYMMDD.log
// (folder by default <user data folder>/log) and is offered to listeners such as the shell's log
// window. Write is the only way in, so whatever must be hidden from the log (secrets in SQL
// parameters, passwords) is masked there, once, for the file and the listeners alike.

#include "host/services/log/logentry.h"

#include <QDate>
#include <QFile>
#include <QObject>

namespace qnhost {

class HostLog : public QObject {
    Q_OBJECT
public:
    static QString DefaultFolder();

    explicit HostLog(QObject* parent = nullptr);
    explicit HostLog(const QString& folder, QObject* parent = nullptr);

    const QString& Folder() const { return folder_; }
    QString FileFor(const QDate& day) const;

    // Stamps the entry with the current time when it has none.
    void Write(LogEntry entry);
    void Write(int level, const QString& module, const QString& category, const QString& action,
               const QString& detail);

signals:
    void EntryWritten(const qnhost::LogEntry& entry);

private:
    bool OpenFor(const QDate& day);

    QString folder_;
    QFile file_;
    QDate fileDay_;
};

} // namespace qnhost
