// Batch admission of 200 patients (function 311's admission step) on the embedded database and,
// when QN_TEST_PG names a server, on PostgreSQL: 199 read from identity cards and one who lies in
// hospital already. The time of the whole batch and of one patient at the median and the 95th
// percentile; the admitted with their distinct inpatient numbers, and the one refused.

#include "bench/percentile.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/diagnoses.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/admission/batchadmission.h"
#include "package/plugin/casepackage.h"
#include "package/plugin/packageentry.h"
#include "tests/support/hostdatabase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Members are destroyed in reverse order, so the extension goes first, then the database, and only
// then the fake host whose HostState the database was given.
struct BatchHost {
    QTemporaryDir work;
    fakehost::FakeHost host;
    std::unique_ptr<TestHostDatabase> database;
    QnRef<IQNExtention> extension;

    explicit BatchHost(qndb::Backend backend) {
        fakehost::HostState& state = host.State();
        database = std::make_unique<TestHostDatabase>(backend, state);
        qndb::Connection& db = database->session->Db();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndb::SeedDiagnoses(db);
        qndb::SeedDemoPatients(db);
        qndb::SeedDemoVisits(db); // demo patient 1 lies in hospital
        state.ScriptFolder = QStringLiteral(QN_BENCH_BIN_DIR "/scripts");
        state.Paths.WorkFolder = work.path();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        // Unloading before loading gives each BatchHost a freshly loaded package unit whatever an
        // earlier run left loaded, after the seeded database and host state are in place.
        UnloadPackageUnit();
        LoadPackageUnit();
        PackageCreateInstance(&extension, host.App());
    }
    ~BatchHost() {
        // The instance is released while the package unit that created it is still loaded.
        extension.reset();
        UnloadPackageUnit();
    }
};

// The i-th made-up card: a valid identity number born in 1960 + i % 50.
IQNIDCardInfo Card(int i) {
    // The result is 17 digits. For i = 37 it is 330106, then 1997, then 0207 (2001-01-01 plus 37
    // days), then 037.
    const QString base = QStringLiteral("330106%1%2%3")
                             .arg(1960 + i % 50)
                             .arg(QDate(2001, 1, 1).addDays(i % 365).toString(QStringLiteral("MMdd")))
                             .arg(i % 1000, 3, 10, QLatin1Char('0'));
    // Each of the 17 digits is multiplied by its weight. The sum modulo 11 picks the 18th
    // character from the string, so remainder 2 gives X.
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int k = 0; k < 17; ++k)
        sum += base[k].digitValue() * weights[k];
    IQNIDCardInfo card;
    card.IdNumber = base + QStringLiteral("10X98765432")[sum % 11];
    card.Name = QStringLiteral("批量%1").arg(i);
    card.Sex = 1 + i % 2;
    // The birth date is parsed back from the number itself, so the two always agree. Month and day
    // come from 2001, which has no 29 February, so the parse succeeds for every birth year.
    card.BirthDate = QDate::fromString(base.mid(6, 8), QStringLiteral("yyyyMMdd"));
    card.Nation = QStringLiteral("汉族");
    card.Address = QStringLiteral("杭州市演示路%1号").arg(i);
    return card;
}

void FillData(TMemTable& data) {
    data.Edit();
    data.FieldByName(QStringLiteral("BCK01C")).SetAsInteger(4);
    data.FieldByName(QStringLiteral("BCK03C")).SetAsString(QStringLiteral("内科"));
    data.FieldByName(QStringLiteral("BCK01D")).SetAsInteger(8);
    data.FieldByName(QStringLiteral("BCK03D")).SetAsString(QStringLiteral("内科病区"));
    data.FieldByName(QStringLiteral("BAK01C")).SetAsInteger(1);
    data.FieldByName(QStringLiteral("BAK05C")).SetAsString(QStringLiteral("肺炎"));
    // Post stores the edited values in the table that AdmitAll reads.
    data.Post();
}

void BatchAdmission200(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    BatchHost host(backend);
    // Without the data module the batch cannot run, so the benchmark is skipped.
    if (!CoreDM()) {
        state.SkipWithError("the data module did not start");
        return;
    }
    constexpr int kPatients = 200;
    std::vector<double> each;
    int run = 0;
    int admitted = 0;
    int refused = 0;
    QSet<QString> numbers;
    for (auto _ : state) {
        // Building the batch is left out of the timing. The card index run * 200 + i gives run 0
        // cards 0..198 and run 1 cards 200..398, so no identity number repeats across the two
        // iterations.
        state.PauseTiming();
        TBatchAdmission batch;
        batch.Open();
        for (int i = 0; i < kPatients - 1; ++i)
            batch.TakeIdentityCard(Card(run * kPatients + i));
        // Demo patient 1 already has a stay from SeedDemoVisits, which makes this the refused
        // entry.
        batch.AddRegistered(1);
        ++run;
        FillData(batch.Data());
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // The callback records the milliseconds since the previous callback and restarts the
        // timer, so each entry in each is one patient's share of the batch.
        const TBatchReport report = batch.AdmitAll([&](int, int) {
            each.push_back(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
        });
        // These totals add up over both iterations. The distinct numbers are counted in a set, so
        // an inpatient number given twice is counted once.
        admitted += report.Admitted.size();
        refused += report.Refused.size();
        for (const TBatchAdmitted& a : report.Admitted)
            numbers.insert(a.InpatientNumber);
    }
    state.counters["admitted"] = admitted;
    state.counters["refused"] = refused;
    state.counters["distinct_numbers"] = numbers.size();
    state.counters["patient_p50_ms"] = Percentile(each, 0.5);
    state.counters["patient_p95_ms"] = Percentile(each, 0.95);
}
BENCHMARK(BatchAdmission200)
    ->Arg(int(qndb::Backend::SQLite))
    ->Arg(int(qndb::Backend::PostgreSQL))
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
