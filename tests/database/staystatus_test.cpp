// Two desks acting on one stay at once: the second waits for the first on the stay's row and is
// then told why it may not (accepted already, cancelled already).
#include "database/engine/query.h"
#include "database/seed/demovisits.h"
#include "tests/support/testdatabase.h"

#include <QThread>

using namespace qndb;

namespace {

class StayStatusTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        db->Run(QStringLiteral(
                    "INSERT INTO VAE1(VAE01, VAA01, VAE04, VAE11, VAE19, VAE44, BCK01A, BCK01B, BCK01C, "
                    "BCK01D) VALUES(950, 1, 0, ?, 8, 0, 8, 4, 8, 4)"),
                {QDateTime::currentDateTime()});
    }
    static void Accept(Connection& on) {
        Query q(&on, true);
        q.SetSql(QStringLiteral("Exec QNPatient_VAE1_Status :VAA01 , :VAE01 , :AType "));
        q.Parameters()[0].SetInteger(1);
        q.Parameters()[1].SetInteger(950);
        q.Parameters()[2].SetInteger(1);
        q.Open();
    }
    static void Cancel(Connection& on) {
        Query q(&on, true);
        q.SetSql(QStringLiteral("Exec QNPatient_VAE1_Cancel :VAA01 , :VAE01 , :EmpID "));
        q.Parameters()[0].SetInteger(1);
        q.Parameters()[1].SetInteger(950);
        q.Parameters()[2].SetInteger(2);
        q.Open();
    }
    // The first desk's action held open while the second tries its own; what the second was told.
    QString Race(const std::function<void(Connection&)>& first,
                 const std::function<void(Connection&)>& second) {
        std::unique_ptr<Connection> desk = database->Connect();
        desk->Begin();
        first(*desk);
        QString told;
        QThread* other = QThread::create([&] {
            std::unique_ptr<Connection> own = database->Connect();
            try {
                second(*own);
            } catch (const EDbError& e) {
                told = e.Message();
            }
        });
        other->start();
        QThread::msleep(300);
        EXPECT_FALSE(other->isFinished()) << "the second desk did not wait for the first";
        desk->Commit();
        other->wait();
        delete other;
        return told;
    }
    int State() {
        return db->Run(QStringLiteral("SELECT VAE44 FROM VAE1 WHERE VAE01 = 950")).Value(0, 0).toInt();
    }
};

TEST_P(StayStatusTest, OfTwoDesksAcceptingOneBookingTheSecondIsToldItIsTaken) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    EXPECT_TRUE(Race(Accept, Accept).contains(QStringLiteral("不是预约病人，不能接受！")));
    EXPECT_EQ(State(), 1);
}

TEST_P(StayStatusTest, ABookingCancelledWhileAnotherDeskAcceptsItStaysCancelled) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    EXPECT_TRUE(Race(Cancel, Accept).contains(QStringLiteral("已经取消入院")));
    EXPECT_EQ(State(), 5);
}

QN_DB_TEST_SUITE(StayStatusTest);

} // namespace
