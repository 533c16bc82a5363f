/*
 * Draws a progress line for a long job to a text stream. On a terminal each Show redraws the same
 * line with a carriage return, at most once per 100 ms. Elsewhere it prints a new line only when
 * the job crosses into another tenth. Line builds the text from the stage, the counts and the
 * elapsed time that the constructor's clock measures. Done ends a drawn terminal line.
 */
#include "host/demodata/progressbar.h"

#include <QTextStream>
#include <unistd.h>

namespace qndemo {

ProgressBar::ProgressBar(QTextStream& out, bool terminal) : out_(out), terminal_(terminal) {
    // The clock starts here, so rates and the time left count from construction.
    clock_.start();
}

bool ProgressBar::IsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

// Hours are not padded and not wrapped. For example, 3725 seconds gives "1:02:05".
QString ProgressBar::Duration(qint64 seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ProgressBar::Line(const QString& stage, qint64 done, qint64 total, qint64 elapsedMs) {
    constexpr int Width = 30;
    // With no total the bar shows as full. For 15 of 60, share is 0.25, so 7 of 30 marks are
    // filled (7.5 truncated) and it shows 25%.
    const double share = total > 0 ? double(done) / double(total) : 1.0;
    const int filled = int(share * Width);
    QString line = stage + QStringLiteral(" [") + QString(filled, u'#') + QString(Width - filled, u'.') +
                   QStringLiteral("] %1% %2/%3").arg(int(share * 100)).arg(done).arg(total);
    if (done > 0 && elapsedMs > 0) {
        const double perSecond = double(done) * 1000.0 / double(elapsedMs);
        // For 15 done in 3000 ms the rate is 5 a second, so 45 left gives 9 seconds; the added 0.5
        // rounds.
        const qint64 left = qint64(double(total - done) / perSecond + 0.5);
        line += QStringLiteral("  %1行/秒  剩余 %2").arg(qint64(perSecond)).arg(Duration(left));
    }
    return line;
}

void ProgressBar::Show(const QString& stage, qint64 done, qint64 total) {
    const qint64 now = clock_.elapsed();
    if (terminal_) {
        // The last call (done reaching total) is never held back. The initial lastDrawn_ of -1000
        // lets the first call draw.
        if (now - lastDrawn_ < 100 && done < total)
            return;
        lastDrawn_ = now;
        // The trailing spaces overwrite what is left of a longer line drawn before.
        out_ << '\r' << Line(stage, done, total, now) << "   " << Qt::flush;
        drawn_ = true;
        return;
    }
    // With no total the step counts as 10. The initial -1 makes the first call print even at 0%.
    const int tenth = total > 0 ? int(done * 10 / total) : 10;
    if (tenth == lastTenth_)
        return;
    lastTenth_ = tenth;
    out_ << Line(stage, done, total, now) << Qt::endl;
}

void ProgressBar::Done() {
    if (terminal_ && drawn_)
        out_ << Qt::endl;
}

} // namespace qndemo
