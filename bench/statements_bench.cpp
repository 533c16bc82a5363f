// Statements through the engine on the embedded database: a batch routed to a procedure, and a
// plain select with a bound parameter.

#include "database/engine/query.h"
#include "database/procedures/registration.h"
#include "database/schema/migration.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each benchmark builds its own database inside a temporary directory that is removed with the
// object, so this setup runs once per benchmark and stays outside the timed loop.
struct Database {
    QTemporaryDir dir;
    std::unique_ptr<qndb::Connection> db;
    Database() {
        qndb::ConnectionSettings settings;
        settings.database = dir.filePath(QStringLiteral("bench.db"));
        // Procedures are installed before the connection is built and opened, and migration runs
        // last, on the open connection.
        qndb::InstallDatabaseProcedures();
        db = std::make_unique<qndb::Connection>(settings);
        db->Open();
        qndb::Migrator(*db).Migrate();
    }
};

void NewIdBatch(benchmark::State& state) {
    Database d;
    // The query and its parameter values are set once; each iteration only reopens it.
    qndb::Query q(d.db.get(), true);
    // The batch declares @Value, passes it to Core_NewID as an output argument and then selects
    // it.
    q.SetSql(QStringLiteral(
        "declare @Value int\r\nexec Core_NewID :ObjectName, :ColName, @Value out\r\nselect @Value Value"));
    q.Parameters().ByName(QStringLiteral("ObjectName")).SetText(QStringLiteral("VAA1"));
    q.Parameters().ByName(QStringLiteral("ColName")).SetText(QStringLiteral("VAA01"));
    for (auto _ : state) {
        q.Open();
        benchmark::DoNotOptimize(q.Rows().RowCount());
    }
}
BENCHMARK(NewIdBatch)->Unit(benchmark::kMicrosecond);

void SelectWithParameter(benchmark::State& state) {
    Database d;
    // Two rows are inserted before timing, and the bound ID of 2 matches only the second of them.
    d.db->Run(QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03) VALUES (1, '01', 'A'), (2, '02', 'B')"));
    qndb::Query q(d.db.get(), true);
    q.SetSql(QStringLiteral("select BCK02, BCK03 from BCK1 where BCK01 = :ID"));
    q.Parameters().ByName(QStringLiteral("ID")).SetInteger(2);
    for (auto _ : state) {
        q.Open();
        benchmark::DoNotOptimize(q.Rows().RowCount());
    }
}
BENCHMARK(SelectWithParameter)->Unit(benchmark::kMicrosecond);

} // namespace
