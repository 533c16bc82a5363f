#pragma once
// One entry of the host's log, as the package or the host writes it.

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace qnhost {

struct LogEntry {
    QDateTime time;
    int level = 0;
    QString module;
    QString category;
    QString action;
    QString detail;
};

// The entry as one line of the log file: time, level, module, category, action and detail separated
// by tabs; backslashes, tabs and line breaks inside a field are escaped (\\, \t, \n, \r).
QString LogLine(const LogEntry& entry);

} // namespace qnhost

Q_DECLARE_METATYPE(qnhost::LogEntry)
