#pragma once
// The fake host's database: a fresh test database on the backend, opened as the host's session
// (schema brought up to date), with a logged-in user the saves name and the host's system package
// handing out the database's named queries.

#include "host/services/session/hostsession.h"
#include "host/services/session/systemservice.h"
#include "tests/support/fakehost.h"
#include "tests/support/testdatabase.h"

#include <memory>

struct TestHostDatabase {
    TestHostDatabase(qndb::Backend backend, fakehost::HostState& state)
        : database(std::make_unique<testdb::TestDatabase>(backend)),
          session(std::make_shared<qnhost::HostSession>(database->Settings(), QString())) {
        session->Open();
        state.Database = session;
        state.Packages.insert(QStringLiteral("QN.System"),
                              QnRef<IQNExtention>(new qnhost::SystemService(session.get())));
        state.User.UserId = 7;
        state.User.UserCode = QStringLiteral("u7");
        state.User.UserName = QStringLiteral("王芳");
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<qnhost::HostSession> session;
};
