#pragma once
// Workstations at the same moment: the body runs on its own thread for each client; what any of
// them raised comes back as text.

#include "database/engine/connection.h"
#include "database/engine/dberror.h"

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

// Desks saving at the same moment, each on its own connection acting for the clerk: how many saves
// went through, the database's refusals of the others, and anything else any of them raised.
struct DeskRace {
    int saved = 0;
    QStringList refusals;
    QStringList failures;
};

inline DeskRace RaceDesks(int desks, const qndb::ConnectionSettings& settings,
                          const std::function<void(qndb::Connection&, int desk)>& save,
                          const QString& clerk = QStringLiteral("张敏")) {
    DeskRace race;
    QMutex mutex;
    race.failures = RunConcurrently(desks, [&](int desk) {
        qndb::Connection own(settings);
        own.Open();
        own.SetActor(clerk);
        try {
            save(own, desk);
            QMutexLocker lock(&mutex);
            ++race.saved;
        } catch (const qndb::EDbError& e) {
            QMutexLocker lock(&mutex);
            race.refusals << e.Message();
        }
    });
    return race;
}
