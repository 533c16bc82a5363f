#pragma once
// The deposit desk's windows through the whole package: cashier 张敏 (employee 2) logged in, the
// demo stays, the simulated bank-card terminal; every message box a test expects is answered.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/posterminal.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/qninvoice.h"
#include "package/ui/msgboxanswers.h"
#include "tests/windows/packagedatafixture.h"

class DepositDeskWindowTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpId"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoHospital(db);
        device = std::make_shared<qnhost::PosDevice>();
        state.Providers.insert(QStringLiteral("IQNPOSClient"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::PosTerminal(device)))));
        TCommonPOS::Release();
        TQNInvoice::Release();
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        EXPECT_FALSE(TMsgBoxAnswers::Pending()) << "a message box expected by the test was not shown";
        TMsgBoxAnswers::Clear();
        TCommonPOS::Release();
        TQNInvoice::Release();
        PackageDataTest::TearDown();
    }

    std::shared_ptr<qnhost::PosDevice> device;
    QStringList texts;
};
