// The deposit save on the embedded database and, when QN_TEST_PG names a server, on PostgreSQL:
// the time of one save (bill number drawn, deposit written, account moved) at the median and the
// 95th percentile; and fifty cashiers collecting 100 deposits each at once on PostgreSQL,
// counting distinct bill numbers and checking the account totals against the deposits.

#include "bench/deskoperations.h"
#include "bench/percentile.h"
#include "database/engine/query.h"
#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "tests/support/testdatabase.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

// The demo stays 1 and 2 are the demo patients' 1 and 2.
void Collect(qndb::Connection& db, qint64 visit, qn::Money amount) {
    bench::Collect(db, visit, visit, amount);
}

std::unique_ptr<testdb::TestDatabase> Prepared(qndb::Backend backend) {
    auto database = std::make_unique<testdb::TestDatabase>(backend);
    std::unique_ptr<qndb::Connection> db = database->ConnectMigrated();
    qndb::SeedDemoHospital(*db);
    return database;
}

// The database of the benchmark's backend (its argument); none, with the run skipped, for
// PostgreSQL without a server named.
std::unique_ptr<testdb::TestDatabase> PreparedFor(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return nullptr;
    }
    return Prepared(backend);
}

void DepositSave(benchmark::State& state) {
    std::unique_ptr<testdb::TestDatabase> database = PreparedFor(state);
    if (!database)
        return;
    std::unique_ptr<qndb::Connection> db = database->Connect();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Collect(*db, 1, qn::Money::FromInteger(500));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(DepositSave)
    ->Arg(int(qndb::Backend::SQLite))
    ->Arg(int(qndb::Backend::PostgreSQL))
    ->Unit(benchmark::kMillisecond);

// Fifty cashiers, 100 deposits each, on PostgreSQL, into the two demo stays.
void ConcurrentCashiers(benchmark::State& state) {
    if (qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    constexpr int kCashiers = 50;
    constexpr int kDeposits = 100;
    for (auto _ : state) {
        std::unique_ptr<testdb::TestDatabase> database = Prepared(qndb::Backend::PostgreSQL);
        int failures = 0;
        QMutex mutex;
        QList<QThread*> threads;
        for (int c = 0; c < kCashiers; ++c) {
            threads.append(QThread::create([&, c] {
                try {
                    std::unique_ptr<qndb::Connection> own = database->Connect();
                    for (int i = 0; i < kDeposits; ++i)
                        Collect(*own, 1 + (c + i) % 2, qn::Money::FromUnits(100 + i));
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
        std::unique_ptr<qndb::Connection> db = database->Connect();
        const qndb::RowSet counts = db->Run(QStringLiteral(
            "SELECT COUNT(*), COUNT(DISTINCT VBL02), COUNT(DISTINCT VBL01), SUM(VBL13) FROM VBL1"));
        const qndb::RowSet account = db->Run(QStringLiteral("SELECT SUM(VBM04) FROM VBM1"));
        state.counters["saved"] = counts.Value(0, 0).toDouble();
        state.counters["distinct_bills"] = counts.Value(0, 1).toDouble();
        state.counters["distinct_ids"] = counts.Value(0, 2).toDouble();
        state.counters["totals_agree"] =
            counts.Value(0, 3).toLongLong() == account.Value(0, 0).toLongLong() ? 1 : 0;
        state.counters["failed_cashiers"] = failures;
    }
}
BENCHMARK(ConcurrentCashiers)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

namespace {

// The audit rows of one deposit (the deposit and the account), to tell the audit's share of the
// deposit save. The save commits its transaction with or without the audit, so the rows are
// written into an open transaction here: the commit is the save's, not the audit's.
void AuditOfADeposit(benchmark::State& state) {
    std::unique_ptr<testdb::TestDatabase> database = PreparedFor(state);
    if (!database)
        return;
    std::unique_ptr<qndb::Connection> db = database->Connect();
    QVariantMap deposit;
    for (const char* field : {"VBL01", "VBL01A", "VBL02", "VBL03", "VBL04", "VBL05", "VBL11", "VBL12",
                              "VBL13", "VBL14",  "VBL15", "VBL18", "VBL19", "VAA01", "VAA07", "BCK01",
                              "BAQ03", "BBO02",  "BCE01", "BCE02", "BCE03", "FAA01", "FAF01", "VBU01"})
        deposit.insert(QString::fromLatin1(field), QStringLiteral("value-%1").arg(QLatin1String(field)));
    std::vector<double> ms;
    int n = 0;
    db->Begin();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            qndb::WriteAudits(*db, {{QStringLiteral("VBL1"),
                                     QString::number(++n),
                                     QStringLiteral("insert"),
                                     {},
                                     deposit,
                                     QStringLiteral("张敏"),
                                     QString()},
                                    {QStringLiteral("VBM1"),
                                     QStringLiteral("1"),
                                     QStringLiteral("update"),
                                     {{QStringLiteral("VBM04"), n}},
                                     {{QStringLiteral("VBM04"), n + 1}},
                                     QStringLiteral("张敏"),
                                     QString()}});
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    db->Rollback();
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(AuditOfADeposit)
    ->Arg(int(qndb::Backend::SQLite))
    ->Arg(int(qndb::Backend::PostgreSQL))
    ->Unit(benchmark::kMillisecond);

} // namespace
