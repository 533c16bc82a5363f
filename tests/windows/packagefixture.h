#pragma once
// A fresh package unit and a fake host for each test, as if the library had just been loaded.

#include "package/core/qnapplication.h"
#include "package/plugin/casepackage.h"
#include "package/plugin/packageentry.h"
#include "tests/support/fakehost.h"
#include "tests/support/fakeservices.h"

#include <gtest/gtest.h>

class PackageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UnloadPackageUnit();
        LoadPackageUnit();
        // The clerk holds every function of the package (no action) unless the test says otherwise.
        auto everyFunction = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        everyFunction->OtherModuleRights = 1;
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(everyFunction)));
    }
    void TearDown() override {
        extension.reset();
        UnloadPackageUnit();
    }

    // Runs the package's CreateInstance against the fake host.
    void CreatePackage() { ASSERT_EQ(PackageCreateInstance(&extension, host.App()), qn::QN_OK); }
    bool Initialized() {
        bool initialized = false;
        extension->GetInitialized(initialized);
        return initialized;
    }
    QString LastError() {
        QString text;
        extension->GetLastError(text);
        return text;
    }
    int Execute(int cmd, int param, QString& data) { return extension->Execute(cmd, param, data); }
    int Execute(int cmd, int param = 0) {
        QString data;
        return extension->Execute(cmd, param, data);
    }

    fakehost::FakeHost host;
    fakehost::HostState& state = host.State();
    QnRef<IQNExtention> extension;
};
