// The audit of saves: a deposit and its refund leave their rows with old and new values, the
// chain shows an edited, removed or reordered row at the first break, and secrets never enter.
#include "database/engine/query.h"
#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/seed/demopatients.h"
#include "database/seed/demovisits.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "tests/support/testdatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace qndb;

namespace {

class AuditTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoOrganisation(*db);
        SeedDictionaries(*db);
        SeedDemoPatients(*db);
        SeedDemoVisits(*db);
    }
    qint64 Collect(const char* amount) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral(
            "Declare @VBL01 int \r\nExec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,"
            ":VBL05,:VAA01,:VAA07,\r\n:BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,"
            ":BCE01,:BCE02,\r\n:BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\nSelect @VBL01 as PriKey "));
        auto& p = q.Parameters();
        p.ByName("VBL02").SetText(
            QStringLiteral("A%1").arg(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1)));
        for (const char* empty : {"VBL03", "BAQ03", "BBO02", "VBL11", "VBL12", "BCE02", "MemberXml"})
            p.ByName(QString::fromLatin1(empty)).SetText(QString());
        p.ByName("VBL04").SetInteger(4);
        for (const char* zero : {"VBL05", "FAA01", "FAF01", "VBU01"})
            p.ByName(QString::fromLatin1(zero)).SetInteger(0);
        p.ByName("VAA01").SetInteger(1);
        p.ByName("VAA07").SetInteger(1);
        p.ByName("BCK01").SetInteger(2);
        p.ByName("VBL13").SetText(QString::fromLatin1(amount));
        p.ByName("VBL14").SetText(QStringLiteral("现金"));
        p.ByName("VBL18").SetDateTime(QDateTime::currentDateTime());
        p.ByName("VBL19").SetDateTime(QDateTime::currentDateTime());
        p.ByName("BCE01").SetInteger(2);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"));
        q.Open();
        return q.Rows().Value(0, "PriKey").toLongLong();
    }
    void Refund(qint64 deposit) {
        Query q(db.get(), true);
        q.SetSql(
            QStringLiteral(
                "Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
                ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as VBL01A ")
                .arg(deposit));
        auto& p = q.Parameters();
        p.ByName("EmpId").SetInteger(2);
        p.ByName("VBM03").SetInteger(2);
        for (const char* empty : {"VBL14", "VBL15", "EmpNo", "VBL11"})
            p.ByName(QString::fromLatin1(empty)).SetText(QString());
        p.ByName("EmpName").SetText(QStringLiteral("张敏"));
        p.ByName("FAF01").SetInteger(0);
        q.Open();
    }
    QJsonObject ChangesOf(qint64 id) {
        return QJsonDocument::fromJson(
                   db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit WHERE AuditID = ?"), {id})
                       .Value(0, 0)
                       .toString()
                       .toUtf8())
            .object();
    }
};

TEST_P(AuditTest, ADepositAndItsRefundLeaveTheirRows) {
    const qint64 deposit = Collect("500");
    Refund(deposit);
    const RowSet rows = db->Run(QStringLiteral(
        "SELECT AuditID, TableName, RecordKey, Operation, UserName FROM Sys_Audit ORDER BY AuditID"));
    ASSERT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(rows.Value(0, "TableName").toString(), QStringLiteral("VBL1"));
    EXPECT_EQ(rows.Value(0, "RecordKey").toString(), QString::number(deposit));
    EXPECT_EQ(rows.Value(0, "UserName").toString(), QStringLiteral("张敏"));
    EXPECT_EQ(ChangesOf(1).value(QStringLiteral("VBL13")).toArray(),
              (QJsonArray{QString(), QStringLiteral("500")}));
    EXPECT_EQ(ChangesOf(2).value(QStringLiteral("VBM04")).toArray(),
              (QJsonArray{QStringLiteral("0"), QStringLiteral("500")}));
    EXPECT_EQ(ChangesOf(3).value(QStringLiteral("VBL13")).toArray(),
              (QJsonArray{QString(), QStringLiteral("-500")}));
    EXPECT_EQ(ChangesOf(4).value(QStringLiteral("VBM04")).toArray(),
              (QJsonArray{QStringLiteral("500"), QStringLiteral("0")}));
    const AuditCheck check = VerifyAudit(*db);
    EXPECT_TRUE(check.ok) << check.reason.toStdString();
    EXPECT_EQ(check.rows, 4);
}

TEST_P(AuditTest, ATamperedChainIsCaughtAtTheFirstBreak) {
    struct Case {
        const char* tamper;
        qint64 brokenAt;
        const char* says;
    } cases[] = {
        {"UPDATE Sys_Audit SET Changes = '{\"VBL13\":[\"\",\"5\"]}' WHERE AuditID = 3", 3, "被改动"},
        {"DELETE FROM Sys_Audit WHERE AuditID = 2", 3, "缺少"},
        {"DELETE FROM Sys_Audit WHERE AuditID = 4", 4, "缺失"},
        {"UPDATE Sys_Audit SET AuditID = 100 WHERE AuditID = 1; UPDATE Sys_Audit SET AuditID = 1 WHERE "
         "AuditID = 2; "
         "UPDATE Sys_Audit SET AuditID = 2 WHERE AuditID = 100",
         1, "不相连"},
    };
    for (const Case& c : cases) {
        db->Run(QStringLiteral("DELETE FROM Sys_Audit"));
        db->Run(QStringLiteral("UPDATE Sys_AuditHead SET LastID = 0, LastHash = ''"));
        for (int i = 1; i <= 4; ++i)
            WriteAudit(*db, {QStringLiteral("VBL1"),
                             QString::number(i),
                             QStringLiteral("insert"),
                             {},
                             {{QStringLiteral("VBL13"), i}},
                             QStringLiteral("张敏"),
                             QStringLiteral("收费处1")});
        ASSERT_TRUE(VerifyAudit(*db).ok);
        db->Run(QString::fromUtf8(c.tamper));
        const AuditCheck check = VerifyAudit(*db);
        EXPECT_FALSE(check.ok) << c.tamper;
        EXPECT_EQ(check.brokenAt, c.brokenAt) << c.tamper;
        EXPECT_TRUE(check.reason.contains(QString::fromUtf8(c.says))) << check.reason.toStdString();
    }
}

TEST_P(AuditTest, SecretsNeverEnterAndNothingChangedWritesNothing) {
    const qint64 id = WriteAudit(*db, {QStringLiteral("Sys_Users"),
                                       QStringLiteral("7"),
                                       QStringLiteral("update"),
                                       {{QStringLiteral("PasswordHash"), QStringLiteral("old-hash")},
                                        {QStringLiteral("UserName"), QStringLiteral("王芳")}},
                                       {{QStringLiteral("PasswordHash"), QStringLiteral("new-hash")},
                                        {QStringLiteral("UserName"), QStringLiteral("王芳芳")}},
                                       QStringLiteral("admin"),
                                       QString()});
    const QString changes = db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit WHERE AuditID = ?"), {id})
                                .Value(0, 0)
                                .toString();
    EXPECT_FALSE(changes.contains(QStringLiteral("hash"), Qt::CaseInsensitive)) << changes.toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("王芳芳")));
    EXPECT_EQ(WriteAudit(*db, {QStringLiteral("VBM1"),
                               QStringLiteral("1"),
                               QStringLiteral("update"),
                               {{QStringLiteral("VBM04"), 5}},
                               {{QStringLiteral("VBM04"), 5}},
                               QString(),
                               QString()}),
              0);
}

QN_DB_TEST_SUITE(AuditTest);

} // namespace
