// FunctionOpen/<id>: each of the package's functions opened in the shell on the demo database
// (`quinel --init`, then `quinel --open <id> --timing`: the window off screen, from the call into
// the package until it is shown, loaded and drawn), a new process each time as a clerk's first
// opening of the day; the host's own start is not counted. The functions are those the package
// lists; one that is not there yet is reported with the package's reason.

#include "bench/percentile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char* const kQuinel = QN_BENCH_BIN_DIR "/quinel";

// A workstation with the demo database, made once.
struct DemoWorkstation {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString initError;
    QString lastError;

    DemoWorkstation() {
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUINEL_ADMIN_PASSWORD"), QStringLiteral("bench-admin-1"));
        env.insert(QStringLiteral("QUINEL_USER"), QStringLiteral("admin"));
        env.insert(QStringLiteral("QUINEL_PASSWORD"), QStringLiteral("bench-admin-1"));
        if (Run({QStringLiteral("--init")}).isNull())
            initError = QStringLiteral("quinel --init failed: ") + lastError;
    }
    // The process's output; null when it failed (lastError tells why).
    QString Run(const QStringList& arguments) {
        QProcess quinel;
        quinel.setProcessEnvironment(env);
        quinel.start(QString::fromLatin1(kQuinel), arguments);
        if (!quinel.waitForFinished(60000) || quinel.exitCode() != 0) {
            // The package's reason, without the platform's chatter.
            QStringList lines = QString::fromUtf8(quinel.readAllStandardError()).split(u'\n');
            lines.removeIf(
                [](const QString& line) { return line.startsWith(QStringLiteral("QStandardPaths")); });
            lastError = lines.join(u'\n').trimmed();
            return QString();
        }
        return QString::fromUtf8(quinel.readAllStandardOutput());
    }
    static DemoWorkstation& Instance() {
        static DemoWorkstation workstation;
        return workstation;
    }
};

// What each function is opened on: the demo patient 1 and his stay 1 where it needs a record.
QString ParamsOf(int id) {
    switch (id) {
    case 30501:
        return QStringLiteral("1;1");
    case 306:
        return QStringLiteral("1");
    case 309:
    case 30401:
    case 30502:
        return QStringLiteral("VAA01=1\\r\\nVAA07=1");
    default:
        return QString();
    }
}

void FunctionOpen(benchmark::State& state, int id) {
    DemoWorkstation& workstation = DemoWorkstation::Instance();
    if (!workstation.initError.isEmpty()) {
        state.SkipWithError(workstation.initError.toUtf8().constData());
        return;
    }
    QStringList arguments = {QStringLiteral("--open"), QString::number(id), QStringLiteral("--timing")};
    if (!ParamsOf(id).isEmpty())
        arguments << QStringLiteral("--params") << ParamsOf(id);
    static const QRegularExpression figure(QStringLiteral("打开用时 ([0-9.]+) ms"));
    std::vector<double> ms;
    for (auto _ : state) {
        const QString output = workstation.Run(arguments);
        const QRegularExpressionMatch match = figure.match(output);
        if (!match.hasMatch()) {
            state.SkipWithError(workstation.lastError.toUtf8().constData());
            return;
        }
        ms.push_back(match.captured(1).toDouble());
        state.SetIterationTime(ms.back() / 1000.0);
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
}

// The functions as the package lists them, each registered as FunctionOpen/<id>.
const bool kRegistered = [] {
    QProcess quinel;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    quinel.setProcessEnvironment(env);
    quinel.start(QString::fromLatin1(kQuinel), {QStringLiteral("--functions")});
    quinel.waitForFinished(30000);
    static const QRegularExpression item(QStringLiteral("<Item ID=\"([0-9]+)\""));
    for (auto it = item.globalMatch(QString::fromUtf8(quinel.readAllStandardOutput())); it.hasNext();) {
        const int id = it.next().captured(1).toInt();
        benchmark::RegisterBenchmark(QStringLiteral("FunctionOpen/%1").arg(id).toStdString().c_str(),
                                     [id](benchmark::State& state) { FunctionOpen(state, id); })
            ->Iterations(10)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
