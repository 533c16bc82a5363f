/*
 * Checks SaveNetPayRecord against the FHN1 table. A refund's key=value text is stored with its
 * bill number, negative amount and an operator name, and a NetPay.xml file appears in the work
 * folder. Saving again with the id returned updates that row instead of adding a second one. An
 * empty parameter text saves nothing and leaves id at zero.
 */
#include "package/features/deposits/netpayrecord.h"
#include "tests/support/datamodulefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class NetPayRecordTest : public DataModuleTest {};

TEST_P(NetPayRecordTest, ARefundIsKeptWithItsAmountAndOperator) {
    QTemporaryDir work;
    // Points the work folder at a temporary directory, so the NetPay.xml checked below is this
    // test's own file and is removed with it.
    state.Paths.WorkFolder = work.path();
    int id = 0;
    SaveNetPayRecord(
        *dm, id,
        QStringLiteral("VBL01=88\r\nBillNo=R88\r\nACF01=2\r\nAPlace=4\r\nAmount=-12.5\r\nAOldBillNo=T1"), 1,
        QStringLiteral("SUCCESS"), QStringLiteral("4200"), 2, QStringLiteral("微信扫码退费"), 0);
    ASSERT_GT(id, 0);
    const qndb::RowSet row =
        session->Db().Run(QStringLiteral("SELECT FHN05, FHN14, FHN31 FROM FHN1 WHERE FHN01 = ?"), {id});
    EXPECT_EQ(row.Value(0, "FHN05").toString(), "R88");
    EXPECT_EQ(row.Value(0, "FHN14").value<qn::Money>().ToText(), "-12.5");
    // No argument text spells out the operator name, so the save fills FHN31 itself.
    EXPECT_EQ(row.Value(0, "FHN31").toString(), QStringLiteral("王芳"));
    EXPECT_TRUE(QFile::exists(QDir(state.Paths.WorkFolder).filePath("NetPay.xml")));

    // The same record again: updated, not added.
    const int first = id;
    // id is in-out: passed back nonzero, it makes the call update that row, and the count stays 1.
    SaveNetPayRecord(*dm, id, QStringLiteral("BillNo=R89\r\nAmount=-12.5"), 1, QStringLiteral("SUCCESS"),
                     QStringLiteral("4200"), 2, QString(), 0);
    EXPECT_EQ(id, first);
    EXPECT_EQ(session->Db().Run(QStringLiteral("SELECT COUNT(*) FROM FHN1")).Value(0, 0).toInt(), 1);
}

TEST_P(NetPayRecordTest, NoParametersSaveNothing) {
    int id = 0;
    SaveNetPayRecord(*dm, id, QString(), 1, QString(), QString(), 0, QString(), 0);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(session->Db().Run(QStringLiteral("SELECT COUNT(*) FROM FHN1")).Value(0, 0).toInt(), 0);
}

QN_DB_TEST_SUITE(NetPayRecordTest);

} // namespace
