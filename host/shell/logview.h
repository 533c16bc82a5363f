#pragma once
// The log window: entries as they are written, newest at the bottom.

#include "host/services/log/logentry.h"

#include <QPlainTextEdit>

namespace quinel {

class LogView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLines = 5000;

    explicit LogView(QWidget* parent = nullptr);

    // "hh:mm:ss [level] module/category action: detail" with line breaks of the detail kept.
    static QString Text(const qnhost::LogEntry& entry);

    // Every entry, or (the default) only failures and warnings: levels 2 (termination) and 5.
    void SetShowAll(bool all) { showAll_ = all; }
    static bool IsWarning(int level) { return level == 2 || level == 5; }

public slots:
    void Append(const qnhost::LogEntry& entry);

private:
    bool showAll_ = false;
};

} // namespace quinel
