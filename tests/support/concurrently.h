#pragma once
// Workstations at the same moment: the body runs on its own thread for each client; what any of
// them raised comes back as text.

#include <QMutex>
#include <QStringList>
#include <QThread>
#include <functional>

inline QStringList RunConcurrently(int clients, const std::function<void(int client)>& body) {
    QStringList failures;
    QMutex mutex;
    QList<QThread*> threads;
    for (int c = 0; c < clients; ++c) {
        threads.append(QThread::create([&, c] {
            try {
                body(c);
            } catch (const std::exception& e) {
                QMutexLocker lock(&mutex);
                failures.append(QString::fromUtf8(e.what()));
            }
        }));
        threads.last()->start();
    }
    for (QThread* t : threads) {
        t->wait();
        delete t;
    }
    return failures;
}
