#include "host/shell/snapshot.h"

#include "host/api/iqnextention.h"
#include "host/shell/eventwait.h"
#include "host/shell/shellcontext.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace quinel {

namespace {

// The window the function opened: the modal one, or else the newest visible top-level window.
QWidget* OpenedWindow(const QSet<QWidget*>& before) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !before.contains(modal))
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !before.contains(widget))
            return widget;
    return nullptr;
}

} // namespace

int SnapshotFunction(ShellContext& context, int id, const QString& params, const QString& file,
                     QTextStream& err, const QString& trigger) {
    if (!context.Package().Extension() && !context.LoadPackage()) {
        err << context.Package().Error() << Qt::endl;
        return 1;
    }
    const QList<QWidget*> existing = QApplication::topLevelWidgets();
    QSet<QWidget*> before(existing.begin(), existing.end());
    bool triggered = false;
    bool written = false;
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    qint64 seenAt = -1;
    QWidget* commanded = nullptr; // the window the command ran in
    qint64 commandedAt = -1;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = OpenedWindow(before);
        // A command that opens no window of its own (a page turned, a field filled) is pictured in
        // the window it ran in.
        if (!window && commanded && clock.elapsed() - commandedAt >= 1000) {
            window = commanded;
            before.remove(commanded);
            commanded = nullptr;
            seenAt = clock.elapsed() - 500;
        }
        if (window && seenAt < 0)
            seenAt = clock.elapsed();
        // Half a second after it appears the window has loaded its record.
        const bool loaded = window && clock.elapsed() - seenAt >= 500;
        if (loaded && !trigger.isEmpty() && !triggered) {
            if (QAction* command = window->findChild<QAction*>(trigger)) {
                // The command may open a modal window: run it from the event loop, and from now
                // on wait for a window other than this one.
                triggered = true;
                before.insert(window);
                commanded = window;
                commandedAt = clock.elapsed();
                seenAt = -1;
                QTimer::singleShot(0, command, &QAction::trigger);
                return;
            }
            err << QStringLiteral("窗口没有命令[%1].").arg(trigger) << Qt::endl;
        } else if (loaded) {
            written = window->grab().save(file, "PNG");
            if (!written)
                err << QStringLiteral("无法写入图片文件: %1").arg(file) << Qt::endl;
            // A package window's own modal run lasts while it is shown, not while a loop runs.
            if (triggered)
                window->hide();
        } else if (clock.elapsed() < 15000) {
            return;
        } else {
            err << QStringLiteral("功能[%1]没有打开窗口.").arg(id) << Qt::endl;
        }
        poll.stop();
        finished = true;
        // Every event loop ends, the window's own included: it closes without saving and without
        // asking, and the call that opened it returns.
        QCoreApplication::exit(written ? 0 : 1);
    });
    poll.start();
    QString data = params;
    if (context.Execute(id, 0, data) == qn::ResultFailed) {
        poll.stop();
        err << context.Package().PackageError() << Qt::endl;
        return 1;
    }
    // A window in the workspace does not hold the call: wait here for its picture.
    RunEventsUntil(finished, 50);
    return written ? 0 : 1;
}

} // namespace quinel
