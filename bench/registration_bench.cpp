// The registration save (a new patient and his visit) on the embedded database and, when
// QN_TEST_PG names a server, on PostgreSQL: the time of one save at the median and the 95th
// percentile; and sixteen workstations registering 200 stays each at once, counting distinct
// inpatient numbers.

#include "bench/deskoperations.h"
#include "bench/percentile.h"
#include "database/seed/organisation.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// Keeps only the save's inpatient number, which the concurrency count compares.
QString SaveNewPatient(qndb::Connection& db, const QString& name) {
    return bench::SaveNewPatient(db, name).inpatientNo;
}

void RegistrationSave(benchmark::State& state) {
    // The backend comes from the arguments registered below, one run for each.
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    // A new database for each run, migrated and seeded with the organisation once before timing
    // starts.
    testdb::TestDatabase database(backend);
    std::unique_ptr<qndb::Connection> db = database.ConnectMigrated();
    qndb::SeedDemoOrganisation(*db);
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The counter makes each name distinct; only the save is inside the timer.
        benchmark::DoNotOptimize(SaveNewPatient(*db, QStringLiteral("病人%1").arg(++n)));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(RegistrationSave)
    ->Arg(int(qndb::Backend::SQLite))
    ->Arg(int(qndb::Backend::PostgreSQL))
    ->Unit(benchmark::kMillisecond);

// Sixteen workstations, 200 registrations each, on PostgreSQL.
void ConcurrentInpatientNumbers(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    constexpr int kClients = 16;
    constexpr int kSaves = 200;
    for (auto _ : state) {
        testdb::TestDatabase database(qndb::Backend::PostgreSQL);
        // The migrating connection serves only the seeding and is closed at the end of this
        // statement; each client opens its own.
        qndb::SeedDemoOrganisation(*database.ConnectMigrated());
        QList<QString> numbers;
        int failures = 0;
        QMutex mutex;
        QList<QThread*> threads;
        for (int c = 0; c < kClients; ++c) {
            // c is captured by value because the loop changes it; the rest by reference, as every
            // thread is waited for before the iteration ends.
            threads.append(QThread::create([&, c] {
                try {
                    std::unique_ptr<qndb::Connection> own = database.Connect();
                    for (int i = 0; i < kSaves; ++i) {
                        const QString number =
                            SaveNewPatient(*own, QStringLiteral("病人%1-%2").arg(c).arg(i));
                        // The mutex guards numbers and failures, which all sixteen threads share.
                        QMutexLocker lock(&mutex);
                        numbers.append(number);
                    }
                } catch (const std::exception&) {
                    QMutexLocker lock(&mutex);
                    ++failures;
                }
            }));
            threads.last()->start();
        }
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        // With no failures, saved is 16 × 200 = 3200; distinct falls below saved when two saves
        // got the same inpatient number.
        state.counters["saved"] = double(numbers.size());
        state.counters["distinct"] = double(QSet<QString>(numbers.begin(), numbers.end()).size());
        state.counters["failed_clients"] = failures;
    }
}
// One iteration in real time, since the work runs on other threads.
BENCHMARK(ConcurrentInpatientNumbers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
