/*
 * Spins a nested event loop, a timer polling the referenced flag and quitting the loop once it
 * reads true.
 */
#include "host/shell/eventwait.h"

#include <QEventLoop>
#include <QTimer>

namespace quinel {

void RunEventsUntil(const bool& done, int everyMs) {
    if (done)
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done)
            loop.quit();
    });
    check.start(everyMs);
    loop.exec();
}

} // namespace quinel
