#include "host/shell/snapshot.h"

#include "host/api/iqnextention.h"
#include "host/shell/shellcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace quinel {

namespace {

// The window the function opened: the modal one, or else the newest visible top-level window.
QWidget* OpenedWindow(const QSet<QWidget*>& before) {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !before.contains(widget))
            return widget;
    return nullptr;
}

} // namespace

int SnapshotFunction(ShellContext& context, int id, const QString& params, const QString& file,
                     QTextStream& err) {
    if (!context.Package().Extension() && !context.LoadPackage()) {
        err << context.Package().Error() << Qt::endl;
        return 1;
    }
    const QList<QWidget*> existing = QApplication::topLevelWidgets();
    const QSet<QWidget*> before(existing.begin(), existing.end());
    bool written = false;
    bool finished = false;
    QElapsedTimer clock;
    clock.start();
    qint64 seenAt = -1;
    QTimer poll;
    poll.setInterval(100);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* window = OpenedWindow(before);
        if (window && seenAt < 0)
            seenAt = clock.elapsed();
        // Half a second after it appears the window has loaded its record.
        if (window && clock.elapsed() - seenAt >= 500) {
            written = window->grab().save(file, "PNG");
            if (!written)
                err << QStringLiteral("无法写入图片文件: %1").arg(file) << Qt::endl;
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
    if (!finished) {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (finished)
                loop.quit();
        });
        check.start(50);
        loop.exec();
    }
    return written ? 0 : 1;
}

} // namespace quinel
