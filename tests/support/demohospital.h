#pragma once
// The demo hospital behind the fake host: the numbered scripts of the build and the demo
// departments, dictionaries, patients and stays in the package's database; for the deposit
// desk also the simulated bank-card terminal, with no terminal or receipt client left over.

#include "database/seed/demovisits.h"
#include "host/services/devices/posterminal.h"
#include "package/db/coredm.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/qninvoice.h"
#include "tests/support/fakehost.h"

#include <memory>

inline void OpenDemoHospital(fakehost::HostState& state, TCoreDM& dm) {
    state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
    qndb::SeedDemoHospital(dm.MainConnection());
}

// The hospital and the terminal the tests script.
inline std::shared_ptr<qnhost::PosDevice> OpenDemoDesk(fakehost::HostState& state, TCoreDM& dm) {
    OpenDemoHospital(state, dm);
    auto device = std::make_shared<qnhost::PosDevice>();
    state.Providers.insert(
        QStringLiteral("IQNPOSClient"),
        QnRef<IQNExtention>(new fakehost::FakeProvider(QnRef<IQNUnknown>(new qnhost::PosTerminal(device)))));
    TCommonPOS::Release();
    TQNInvoice::Release();
    return device;
}
