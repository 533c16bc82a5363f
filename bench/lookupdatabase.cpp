/*
 * Finds or makes the database for a backend and size, and writes only the patients it still lacks.
 * LookupHost then opens a session on those settings, hands it to the fake host and loads the
 * package against it, so the package's data module works on that database until the host is
 * destroyed.
 */
#include "bench/lookupdatabase.h"

#include "database/engine/connection.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/demodata/demodatawriter.h"
#include "host/services/session/hostsession.h"
#include "package/core/qnapplication.h"
#include "package/plugin/packageentry.h"

#include <QDir>
#include <QTextStream>

namespace bench {

// The database of `size` made-up patients, made when it is not there yet.
qndb::ConnectionSettings LookupDatabase(qndb::Backend backend, qint64 size) {
    qndb::ConnectionSettings settings;
    // One file per size, so that each size made in an earlier run is kept and reused.
    if (backend == qndb::Backend::SQLite) {
        QString folder = qEnvironmentVariable("QN_BENCH_DATA");
        if (folder.isEmpty())
            folder = QStringLiteral(QN_BENCH_BIN_DIR "/../bench-data");
        QDir().mkpath(folder);
        settings.database = QDir(folder).filePath(QStringLiteral("lookup-%1.db").arg(size));
    } else {
        // The settings first name the server as QN_TEST_PG gives it; the per-size database is
        // looked up in pg_database, created when missing, and only then do the settings point at
        // it.
        settings = qndb::ConnectionSettings::Parse(qEnvironmentVariable("QN_TEST_PG"));
        const QString name = QStringLiteral("qn_lookup_%1").arg(size);
        qndb::Connection server(settings);
        server.Open();
        if (server.Run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).IsEmpty())
            server.Run(QStringLiteral("CREATE DATABASE %1").arg(name));
        settings.database = name;
    }
    qnhost::HostSession session(settings, QString());
    session.Open(); // brings the schema up to date
    qndb::Connection& db = session.Db();
    const qint64 present = db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1")).Value(0, 0).toLongLong();
    // Only the missing patients are written: with size 100000 and 40000 present, 60000 patients
    // are written and 30000 of each of the other two kinds.
    if (present < size) {
        QTextStream err(stderr);
        err << "making " << size - present << " patients in " << settings.database << Qt::endl;
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndemo::DemoDataWriter writer(db, quint64(size));
        writer.Batch = 50000;
        writer.Write({size - present, (size - present) / 2, (size - present) / 2});
        // Refreshes the planner's statistics after the bulk write.
        db.Run(QStringLiteral("ANALYZE"));
    }
    return settings;
}

LookupHost::LookupHost(const qndb::ConnectionSettings& settings) {
    session = std::make_shared<qnhost::HostSession>(settings, QString());
    session->Open();
    fakehost::HostState& state = host.State();
    state.Database = session;
    state.ScriptFolder = QStringLiteral(QN_BENCH_BIN_DIR "/scripts");
    // Dropping any unit left loaded by an earlier host makes each host load the package anew
    // against its own database.
    UnloadPackageUnit();
    LoadPackageUnit();
    PackageCreateInstance(&extension, host.App());
}

LookupHost::~LookupHost() {
    // The extension is released while the unit that created it is still loaded.
    extension.reset();
    UnloadPackageUnit();
}

} // namespace bench
