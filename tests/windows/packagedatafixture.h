#pragma once
// The whole package created against the fake host, the host backed by a fresh test database on
// each backend: the windows open through the package's functions and save to that database.

#include "host/services/session/hostsession.h"
#include "package/db/coredm.h"
#include "tests/support/testdatabase.h"
#include "tests/windows/packagefixture.h"

class PackageDataTest : public PackageFixture, public testing::WithParamInterface<qndb::Backend> {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session = std::make_shared<qnhost::HostSession>(database->Settings(), QString());
        session->Open();
        state.Database = session;
        state.User.UserId = 7;
        state.User.UserCode = QStringLiteral("u7");
        state.User.UserName = QStringLiteral("王芳");
        CreatePackage();
        ASSERT_TRUE(Initialized()) << LastError().toStdString();
        dm = CoreDM();
        ASSERT_NE(dm, nullptr);
    }
    void TearDown() override {
        PackageFixture::TearDown();
        state.Database.reset();
        session.reset();
        database.reset();
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<qnhost::HostSession> session;
    TCoreDM* dm = nullptr;
};
