#pragma once
// A fresh package unit and a fake host for each test of the package's domain, as if the library
// had just been loaded: no registry and no windows, only the gateway to the host and, once
// attached, the core data module.

#include "package/core/qnapplication.h"
#include "package/db/coredm.h"
#include "package/db/hostconnection.h"
#include "tests/support/fakehost.h"

#include <gtest/gtest.h>

class GatewayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UnloadPackageUnit();
        LoadPackageUnit();
    }
    void TearDown() override { UnloadPackageUnit(); }

    // What creating the package does below its windows: the host set, its library attached, the
    // data module made and connected to the host's database.
    void AttachHost() {
        TQnApplication& gateway = QnApplication();
        gateway.SetModuleName(QStringLiteral("Qn.Patient"));
        gateway.AddListener(CoreDMListener);
        gateway.SetHost(host.App());
        gateway.AttachAndNotify();
        if (CoreDM())
            ConnectToHostDatabase(*CoreDM(), gateway);
    }

    fakehost::FakeHost host;
    fakehost::HostState& state = host.State();
};
