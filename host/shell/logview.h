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

public slots:
    void Append(const qnhost::LogEntry& entry);
};

} // namespace quinel
