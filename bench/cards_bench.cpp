// Cards/<backend>/<cards>: the card list of function 308 over a million cards, as the window opens
// it: its first page, newest first. The cards are made in the database by one statement (a
// recursive count on SQLite, a series on PostgreSQL), three to a second, for the demo patients in
// turn. Median and 95th percentile.

#include "bench/lookupdatabase.h"
#include "bench/percentile.h"
#include "database/seed/demovisits.h"
#include "package/features/cards/cardlist.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

// Cards 1 .. count; card i issued at 2020-01-01 plus i / 3 seconds.
void FillCards(qndb::Connection& db, qint64 count) {
    const QString columns = QStringLiteral(
        "INSERT INTO VBR1(VBR01, VAA01, VAA65, VBR05, VBR06, VBR07, VAI04, VAJ36, BBY01, BCE03) ");
    if (db.GetBackend() == qndb::Backend::PostgreSQL) {
        db.Run(columns +
                   QStringLiteral("SELECT i, 1 + i % 5, 'C' || i, TIMESTAMP '2020-01-01' + (i / 3) * "
                                  "INTERVAL '1 second', 1 + i % 3, CASE WHEN i % 50 = 0 THEN 1 ELSE 0 "
                                  "END, 'KF' || i, 50000, 1, '张敏' FROM generate_series(1, ?) AS s(i)"),
               {count});
        db.Run(QStringLiteral("ANALYZE VBR1"));
        return;
    }
    db.Run(columns +
               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "SELECT i, 1 + i % 5, 'C' || i, strftime('%Y-%m-%d %H:%M:%S.000', "
                              "'2020-01-01', '+' || (i / 3) || ' seconds'), 1 + i % 3, CASE WHEN i % 50 = "
                              "0 THEN 1 ELSE 0 END, 'KF' || i, 50000, 1, '张敏' FROM n"),
           {count});
    db.Run(QStringLiteral("ANALYZE"));
}

void Cards(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    testdb::TestDatabase database(backend);
    {
        std::unique_ptr<qndb::Connection> db = database.ConnectMigrated();
        qndb::SeedDemoHospital(*db);
        QElapsedTimer filled;
        filled.start();
        FillCards(*db, state.range(1));
        state.counters["fill_s"] = double(filled.elapsed()) / 1000.0;
    }
    bench::LookupHost host(database.Settings());
    TCardList list;
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list.Refresh();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["rows"] = list.Rows().RowCount();
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(Cards)
    ->Args({int(qndb::Backend::SQLite), 1000000})
    ->Args({int(qndb::Backend::PostgreSQL), 1000000})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

} // namespace
