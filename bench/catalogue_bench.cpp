// CatalogueImport/<backend>/<rows>: quinel --import-catalogue's load of a licensed diagnosis
// catalogue of 30 000 made-up entries (code, name) into a fresh database: reading the file,
// computing the input codes of every name, writing the entries and the audit row in one
// transaction. Seconds, once.
//
// CataloguePicker/<backend>/<rows>: the diagnosis picker (script 8027 with the western kinds, as
// the host's look-up narrows it while the clerk types) over that catalogue, finding an entry by
// its pinyin initials, by a code prefix and by its name. Median and 95th percentile of each.

#include "bench/percentile.h"
#include "host/services/catalogues/catalogueimport.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/text/inputcode.h"
#include "tests/support/testdatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Names made of an organ, a qualifier and a disease: 30 x 25 x 40 different ones.
QString NameOf(int i) {
    static const QString organs =
        QStringLiteral("心肝脾肺肾胃肠胆胰脑骨皮眼耳鼻喉舌齿颈胸腹腰膝踝肩肘腕髋足手");
    static const QStringList qualifiers =
        QStringLiteral("急性 慢性 复发性 继发性 原发性 感染性 中毒性 外伤性 先天性 老年性 "
                       "过敏性 结核性 病毒性 细菌性 真菌性 缺血性 出血性 梗阻性 萎缩性 增生性 "
                       "化脓性 坏死性 反流性 溃疡性 钙化性")
            .split(u' ');
    static const QStringList diseases =
        QStringLiteral("炎 结石 囊肿 脓肿 损伤 出血 梗死 肿大 萎缩 狭窄 扩张 穿孔 "
                       "破裂 水肿 纤维化 硬化 息肉 溃疡 瘘 疝 积液 功能不全 功能衰竭 痉挛 麻痹 "
                       "畸形 脱位 骨折 坏死 感染 血肿 粘连 异物 增生 肥大 变性 栓塞 血栓 瘢痕 综合征")
            .split(u' ');
    return qualifiers[(i / 30) % 25] + organs[i % 30] + diseases[(i / 750) % 40];
}

QString CodeOf(int i) {
    return QStringLiteral("X%1.%2")
        .arg(i / 100, 3, 10, QLatin1Char('0'))
        .arg(i % 100, 2, 10, QLatin1Char('0'));
}

QByteArray CatalogueFile(int rows) {
    QByteArray file = "code,name\n";
    for (int i = 0; i < rows; ++i)
        file += (CodeOf(i) + u',' + NameOf(i) + u'\n').toUtf8();
    return file;
}

bool SkipWithoutServer(benchmark::State& state, qndb::Backend backend) {
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return true;
    }
    return false;
}

// Loads the made-up catalogue; answers the seconds it took, or -1 when it was refused.
double Load(qndb::Connection& db, int rows) {
    const QByteArray file = CatalogueFile(rows);
    qnhost::InputCodes codes;
    qnhost::CatalogueImport import(db, codes);
    QElapsedTimer timer;
    timer.start();
    const qnhost::CatalogueImportResult result =
        import.Load(*qnhost::FindCatalogueKind(QStringLiteral("diagnoses")), file,
                    QStringLiteral("bench.csv"), QStringLiteral("bench"));
    return result.loaded && result.added == rows ? double(timer.elapsed()) / 1000.0 : -1;
}

void CatalogueImport(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (SkipWithoutServer(state, backend))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        testdb::TestDatabase database(backend);
        std::unique_ptr<qndb::Connection> db = database.ConnectMigrated();
        state.ResumeTiming();
        const double seconds = Load(*db, int(state.range(1)));
        if (seconds < 0)
            state.SkipWithError("the catalogue was refused");
        state.counters["load_s"] = seconds;
    }
}
BENCHMARK(CatalogueImport)
    ->Args({int(qndb::Backend::SQLite), 30000})
    ->Args({int(qndb::Backend::PostgreSQL), 30000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void CataloguePicker(benchmark::State& state) {
    const auto backend = static_cast<qndb::Backend>(state.range(0));
    if (SkipWithoutServer(state, backend))
        return;
    const int rows = int(state.range(1));
    testdb::TestDatabase database(backend);
    std::unique_ptr<qndb::Connection> db = database.ConnectMigrated();
    if (Load(*db, rows) < 0) {
        state.SkipWithError("the catalogue was refused");
        return;
    }
    db->Run(QStringLiteral("ANALYZE"));
    QFile script(QStringLiteral(QN_BENCH_BIN_DIR "/scripts/8027.sql"));
    if (!script.open(QIODevice::ReadOnly)) {
        state.SkipWithError("script 8027 is missing");
        return;
    }
    const QString sql =
        QString::fromUtf8(script.readAll()).replace(QStringLiteral("%s"), QStringLiteral("'D','M'"));
    qnhost::InputCodes codes;
    const int wanted = rows * 2 / 3 + 7;
    const QString searches[] = {codes.Code(NameOf(wanted), 1, false), CodeOf(wanted).left(6), NameOf(wanted)};
    const char* const names[] = {"initials", "code", "name"};
    std::vector<double> ms[3];
    int found[3] = {};
    for (auto _ : state) {
        for (int s = 0; s < 3; ++s) {
            bool cut = false;
            QElapsedTimer timer;
            timer.start();
            const qndb::RowSet list = qnhost::DataPickerService::Narrowed(
                *db, sql, searches[s], qnhost::DataPickerService::ListRows, cut);
            ms[s].push_back(double(timer.nsecsElapsed()) / 1e6);
            found[s] = list.RowCount();
        }
    }
    for (int s = 0; s < 3; ++s) {
        state.counters[std::string(names[s]) + "_rows"] = found[s];
        state.counters[std::string(names[s]) + "_p50_ms"] = Percentile(ms[s], 0.5);
        state.counters[std::string(names[s]) + "_p95_ms"] = Percentile(ms[s], 0.95);
    }
}
BENCHMARK(CataloguePicker)
    ->Args({int(qndb::Backend::SQLite), 30000})
    ->Args({int(qndb::Backend::PostgreSQL), 30000})
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

} // namespace
