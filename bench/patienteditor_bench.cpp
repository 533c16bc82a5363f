// Opening the patient editor on the embedded database: its twelve dictionaries, the card reader,
// and the patient's row, as a clerk waits for them.

#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/session/hostsession.h"
#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/features/patient/windows/patienteditor.h"
#include "package/plugin/casepackage.h"
#include "package/plugin/packageentry.h"
#include "tests/support/fakehost.h"
#include "tests/support/fakeidcard.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct EditorHost {
    // Declared first so it is destroyed last, after the session that keeps its database file in
    // it.
    QTemporaryDir dir;
    fakehost::FakeHost host;
    std::shared_ptr<qnhost::HostSession> session;
    QnRef<IQNExtention> extension;

    // A fresh database in the temporary folder is seeded with organisation, dictionaries and
    // patients in turn, and then the package is loaded against it.
    EditorHost() {
        qndb::ConnectionSettings settings;
        settings.database = dir.filePath(QStringLiteral("bench.db"));
        session = std::make_shared<qnhost::HostSession>(settings, QString());
        session->Open();
        qndb::SeedDemoOrganisation(session->Db());
        qndb::SeedDictionaries(session->Db());
        qndb::SeedDemoPatients(session->Db());
        fakehost::HostState& state = host.State();
        state.Database = session;
        state.ScriptFolder = QStringLiteral(QN_BENCH_BIN_DIR "/scripts");
        // A fake card reader is registered as the IQNIDCard provider before the package loads, so
        // the editor finds a reader.
        QnRef<IQNUnknown> reader(new fakehost::FakeIDCard);
        state.Providers.insert(QStringLiteral("IQNIDCard"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(reader)));
        UnloadPackageUnit();
        LoadPackageUnit();
        PackageCreateInstance(&extension, host.App());
    }
    ~EditorHost() {
        // Released before the unit that created it is unloaded.
        extension.reset();
        UnloadPackageUnit();
    }
};

void OpenPatientEditor(benchmark::State& state) {
    // Built once, outside the timed loop; each iteration times only building the editor and
    // loading the patient.
    EditorHost host;
    if (!CoreDM()) {
        state.SkipWithError("the data module did not start");
        return;
    }
    for (auto _ : state) {
        TfrmQNPatient_VAA1_New editor;
        editor.AfterConstruction();
        // VAA01 2 and VAA07 0, as CRLF-separated name=value lines.
        editor.SetParams(QStringLiteral("VAA01=2\r\nVAA07=0"));
        editor.LoadPatient();
        benchmark::DoNotOptimize(editor.Patient().RecordCount());
    }
}
// No iteration count is fixed, so the library chooses it.
BENCHMARK(OpenPatientEditor)->Unit(benchmark::kMillisecond);

} // namespace
