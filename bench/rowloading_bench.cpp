// LoadRows/100000/<how>: the register's list of 100 000 patients (script 1280, each patient with
// his current stay: about 70 columns) from the SQLite database of 100 000 made-up patients:
//   Engine   stepped with SQLite's own interface, each value read as the engine holds it (the floor);
//   Driver   stepped through Qt's SQLite driver, each value taken as a QVariant;
//   RowSet   read by the database layer's connection into its rows (values typed by column);
//   Table    into the in-memory table through the package's data module;
//   Grid     into the table while its grid is shown (the grid takes the rows as they come).
// Reported: the median time and its ratio to the engine's median of the same run.

#include "bench/lookupdatabase.h"
#include "bench/percentile.h"
#include "database/engine/sqltext.h"
#include "host/services/session/hostsession.h"
#include "package/db/coredm.h"
#include "package/features/patient/patientregister.h"
#include "package/ui/grids/datagrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Both the database's size and the page size asked of the register's statement.
const int kRows = 100000;
// Rounds per way, and each benchmark's iteration count too, so every round is reported once.
const int kRounds = 5;

// Times preparing and stepping the statement on a read-only handle of its own, and returns -1 when
// preparation fails, which Report treats as the engine failing; rows is reset and counted through
// the steps.
double EngineMs(const QString& file, const QString& sql, qint64& rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    QElapsedTimer timer;
    timer.start();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    qint64 bytes = 0;
    rows = 0;
    const int columns = sqlite3_column_count(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++rows;
        // Each value is read by its stored type and folded into bytes, so the reads are used and
        // not dropped.
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                bytes += sqlite3_column_int64(statement, c) & 1;
                break;
            case SQLITE_FLOAT:
                bytes += sqlite3_column_double(statement, c) > 0;
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                bytes += sqlite3_column_bytes(statement, c);
                break;
            default:
                break;
            }
        }
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    benchmark::DoNotOptimize(bytes);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ms;
}

// Returns -1 when the database does not open or the statement fails.
double DriverMs(const QString& file, const QString& sql) {
    double ms = -1;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-driver"));
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            // Forward only, so the driver does not keep the rows already read.
            query.setForwardOnly(true);
            QElapsedTimer timer;
            timer.start();
            if (query.exec(sql)) {
                const int columns = query.record().count();
                qint64 valid = 0;
                while (query.next())
                    for (int c = 0; c < columns; ++c)
                        valid += query.value(c).isValid();
                benchmark::DoNotOptimize(valid);
                ms = double(timer.nsecsElapsed()) / 1e6;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-driver"));
    return ms;
}

// One time per round for each way; rows is the engine's count and error holds the last problem
// found.
struct Loading {
    std::vector<double> engine, driver, rowset, table, grid;
    qint64 rows = 0;
    QString error;
};

// All three measured in turn, round after round, so that each sees the same warm cache.
const Loading& Measure() {
    // Made on the first call from any of the five benchmarks, which then share the same rounds; a
    // failure is kept in error instead of thrown.
    static Loading loading = [] {
        Loading l;
        try {
            const qndb::ConnectionSettings settings = bench::LookupDatabase(qndb::Backend::SQLite, kRows);
            // The host and its data module live only while the rounds are measured.
            bench::LookupHost host(settings);
            TCoreDM* dm = CoreDM();
            if (!dm) {
                l.error = QStringLiteral("the data module did not start");
                return l;
            }
            const QString sql = TPatientRegister::PageSql(0, QString(), 0, kRows);
            // The lower three layers run the text translated for SQLite; the data module is given
            // the untranslated one.
            const QString translated = qndb::sqltext::Translate(sql, qndb::Backend::SQLite);
            for (int round = 0; round < kRounds; ++round) {
                l.engine.push_back(EngineMs(settings.database, translated, l.rows));
                l.driver.push_back(DriverMs(settings.database, translated));
                {
                    QElapsedTimer timer;
                    timer.start();
                    // Through the database layer on the host's own session.
                    benchmark::DoNotOptimize(host.session->Db().Run(translated).RowCount());
                    l.rowset.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
                {
                    TMemTable table;
                    QElapsedTimer timer;
                    timer.start();
                    dm->OpenSqlToTable(table, sql, false, true, false);
                    l.table.push_back(double(timer.nsecsElapsed()) / 1e6);
                    // A mismatch is recorded, but the rounds go on.
                    if (table.RowCount() != l.rows)
                        l.error = QStringLiteral("the table has %1 rows, the engine stepped %2")
                                      .arg(table.RowCount())
                                      .arg(l.rows);
                }
                {
                    TMemTable table;
                    TQnDataGrid grid(table);
                    grid.resize(1200, 700);
                    // The grid is shown and its pending events handled before the timer starts, so
                    // the window's first paint is not counted.
                    grid.show();
                    QApplication::processEvents();
                    QElapsedTimer timer;
                    timer.start();
                    dm->OpenSqlToTable(table, sql, false, true, false);
                    // Handled inside the timer, so the grid's work on the loaded rows is counted.
                    QApplication::processEvents();
                    l.grid.push_back(double(timer.nsecsElapsed()) / 1e6);
                }
            }
        } catch (const std::exception& e) {
            l.error = QString::fromUtf8(e.what());
        }
        return l;
    }();
    return loading;
}

// Skips when measuring failed, made no rounds or the engine could not prepare; otherwise hands the
// measured round times to the library.
void Report(benchmark::State& state, const std::vector<double>& ms) {
    const Loading& l = Measure();
    if (!l.error.isEmpty() || l.engine.empty() || l.engine.front() < 0) {
        state.SkipWithError(l.error.isEmpty() ? "the engine could not step the statement"
                                              : l.error.toUtf8().constData());
        return;
    }
    std::size_t round = 0;
    for (auto _ : state)
        state.SetIterationTime(ms[round++ % ms.size()] / 1000.0);
    state.counters["rows"] = double(l.rows);
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    // With a table median of 800 ms and an engine median of 200 ms, x_engine is 4 and us_per_row
    // is 800 × 1000 / 100000 = 8.
    state.counters["x_engine"] = Percentile(ms, 0.5) / Percentile(l.engine, 0.5);
    state.counters["us_per_row"] = Percentile(ms, 0.5) * 1000.0 / double(l.rows);
}

void LoadRowsEngine(benchmark::State& state) {
    Report(state, Measure().engine);
}
void LoadRowsDriver(benchmark::State& state) {
    Report(state, Measure().driver);
}
void LoadRowsRowSet(benchmark::State& state) {
    Report(state, Measure().rowset);
}
void LoadRowsTable(benchmark::State& state) {
    Report(state, Measure().table);
}
void LoadRowsGrid(benchmark::State& state) {
    Report(state, Measure().grid);
}
// Manual time makes the library report the times Report sets instead of the loop's own.
BENCHMARK(LoadRowsEngine)
    ->Name("LoadRows/100000/Engine")
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRowsDriver)
    ->Name("LoadRows/100000/Driver")
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRowsRowSet)
    ->Name("LoadRows/100000/RowSet")
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRowsTable)
    ->Name("LoadRows/100000/Table")
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LoadRowsGrid)
    ->Name("LoadRows/100000/Grid")
    ->Iterations(kRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
