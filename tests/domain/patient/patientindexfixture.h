#pragma once
// The patient master index against the fake host: a fresh database on each backend with the demo
// patients and stays, and the numbered scripts of the build.

#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

class PatientIndexDeskTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
    }
    qndb::Connection& Db() { return dm->MainConnection(); }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) {
        return Db().Run(sql, values).Value(0, 0);
    }
    // A second registration of a patient: same name, identity number and registration time.
    void Duplicate(qint64 of, qint64 as, const QString& name = QString()) {
        Db().Run(QStringLiteral(
                     "INSERT INTO VAA1(VAA01, VAA05, ABW01, VAA15, VAA75) SELECT ?, COALESCE(?, VAA05), "
                     "ABW01, VAA15, VAA75 FROM VAA1 WHERE VAA01 = ?"),
                 {as, name.isEmpty() ? QVariant() : QVariant(name), of});
    }
};
