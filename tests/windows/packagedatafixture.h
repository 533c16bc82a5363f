#pragma once
// The whole package created against the fake host, the host backed by a fresh test database on
// each backend: the windows open through the package's functions and save to that database.

#include "package/db/coredm.h"
#include "tests/support/hostdatabase.h"
#include "tests/windows/packagefixture.h"

class PackageDataTest : public PackageFixture, public testing::WithParamInterface<qndb::Backend> {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        hostDatabase = std::make_unique<TestHostDatabase>(GetParam(), state);
        session = hostDatabase->session;
        CreatePackage();
        ASSERT_TRUE(Initialized()) << LastError().toStdString();
        dm = CoreDM();
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override {
        PackageFixture::TearDown();
        state.Database.reset();
        session.reset();
        hostDatabase.reset();
    }

    std::unique_ptr<TestHostDatabase> hostDatabase;
    std::shared_ptr<qnhost::HostSession> session;
    TCoreDM* dm = nullptr;
};
