#pragma once
// The package's gateway attached to the fake host, the host backed by a fresh test database on
// each backend, so the core data module connects to it as it does to a hospital's.

#include "package/db/coredm.h"
#include "tests/support/gatewayfixture.h"
#include "tests/support/hostdatabase.h"

class DataModuleTest : public GatewayFixture, public testing::WithParamInterface<qndb::Backend> {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        hostDatabase = std::make_unique<TestHostDatabase>(GetParam(), state);
        session = hostDatabase->session;
        AttachHost();
        dm = CoreDM();
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override {
        GatewayFixture::TearDown();
        state.Database.reset();
        session.reset();
        hostDatabase.reset();
    }

    std::unique_ptr<TestHostDatabase> hostDatabase;
    std::shared_ptr<qnhost::HostSession> session;
    TCoreDM* dm = nullptr;
};
