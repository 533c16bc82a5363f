// PatientLookup/<way>/<size>: finding a patient, the first page of 200 patients as the register's
// list shows them (TPatientLookup::LoadPage: their keys by the way's index, then script 1280 for
// them; through the package's data module), on databases of
// made-up patients made once by the demo-data generator and kept for the next run: SQLite files in
// QN_BENCH_DATA (default: bench-data beside the build's bin folder), PostgreSQL databases qn_lookup_<size> on
// the server QN_TEST_PG names. Each iteration looks up another real key of a random patient; the
// median and the 95th percentile are reported with the rows found.
//
// Sizes: QN_BENCH_SIZES (patients, comma-separated; default 10000,100000,1000000 on SQLite and
// 100000,1000000 on PostgreSQL).

#include "bench/lookupdatabase.h"
#include "bench/percentile.h"
#include "database/engine/connection.h"
#include "database/engine/connectionsettings.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/demodata/demodatawriter.h"
#include "host/services/session/hostsession.h"
#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/patient/patientlookup.h"
#include "package/features/patient/patientregister.h"
#include "package/plugin/packageentry.h"
#include "tests/support/fakehost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <random>

namespace {

const TPatientLookupWay kWays[] = {TPatientLookupWay::PinyinPrefix, TPatientLookupWay::NamePrefix,
                                   TPatientLookupWay::NameContains, TPatientLookupWay::IdNumber,
                                   TPatientLookupWay::Phone,        TPatientLookupWay::MemberCard,
                                   TPatientLookupWay::VisitCard,    TPatientLookupWay::InpatientNo};

QList<qint64> Sizes(qndb::Backend backend) {
    QString text = qEnvironmentVariable("QN_BENCH_SIZES");
    if (text.isEmpty())
        text = backend == qndb::Backend::SQLite ? QStringLiteral("10000,100000,1000000")
                                                : QStringLiteral("100000,1000000");
    QList<qint64> sizes;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts))
        sizes.append(part.trimmed().toLongLong());
    return sizes;
}

// What a clerk types for a patient, by the way he looks.
QString KeyOf(TPatientLookupWay way, const qndb::RowSet& row) {
    const QString name = row.Value(0, 0).toString();
    switch (way) {
    case TPatientLookupWay::PinyinPrefix:
        return row.Value(0, 1).toString(); // the whole initials, as typed at a counter
    case TPatientLookupWay::NamePrefix:
        return name.left(2);
    case TPatientLookupWay::NameContains:
        return name.mid(1, 2); // the given name
    case TPatientLookupWay::IdNumber:
        return row.Value(0, 2).toString();
    case TPatientLookupWay::Phone:
        return row.Value(0, 3).toString();
    case TPatientLookupWay::MemberCard:
        return row.Value(0, 4).toString();
    case TPatientLookupWay::VisitCard:
        return row.Value(0, 5).toString();
    case TPatientLookupWay::InpatientNo:
        return row.Value(0, 6).toString();
    }
    return QString();
}

// Keys of random patients that have the field.
QStringList Keys(qndb::Connection& db, TPatientLookupWay way, int count) {
    const qndb::RowSet range = db.Run(QStringLiteral("SELECT MIN(VAA01), MAX(VAA01) FROM VAA1"));
    std::mt19937_64 random(int(way) + 1);
    std::uniform_int_distribution<qint64> id(range.Value(0, 0).toLongLong(), range.Value(0, 1).toLongLong());
    QStringList keys;
    for (int tries = 0; keys.size() < count && tries < count * 20; ++tries) {
        const qndb::RowSet row =
            db.Run(QStringLiteral(
                       "SELECT VAA05, ABBRP, VAA15, VAA35, VAA02, VAA65, VAA04 FROM VAA1 WHERE VAA01 = ?"),
                   {id(random)});
        if (row.IsEmpty())
            continue;
        const QString key = KeyOf(way, row);
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

void PatientLookup(benchmark::State& state, qndb::Backend backend, TPatientLookupWay way, qint64 size) {
    if (backend == qndb::Backend::PostgreSQL && qEnvironmentVariableIsEmpty("QN_TEST_PG")) {
        state.SkipWithError("QN_TEST_PG is not set");
        return;
    }
    qndb::ConnectionSettings settings;
    try {
        settings = bench::LookupDatabase(backend, size);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::LookupHost host(settings);
    TCoreDM* dm = CoreDM();
    if (!dm) {
        state.SkipWithError("the data module did not start");
        return;
    }
    const QStringList keys = Keys(host.session->Db(), way, 200);
    if (keys.isEmpty()) {
        state.SkipWithError("no keys");
        return;
    }
    std::vector<double> ms;
    std::vector<double> rows;
    int next = 0;
    for (auto _ : state) {
        TMemTable list;
        QElapsedTimer timer;
        timer.start();
        TPatientLookup::LoadPage(list, way, keys[next++ % keys.size()]);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows.push_back(list.RowCount());
    }
    state.counters["p50_ms"] = Percentile(ms, 0.5);
    state.counters["p95_ms"] = Percentile(ms, 0.95);
    state.counters["rows_p50"] = Percentile(rows, 0.5);
    state.counters["rows_max"] = Percentile(rows, 1.0);
}

// Registered by hand: the names carry the way and the size, as PatientLookup/<way>/<size>.
const bool kRegistered = [] {
    for (qndb::Backend backend : {qndb::Backend::SQLite, qndb::Backend::PostgreSQL}) {
        const QString engine =
            backend == qndb::Backend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
        for (qint64 size : Sizes(backend))
            for (TPatientLookupWay way : kWays)
                benchmark::RegisterBenchmark(
                    QStringLiteral("PatientLookup/%1/%2/%3")
                        .arg(TPatientLookup::Name(way))
                        .arg(size)
                        .arg(engine)
                        .toStdString()
                        .c_str(),
                    [backend, way, size](benchmark::State& s) { PatientLookup(s, backend, way, size); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(400);
    }
    return true;
}();

} // namespace
