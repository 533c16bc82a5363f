#pragma once
// The package's gateway attached to the fake host, the host backed by a fresh test database on
// each backend, so the core data module connects to it as it does to a hospital's.

#include "host/services/session/hostsession.h"
#include "package/db/coredm.h"
#include "tests/support/testdatabase.h"
#include "tests/support/gatewayfixture.h"

class DataModuleTest : public GatewayFixture, public testing::WithParamInterface<qndb::Backend> {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session = std::make_shared<qnhost::HostSession>(database->Settings(), QString());
        session->Open();
        state.Database = session;
        state.User.UserId = 7;
        state.User.UserCode = QStringLiteral("u7");
        state.User.UserName = QStringLiteral("王芳");
        AttachHost();
        dm = CoreDM();
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override {
        GatewayFixture::TearDown();
        state.Database.reset();
        session.reset();
        database.reset();
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<qnhost::HostSession> session;
    TCoreDM* dm = nullptr;
};
