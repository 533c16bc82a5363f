// The display modes of a workstation's views: a bit set or cleared leaves the others, a row is
// made when there is none, every change is audited, and nothing is written when nothing changes.
#include "database/procedures/audit.h"
#include "host/services/session/workstationviews.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

class WorkstationViewsTest : public testdb::DbTest {
protected:
    int Mode(const char* host, const char* view) {
        const RowSet rows = db->Run(
            QStringLiteral("SELECT AppMode FROM Sys_WorkstationViews WHERE HostName = ? AND ViewName = ?"),
            {QString::fromLatin1(host), QString::fromLatin1(view)});
        return rows.IsEmpty() ? -1 : rows.Value(0, 0).toInt();
    }
    int Audits() {
        SealAudit(*db);
        return db
            ->Run(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'Sys_WorkstationViews'"))
            .Value(0, 0)
            .toInt();
    }
};

TEST_P(WorkstationViewsTest, ABitIsSetAndClearedAloneAndAudited) {
    qnhost::SetWorkstationViewBits(*db, QStringLiteral("WS-01"), QStringLiteral("RegistrationView"), 256,
                                   true);
    EXPECT_EQ(Mode("WS-01", "RegistrationView"), 256);
    EXPECT_EQ(Audits(), 1);
    qnhost::SetWorkstationViewBits(*db, QStringLiteral("WS-01"), QStringLiteral("RegistrationView"), 256,
                                   true);
    EXPECT_EQ(Audits(), 1); // nothing changed, nothing written

    db->Run(QStringLiteral("UPDATE Sys_WorkstationViews SET AppMode = 1280 WHERE HostName = 'WS-01'"));
    qnhost::SetWorkstationViewBits(*db, QStringLiteral("WS-01"), QStringLiteral("RegistrationView"), 256,
                                   false);
    EXPECT_EQ(Mode("WS-01", "RegistrationView"), 1024);
    qnhost::SetWorkstationViewBits(*db, QStringLiteral("WS-01"), QStringLiteral("DSView"), 8, true);
    EXPECT_EQ(Mode("WS-01", "DSView"), 8);
    EXPECT_EQ(Mode("WS-02", "RegistrationView"), -1);
    EXPECT_EQ(Audits(), 3);
}

QN_DB_TEST_SUITE(WorkstationViewsTest);

} // namespace
