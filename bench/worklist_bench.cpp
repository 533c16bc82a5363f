// WorkList/<backend>: the admission office's work list of a ward with 2 000 stays (with credit
// changes logged for them), as the window loads it: the ward tree, the ward's first page of
// registrations, and the credit changes of the focused stay. Median and 95th percentile.

#include "bench/lookupdatabase.h"
#include "bench/percentile.h"
#include "database/seed/demovisits.h"
#include "package/features/admission/worklist.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kStays = 2000;

void SeedWard(qndb::Connection& db) {
    qndb::SeedDemoHospital(db);
    db.InTransaction([&] {
        const QDateTime admitted(QDate(2024, 6, 1), QTime(9, 0));
        for (int i = 0; i < kStays; ++i) {
            const qint64 visit = 100000 + i;
            db.Run(QStringLiteral(
                       "INSERT INTO VAE1(VAE01, VAA01, VAA04, VAE04, VAE11, VAE19, VAE44, BCK01A, BCK01B, "
                       "BCK01C, BCK01D) VALUES(?, ?, ?, 0, ?, 9, ?, 8, 4, 8, 4)"),
                   {visit, 1 + i % 5, QStringLiteral("B%1").arg(i), admitted, 1 + i % 4});
            db.Run(QStringLiteral("INSERT INTO VBM1(VAE01, VAA01, VBM04, VBM05) VALUES(?, ?, 1000, 200)"),
                   {visit, 1 + i % 5});
        }
    });
}

void WorkList(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    testdb::TestDatabase database(backend);
    SeedWard(*database.ConnectMigrated());
    bench::LookupHost host(database.Settings());
    TAdmissionWorkList list;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list.LoadWards();
        list.LoadList(8, false);
        list.LoadCreditChanges();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["rows"] = list.List().RowCount();
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(WorkList)
    ->Arg(int(qndb::Backend::SQLite))
    ->Arg(int(qndb::Backend::PostgreSQL))
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
