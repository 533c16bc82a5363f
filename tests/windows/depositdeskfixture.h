#pragma once
// The deposit desk's windows through the whole package: cashier 张敏 (employee 2) logged in, the
// demo stays, the simulated bank-card terminal; every message box a test expects is answered.

#include "package/ui/msgboxanswers.h"
#include "tests/support/demohospital.h"
#include "tests/windows/packagedatafixture.h"

class DepositDeskWindowTest : public PackageDataTest {
protected:
    void SetUp() override {
        PackageDataTest::SetUp();
        state.UserValues.insert(QStringLiteral("Empid"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpId"), QStringLiteral("2"));
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        device = OpenDemoDesk(state, *dm);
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
