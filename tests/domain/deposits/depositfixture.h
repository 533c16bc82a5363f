#pragma once
// The deposit desk against the fake host: a fresh database on each backend with the demo stays,
// and the simulated bank-card terminal the tests script.

#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/devices/posterminal.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/qninvoice.h"
#include "tests/support/datamodulefixture.h"

class DepositDeskTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
        qndb::Connection& db = dm->MainConnection();
        qndb::SeedDemoHospital(db);
        device = std::make_shared<qnhost::PosDevice>();
        state.Providers.insert(QStringLiteral("IQNPOSClient"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(
                                   QnRef<IQNUnknown>(new qnhost::PosTerminal(device)))));
        TCommonPOS::Release();
        TQNInvoice::Release();
    }
    void TearDown() override {
        TCommonPOS::Release();
        TQNInvoice::Release();
        DataModuleTest::TearDown();
    }
    QVariant Scalar(const QString& sql) { return dm->MainConnection().Run(sql).Value(0, 0); }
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
