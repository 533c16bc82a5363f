// In-memory tables at the sizes a register window lists: loading rows and filtering them.

#include "package/data/memtable.h"

#include <benchmark/benchmark.h>

namespace {

// Values follow kColumns in order; for example, i = 12 gives 13, "病人12", "ZY00000012", 5 (12 % 7)
// and "12.12".
QList<QVariantList> PatientRows(int count) {
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({i + 1, QStringLiteral("病人%1").arg(i),
                     QStringLiteral("ZY%1").arg(i, 8, 10, QLatin1Char('0')), i % 7,
                     QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0')),
                     QStringLiteral("2024-05-06 08:30:00")});
    return rows;
}

const TFieldDefs kColumns = {{"VAA01", ftInteger}, {"VAA05", ftString, 20}, {"VAA04", ftString, 20},
                             {"VAE44", ftInteger}, {"VBL13", ftCurrency},   {"VAE11", ftDateTime}};

void LoadRows(benchmark::State& state) {
    // Rows are generated before the loop, so only loading them into a fresh table is timed.
    const QList<QVariantList> rows = PatientRows(int(state.range(0)));
    for (auto _ : state) {
        TMemTable table;
        table.LoadFrom(kColumns, rows);
        benchmark::DoNotOptimize(table.RecordCount());
    }
    // Items are iterations times rows, so throughput is reported per row loaded.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadRows)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

void FilterRows(benchmark::State& state) {
    TMemTable table;
    table.LoadFrom(kColumns, PatientRows(int(state.range(0))));
    for (auto _ : state) {
        // VAE44 is i % 7, so the range condition keeps values 1 to 4 (four of every seven rows),
        // further narrowed to rows whose name or number contains "12".
        table.SetFilter(
            QStringLiteral("(VAA04 like '%12%' or VAA05 like '%12%') and VAE44 >= 1 and VAE44 <= 4"));
        table.SetFiltered(true);
        benchmark::DoNotOptimize(table.RecordCount());
        // Filtering is switched off again, so every iteration starts from the unfiltered table.
        table.SetFiltered(false);
    }
}
BENCHMARK(FilterRows)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
