/*
 * A read-only, unwrapped log pane capped at MaxLines blocks, the oldest dropped first; Append
 * formats each entry with Text and, unless show-all is set, skips entries that are not warnings.
 */
#include "host/shell/logview.h"

namespace quinel {

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setMaximumBlockCount(MaxLines);
    setLineWrapMode(QPlainTextEdit::NoWrap);
}

QString LogView::Text(const qnhost::LogEntry& e) {
    QString where = e.module;
    if (!e.category.isEmpty())
        where += u'/' + e.category;
    return QStringLiteral("%1 [%2] %3 %4: %5")
        .arg(e.time.toString(QStringLiteral("hh:mm:ss")))
        .arg(e.level)
        .arg(where, e.action, e.detail);
}

void LogView::Append(const qnhost::LogEntry& entry) {
    if (!showAll_ && !IsWarning(entry.level))
        return;
    appendPlainText(Text(entry));
}

} // namespace quinel
