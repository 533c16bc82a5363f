// HostStartToFunctions: the shell started as a process until it has the package's function list
// (`quinel --functions`: the host set up, the package loaded and asked for its functions, which
// the function tree shows), each start a new process as a workstation's.

#include "bench/percentile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void HostStartToFunctions(benchmark::State& state) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<double> ms;
    for (auto _ : state) {
        QProcess quinel;
        quinel.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        quinel.start(QStringLiteral(QN_BENCH_BIN_DIR "/quinel"), {QStringLiteral("--functions")});
        if (!quinel.waitForFinished(30000) || quinel.exitCode() != 0) {
            state.SkipWithError("quinel --functions failed");
            return;
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        benchmark::DoNotOptimize(quinel.readAllStandardOutput().size());
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}
BENCHMARK(HostStartToFunctions)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
