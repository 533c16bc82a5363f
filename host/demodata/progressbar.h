#pragma once
// A progress bar on a terminal: the stage, a bar, the share done, the rate and the time left
// estimated from the rate so far. Redrawn in place at most ten times a second; on something
// other than a terminal one line every ten per cent.

#include <QElapsedTimer>
#include <QString>

class QTextStream;

namespace qndemo {

class ProgressBar {
public:
    explicit ProgressBar(QTextStream& out, bool terminal = IsTerminal());

    void Show(const QString& stage, qint64 done, qint64 total);
    // Ends the line.
    void Done();

    // "0:01:23" for 83 seconds.
    static QString Duration(qint64 seconds);
    // The line shown, without the carriage return.
    static QString Line(const QString& stage, qint64 done, qint64 total, qint64 elapsedMs);

private:
    static bool IsTerminal();

    QTextStream& out_;
    bool terminal_;
    QElapsedTimer clock_;
    qint64 lastDrawn_ = -1000;
    int lastTenth_ = -1;
    bool drawn_ = false;
};

} // namespace qndemo
