#pragma once
// The deposit desk against the fake host: a fresh database on each backend with the demo stays,
// and the simulated bank-card terminal the tests script.

#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

class DepositDeskTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        device = OpenDemoDesk(state, *dm);
    }
    void TearDown() override {
        TCommonPOS::Release();
        TQNInvoice::Release();
        DataModuleTest::TearDown();
    }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) {
        return dm->MainConnection().Run(sql, args).Value(0, 0);
    }
    // Requests of each kind the terminal received.
    int Requests(const char* marker) const {
        int n = 0;
        for (const QString& r : device->Requests())
            n += r.contains(QLatin1String(marker)) ? 1 : 0;
        return n;
    }
    int Pays() const { return Requests("MaxMoney="); }
    int Refunds() const { return Requests("FAF01="); }

    std::shared_ptr<qnhost::PosDevice> device;
};
