#pragma once
// The fake host's database: a fresh test database on the backend, opened as the host's session
// (schema brought up to date), with a logged-in user the saves name, the host's system package
// handing out the database's named queries, and the receipts package "QN.Rate" working for the
// cashier the user values name (EmpId, EmpName), its prints recorded and answered as done.

#include "host/services/receipts/ratepackage.h"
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
        // Tests script the cashier's answers (and a failing printer) through receipts->Hooks().
        receipts = QnRef<qnhost::RatePackage>(new qnhost::RatePackage(session.get()));
        receipts->Hooks().cashier = [&state] {
            return qnhost::Cashier{state.UserValues.value(QStringLiteral("EmpId")).toInt(),
                                   state.UserValues.value(QStringLiteral("EmpName"))};
        };
        receipts->Hooks().print = [prints = receiptPrints](const QString& code, int reportId,
                                                           const QString& variables, int mode, QString&) {
            prints->append({code, reportId, variables, mode});
            return true;
        };
        state.Packages.insert(QStringLiteral("QN.Rate"), QnRef<IQNExtention>(receipts.get()));
        state.User.UserId = 7;
        state.User.UserCode = QStringLiteral("u7");
        state.User.UserName = QStringLiteral("王芳");
    }

    struct ReceiptPrint {
        QString reportCode;
        int reportId = 0;
        QString variables;
        int printMode = 0;
    };

    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<qnhost::HostSession> session;
    std::shared_ptr<QList<ReceiptPrint>> receiptPrints = std::make_shared<QList<ReceiptPrint>>();
    QnRef<qnhost::RatePackage> receipts;
};
