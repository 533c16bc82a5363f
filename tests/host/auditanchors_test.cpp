// Signed anchors of the audit chain: a chain cut back with its head mended passes its own check
// and fails its anchors, named; a forged anchor fails its signature; the key is its owner's alone.
#include "database/procedures/audit.h"
#include "host/services/audit/auditanchors.h"
#include "host/services/session/hosterror.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qnhost;

namespace {

class AuditAnchorsTest : public testdb::DbTest {
protected:
    void Save(int key) {
        db->InTransaction([&] {
            qndb::WriteAudit(*db, {QStringLiteral("VBL1"),
                                   QString::number(key),
                                   QStringLiteral("insert"),
                                   {},
                                   {{QStringLiteral("VBL13"), key * 10}},
                                   QStringLiteral("张敏"),
                                   QString()});
        });
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_P(AuditAnchorsTest, AChainCutBackFailsTheAnchorItNoLongerHolds) {
    const QString key = Path("audit.key");
    const QString anchors = Path("anchors.txt");
    const QString publicKey = AuditAnchors::NewKey(key);
    EXPECT_EQ(publicKey.size(), 64);
    EXPECT_EQ(QFile::permissions(key) & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    EXPECT_THROW(AuditAnchors::NewKey(key), EHostError);

    for (int i = 1; i <= 3; ++i)
        Save(i);
    const QString first = AuditAnchors::Anchor(*db, anchors, key);
    EXPECT_TRUE(first.startsWith(QStringLiteral("anchor 3 "))) << first.toStdString();
    EXPECT_TRUE(first.contains(publicKey));
    for (int i = 4; i <= 6; ++i)
        Save(i);
    AuditAnchors::Anchor(*db, anchors, key);
    AnchorCheck check = AuditAnchors::Verify(*db, anchors);
    EXPECT_TRUE(check.ok) << check.reason.toStdString();
    EXPECT_EQ(check.anchors, 2);

    // The last two rows dropped and the head mended: the chain's own check passes, the anchor
    // made at six rows does not.
    const qndb::RowSet fourth = db->Run(QStringLiteral("SELECT RowHash FROM Sys_Audit WHERE AuditID = 4"));
    db->Run(QStringLiteral("DELETE FROM Sys_Audit WHERE AuditID > 4"));
    db->Run(QStringLiteral("UPDATE Sys_AuditHead SET LastID = 4, LastHash = ? WHERE ID = 1"),
            {fourth.Value(0, 0)});
    EXPECT_TRUE(qndb::VerifyAudit(*db).ok);
    check = AuditAnchors::Verify(*db, anchors);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.brokenAt, 2);
    EXPECT_TRUE(check.reason.contains(QStringLiteral("第2个锚点"))) << check.reason.toStdString();

    // An anchor whose length was changed no longer carries its signature.
    QFile file(anchors);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    text.replace(QStringLiteral("anchor 3 "), QStringLiteral("anchor 2 "));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    check = AuditAnchors::Verify(*db, anchors);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.brokenAt, 1);
    EXPECT_TRUE(check.reason.contains(QStringLiteral("签名不对"))) << check.reason.toStdString();
}

QN_DB_TEST_SUITE(AuditAnchorsTest);

} // namespace
