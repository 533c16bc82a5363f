#include "host/shell/opentiming.h"

#include "host/api/iqnextention.h"
#include "host/shell/eventwait.h"
#include "host/shell/shellcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace quinel {

namespace {

// Told when a window that was not there before is shown for the first time.
class FirstShowWatcher : public QObject {
public:
    FirstShowWatcher(QSet<QWidget*> before, std::function<void()> shown)
        : before_(std::move(before)), shown_(std::move(shown)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Show) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow() && !before_.contains(widget)) {
                seen_ = true;
                shown_();
            }
        }
        return false;
    }

private:
    QSet<QWidget*> before_;
    std::function<void()> shown_;
    bool seen_ = false;
};

} // namespace

int TimeFunctionOpen(ShellContext& context, int id, const QString& params, QTextStream& out,
                     QTextStream& err) {
    // The package is loaded first: a workstation has it loaded before the clerk picks a function.
    if (!context.Package().Extension() && !context.LoadPackage()) {
        err << context.Package().Error() << Qt::endl;
        return 1;
    }
    const QList<QWidget*> existing = QApplication::topLevelWidgets();
    QElapsedTimer clock;
    double openedMs = -1;
    bool finished = false;
    const auto finish = [&finished] {
        finished = true;
        // Every event loop ends, the window's own modal one included: it closes without saving.
        QCoreApplication::exit(0);
    };
    // The show event arrives before the window has loaded (it loads as it is shown): two turns of
    // the event loop after it, the load and the first drawing are done.
    FirstShowWatcher watcher(QSet<QWidget*>(existing.begin(), existing.end()), [&] {
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                openedMs = double(clock.nsecsElapsed()) / 1e6;
                finish();
            });
        });
    });
    qApp->installEventFilter(&watcher);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { finish(); });
    giveUp.start(15000);
    QString data = params;
    clock.start();
    const int answer = context.Execute(id, 0, data);
    if (answer == qn::ResultFailed) {
        qApp->removeEventFilter(&watcher);
        err << context.Package().PackageError() << Qt::endl;
        return 1;
    }
    // A window in the workspace does not hold the call: wait here for it.
    RunEventsUntil(finished, 5);
    qApp->removeEventFilter(&watcher);
    if (openedMs < 0) {
        err << QStringLiteral("功能[%1]没有打开窗口.").arg(id) << Qt::endl;
        return 1;
    }
    out << QStringLiteral("功能%1打开用时 %2 ms").arg(id).arg(openedMs, 0, 'f', 1) << Qt::endl;
    return 0;
}

} // namespace quinel
