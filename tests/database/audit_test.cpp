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

#include <functional>

using namespace qndb;

namespace {

// Each test starts from the demo hospital seed. The ids used below, such as VAA01 1, BCK01 2 and
// BCE01 2, are taken from it.
class AuditTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
    }
    // Runs the deposit entry procedure and answers the new VBL01, which the batch selects as
    // PriKey. The amount is passed as text, so "500" reaches VBL13 as written.
    qint64 Collect(const char* amount) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral(
            "Declare @VBL01 int \r\nExec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,"
            ":VBL05,:VAA01,:VAA07,\r\n:BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,"
            ":BCE01,:BCE02,\r\n:BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\nSelect @VBL01 as PriKey "));
        auto& p = q.Parameters();
        // The receipt number is "A" followed by one number drawn from the VBL1/VBL02 counter, so
        // each call gets a fresh one.
        p.ByName("VBL02").SetText(
            QStringLiteral("A%1").arg(DrawNumbers(*db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1)));
        // Parameters that play no part here are set to empty text, or to 0 in the loop below.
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
        // Reads PriKey from the first row the batch returns.
        return q.Rows().Value(0, "PriKey").toLongLong();
    }
    // Runs the prepaid delete procedure for the given deposit. Its id is pasted into the script
    // with arg rather than bound, and EmpId and VBM03 are 2.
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
    // Changes holds a JSON object that maps each field to a [before, after] pair of strings, as
    // the tests below read it.
    QJsonObject ChangesOf(qint64 id) {
        return QJsonDocument::fromJson(
                   db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit WHERE AuditID = ?"), {id})
                       .Value(0, 0)
                       .toString()
                       .toUtf8())
            .object();
    }
};

// Collect and then Refund leave four rows in AuditID order: the deposit's VBL1 insert, a VBM04
// change from 0 to 500, the refund's own VBL1 row with -500, and VBM04 back to 0.
TEST_P(AuditTest, ADepositAndItsRefundLeaveTheirRows) {
    const qint64 deposit = Collect("500");
    Refund(deposit);
    const RowSet rows = db->Run(QStringLiteral(
        "SELECT AuditID, TableName, RecordKey, Operation, UserName FROM Sys_Audit ORDER BY AuditID"));
    // Exactly four rows also means the ids run 1 to 4, which ChangesOf relies on.
    ASSERT_EQ(rows.RowCount(), 4);
    EXPECT_EQ(rows.Value(0, "TableName").toString(), QStringLiteral("VBL1"));
    EXPECT_EQ(rows.Value(0, "RecordKey").toString(), QString::number(deposit));
    EXPECT_EQ(rows.Value(0, "UserName").toString(), QStringLiteral("张敏"));
    // A new row's field has an empty before. The refund enters as a row of its own with -500
    // rather than altering the deposit's row.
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

// Each case rebuilds a four-row chain, tampers with it, and expects VerifyAudit to name the first
// AuditID that no longer fits, with a reason containing the case's text.
TEST_P(AuditTest, ATamperedChainIsCaughtAtTheFirstBreak) {
    struct Case {
        const char* tamper;
        qint64 brokenAt;
        const char* says;
    } cases[] = {
        {"UPDATE Sys_Audit SET Changes = '{\"VBL13\":[\"\",\"5\"]}' WHERE AuditID = 3", 3, "被改动"},
        {"UPDATE Sys_Audit SET VAA01 = 99 WHERE AuditID = 2", 2, "被改动"},
        {"DELETE FROM Sys_Audit WHERE AuditID = 2", 3, "缺少"},
        {"DELETE FROM Sys_Audit WHERE AuditID = 4", 4, "缺失"},
        {"UPDATE Sys_Audit SET AuditID = 100 WHERE AuditID = 1; UPDATE Sys_Audit SET AuditID = 1 WHERE "
         "AuditID = 2; "
         "UPDATE Sys_Audit SET AuditID = 2 WHERE AuditID = 100",
         1, "不相连"},
    };
    for (const Case& c : cases) {
        // Emptying the rows and resetting the head to LastID 0 and an empty hash restarts the
        // chain, so the four writes below take AuditIDs 1 to 4.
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
        // An untampered chain must pass first, so a failure below comes from the tamper.
        ASSERT_TRUE(VerifyAudit(*db).ok);
        // Deleting row 2 is reported at 3, the first row left whose predecessor is gone, while
        // deleting row 4 is reported at 4. Swapping ids 1 and 2 breaks at 1. Changing VAA01 is
        // caught too, so that column is part of what the chain covers.
        db->Run(QString::fromUtf8(c.tamper));
        const AuditCheck check = VerifyAudit(*db);
        EXPECT_FALSE(check.ok) << c.tamper;
        EXPECT_EQ(check.brokenAt, c.brokenAt) << c.tamper;
        EXPECT_TRUE(check.reason.contains(QString::fromUtf8(c.says))) << check.reason.toStdString();
    }
}

// Each kind of save: what it does, then the row it must leave (the last one written).
TEST_P(AuditTest, EachKindOfSaveWritesItsRow) {
    // Sets each parameter by the variant's type: bytes as a blob, strings as text, anything else
    // as an integer. After executing, it answers the FAF01 parameter, which is how beginPos gets
    // its new id, or 0 when the script has no FAF01.
    const auto exec = [&](const QString& sql, const QList<std::pair<const char*, QVariant>>& values) {
        Query q(db.get(), true);
        q.SetSql(sql);
        for (const auto& [name, value] : values) {
            if (value.metaType().id() == QMetaType::QByteArray)
                q.Parameters().ByName(QString::fromLatin1(name)).Set(value, FieldType::Blob);
            else if (value.metaType().id() == QMetaType::QString)
                q.Parameters().ByName(QString::fromLatin1(name)).SetText(value.toString());
            else
                q.Parameters().ByName(QString::fromLatin1(name)).SetInteger(value.toLongLong());
        }
        q.Execute();
        return q.Parameters().Find(QStringLiteral("FAF01"))
                   ? q.Parameters().ByName("FAF01").value.toLongLong()
                   : 0;
    };
    // %1 fills FHN08, so the same document can be saved with 1 and then updated to 3.
    const QString netPay = QStringLiteral(
        "<Root><FHN1><Ie VAA01=\"1\" VAA07=\"1\" FHN05=\"R1\" FHN08=\"%1\" FHN14=\"-120.35\"/></FHN1>"
        "<OperInfo UserId=\"7\" UserName=\"王芳\" HostName=\"WS-01\"/></Root>");
    // In the cases below, id 0 adds an FHN1 row and a positive id updates that row.
    const auto savePay = [&](int state, qint64 id) {
        exec(QStringLiteral("Exec Pay_FHN1_Update :Xml , :FHN01 out"),
             {{"Xml", netPay.arg(state)}, {"FHN01", id}});
    };
    // Called twice with the same names: the first call inserts the parameter and the second
    // changes its PValue from 2 to 3.
    const auto saveParameter = [&](const QString& value) {
        exec(QStringLiteral("Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, "
                            ":PValue, :PDescrip, :Privilege"),
             {{"ProductID", 1},
              {"ProgramID", 104004},
              {"ParamNo", 3},
              {"UserID", 5},
              {"PName", QStringLiteral("打印份数")},
              {"PValue", value},
              {"PDescrip", QString()},
              {"Privilege", 1}});
    };
    // The photo goes in as a blob; the audit is expected to keep only its digest, as checked after
    // the loop.
    const auto saveCard = [&](const QString& validTo) {
        exec(QStringLiteral("Exec QNPatient_VAB1_Update :VAA01 , :VAB02 , :VAB03 , :VAB04, :VAB05"),
             {{"VAA01", 1},
              {"VAB02", QByteArray("photo-bytes")},
              {"VAB03", QStringLiteral("公安局")},
              {"VAB04", QStringLiteral("2015-01-01")},
              {"VAB05", validTo}});
    };
    // Answers the new FAF1 id through the FAF01 out parameter.
    const auto beginPos = [&] {
        return exec(
            QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, "
                           ":VAA07, :BBP02, :FAF05, :BCE01, :BCE03"),
            {{"FAF03", 1},
             {"FAF01A", 0},
             {"VAA01", 1},
             {"VAA07", 1},
             {"BBP02", QStringLiteral("银行卡")},
             {"FAF05", QStringLiteral("80")},
             {"BCE01", 2},
             {"BCE03", QStringLiteral("张敏")}});
    };
    const auto answerPos = [&](qint64 id) {
        exec(QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12"),
             {{"FAF01", id},
              {"FAF07", 1},
              {"FAF06", QStringLiteral("80")},
              {"FAF08", QStringLiteral("T1")},
              {"FAF09", QString()},
              {"FAF12", QStringLiteral("880000001")}});
    };
    // The user name inside the XML is the one the audit row is expected to show.
    const auto saveInsurance = [&] {
        exec(
            QStringLiteral("Exec Insure_IAR1_Update :Xml, :IAR01 out"),
            {{"Xml", QStringLiteral("<Root><IAR1><Ie VAA01=\"1\" VAA07=\"1\" IAK05=\"YB001\" IAR33=\"12.5\"/>"
                                    "</IAR1><OperInfo UserName=\"李娜\"/></Root>")},
             {"IAR01", 0}});
    };

    // The save to run, then what the newest audit row must hold: table, operation, one field with
    // its before and after text, and user name.
    struct Case {
        const char* name;
        std::function<void()> save;
        const char* table;
        const char* operation;
        const char* field;
        const char* before;
        const char* after;
        const char* user;
    } cases[] = {
        {"net payment added", [&] { savePay(1, 0); }, "FHN1", "insert", "FHN14", "", "-120.35", "王芳"},
        {"net payment updated",
         [&] { savePay(3, db->Run(QStringLiteral("SELECT MAX(FHN01) FROM FHN1")).Value(0, 0).toLongLong()); },
         "FHN1", "update", "FHN08", "1", "3", "王芳"},
        {"user parameter added", [&] { saveParameter(QStringLiteral("2")); }, "Sys_UserParameters", "insert",
         "PValue", "", "2", "UserID=5"},
        {"user parameter changed", [&] { saveParameter(QStringLiteral("3")); }, "Sys_UserParameters",
         "update", "PValue", "2", "3", "UserID=5"},
        {"identity card kept", [&] { saveCard(QStringLiteral("2035-01-01")); }, "VAB1", "insert", "VAB03", "",
         "公安局", "收费员"},
        {"identity card renewed", [&] { saveCard(QStringLiteral("2036-01-01")); }, "VAB1", "update", "VAB05",
         "2035-01-01 00:00:00.000", "2036-01-01 00:00:00.000", "收费员"},
        {"terminal payment begun", [&] { beginPos(); }, "FAF1", "insert", "FAF05", "", "80", "张敏"},
        {"terminal payment answered",
         [&] { answerPos(db->Run(QStringLiteral("SELECT MAX(FAF01) FROM FAF1")).Value(0, 0).toLongLong()); },
         "FAF1", "update", "FAF07", "0", "1", "张敏"},
        {"insurance registration", saveInsurance, "IAR1", "insert", "IAK05", "", "YB001", "李娜"},
    };
    // SetActor supplies the user for saves that carry none of their own. The card saves expect it,
    // the others take the name from their XML or parameters, and the user parameter rows show
    // UserID=5.
    db->SetActor(QStringLiteral("收费员"));
    // The cases run in order and depend on each other: each update case changes the row that the
    // case before it added, found by the MAX of its key.
    for (const Case& c : cases) {
        c.save();
        // Sorted newest first, so row 0 is the one this case's save wrote.
        const RowSet last = db->Run(QStringLiteral("SELECT AuditID, TableName, Operation, UserName, "
                                                   "Workstation FROM Sys_Audit ORDER BY AuditID DESC"));
        ASSERT_FALSE(last.IsEmpty()) << c.name;
        EXPECT_EQ(last.Value(0, "TableName").toString(), QString::fromLatin1(c.table)) << c.name;
        EXPECT_EQ(last.Value(0, "Operation").toString(), QString::fromLatin1(c.operation)) << c.name;
        EXPECT_EQ(last.Value(0, "UserName").toString(), QString::fromUtf8(c.user)) << c.name;
        EXPECT_FALSE(last.Value(0, "Workstation").toString().isEmpty()) << c.name;
        const QJsonObject changes = ChangesOf(last.Value(0, "AuditID").toLongLong());
        // Before and after are compared as stored text. A date passed as "2035-01-01" must read
        // back as "2035-01-01 00:00:00.000".
        EXPECT_EQ(changes.value(QString::fromLatin1(c.field)).toArray(),
                  (QJsonArray{QString::fromUtf8(c.before), QString::fromUtf8(c.after)}))
            << c.name << " " << QJsonDocument(changes).toJson().toStdString();
    }
    // The photo enters by its digest, the insurance document not at all.
    const QString all = db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit ORDER BY AuditID"))
                            .rows.constLast()
                            .first()
                            .toString();
    // all holds only the newest row's Changes, which belong to the insurance registration.
    EXPECT_FALSE(all.contains(QStringLiteral("<Root>"))) << all.toStdString();
    // The first VAB1 row is the card insert, the save that carried the photo.
    const QString card =
        db->Run(QStringLiteral("SELECT Changes FROM Sys_Audit WHERE TableName = 'VAB1' ORDER BY AuditID"))
            .Value(0, 0)
            .toString();
    EXPECT_FALSE(card.contains(QStringLiteral("photo-bytes")));
    EXPECT_TRUE(card.contains(QStringLiteral("sha256:"))) << card.toStdString();
    // The chain must still verify after rows written by every one of these procedures.
    EXPECT_TRUE(VerifyAudit(*db).ok);
}

// WriteAudit answers the number of rows it wrote. Here one field really changes, so it answers 1.
TEST_P(AuditTest, SecretsNeverEnterAndNothingChangedWritesNothing) {
    EXPECT_EQ(WriteAudit(*db, {QStringLiteral("Sys_Users"),
                               QStringLiteral("7"),
                               QStringLiteral("update"),
                               {{QStringLiteral("PasswordHash"), QStringLiteral("old-hash")},
                                {QStringLiteral("UserName"), QStringLiteral("王芳")}},
                               {{QStringLiteral("PasswordHash"), QStringLiteral("new-hash")},
                                {QStringLiteral("UserName"), QStringLiteral("王芳芳")}},
                               QStringLiteral("admin"),
                               QString()}),
              1);
    const QString changes =
        db->Run(QStringLiteral(
                    "SELECT Changes FROM Sys_Audit WHERE TableName = 'Sys_Users' AND RecordKey = '7'"))
            .Value(0, 0)
            .toString();
    // The change is told, its values never.
    EXPECT_FALSE(changes.contains(QStringLiteral("-hash"))) << changes.toStdString();
    // PasswordHash keeps its [before, after] pair with both sides masked, while UserName's new
    // value appears in full.
    EXPECT_TRUE(changes.contains(QStringLiteral("\"PasswordHash\":[\"******\",\"******\"]")))
        << changes.toStdString();
    EXPECT_TRUE(changes.contains(QStringLiteral("王芳芳")));
    // VBM04 going from 5 to 5 changes nothing, so no row is written and 0 is answered.
    EXPECT_EQ(WriteAudit(*db, {QStringLiteral("VBM1"),
                               QStringLiteral("1"),
                               QStringLiteral("update"),
                               {{QStringLiteral("VBM04"), 5}},
                               {{QStringLiteral("VBM04"), 5}},
                               QString(),
                               QString()}),
              0);
}

// A deposit entry whose RecordKey is key and whose VBL13 is the amount, so rows can be told apart
// by key.
AuditEntry DepositRow(int key, int amount) {
    return {QStringLiteral("VBL1"),
            QString::number(key),
            QStringLiteral("insert"),
            {},
            {{QStringLiteral("VBL13"), amount}},
            QStringLiteral("张敏"),
            QStringLiteral("收费处1")};
}

// The row written inside the rolled-back transaction disappears with it and leaves nothing queued;
// only the committed key 2 remains.
TEST_P(AuditTest, ARolledBackSaveLeavesNoRowAndQueuesNothing) {
    db->Begin();
    WriteAudit(*db, DepositRow(1, 10));
    db->Rollback();
    db->InTransaction([&] { WriteAudit(*db, DepositRow(2, 20)); });
    const RowSet rows = db->Run(QStringLiteral("SELECT RecordKey FROM Sys_Audit"));
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(0, 0).toString(), QStringLiteral("2"));
    EXPECT_TRUE(db->Run(QStringLiteral("SELECT 1 FROM Sys_AuditQueue")).IsEmpty());
    EXPECT_TRUE(VerifyAudit(*db).ok);
}

// A workstation cut off between its save and the linking leaves its rows queued: the next save
// anywhere links them before its own; the check reads only and counts them.
TEST_P(AuditTest, RowsLeftQueuedAreLinkedByTheNextSaveAndCountedByTheCheck) {
    // Inserts straight into the queue, as a save whose linking never ran would leave it. VAA01 12
    // later shows that extra columns carry over into the chain.
    const auto leaveQueued = [&](int key) {
        db->Run(
            QStringLiteral("INSERT INTO Sys_AuditQueue(TableName, RecordKey, Operation, Changes, UserName, "
                           "Workstation, ChangedAt, VAA01) VALUES ('VBL1', ?, 'insert', "
                           "'{\"VBL13\":[\"\",\"1\"]}', '张敏', '收费处2', ?, 12)"),
            {QString::number(key), QDateTime::currentDateTime()});
    };
    leaveQueued(1);
    leaveQueued(2);
    // This save links the queued rows in order before its own, so keys 1 and 2 come before 3.
    db->InTransaction([&] { WriteAudit(*db, DepositRow(3, 30)); });
    const RowSet rows =
        db->Run(QStringLiteral("SELECT RecordKey, Workstation, VAA01 FROM Sys_Audit ORDER BY AuditID"));
    ASSERT_EQ(rows.RowCount(), 3);
    EXPECT_EQ(rows.Value(0, 0).toString(), QStringLiteral("1"));
    EXPECT_EQ(rows.Value(1, 0).toString(), QStringLiteral("2"));
    EXPECT_EQ(rows.Value(1, 2).toLongLong(), 12);
    EXPECT_EQ(rows.Value(2, 0).toString(), QStringLiteral("3"));

    // A row queued after the last save stays out of the chain until another save links it.
    leaveQueued(4);
    // VerifyAudit only reads: it counts the queued row and leaves it there, as the COUNT below
    // confirms.
    const AuditCheck check = VerifyAudit(*db);
    EXPECT_TRUE(check.ok) << check.reason.toStdString();
    EXPECT_EQ(check.rows, 3);
    EXPECT_EQ(check.queued, 1);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM Sys_AuditQueue")).Value(0, 0).toInt(), 1);
    // The next save links queued row 4 and then its own row 5.
    db->InTransaction([&] { WriteAudit(*db, DepositRow(5, 50)); });
    const AuditCheck after = VerifyAudit(*db);
    EXPECT_EQ(after.rows, 5);
    EXPECT_EQ(after.queued, 0);
}

// Cashiers saving at the same moment: a save still open does not keep another one's audit waiting,
// and both rows join the chain once each save commits.
TEST_P(AuditTest, AnOpenSaveDoesNotHoldAnotherOnesAudit) {
    // Needs two writers at once, so it runs only on PostgreSQL.
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    std::unique_ptr<Connection> other = database->Connect();
    // With a 2 s lock timeout, other's save fails instead of hanging if db's open transaction held
    // something it needs.
    other->Run(QStringLiteral("SET lock_timeout = '2s'"));
    db->Begin();
    // db's audit row is written, but its transaction stays open.
    WriteAudit(*db, DepositRow(1, 10));
    // other commits first, so its row is linked while db's is still pending.
    other->InTransaction([&] { WriteAudit(*other, DepositRow(2, 20)); });
    EXPECT_EQ(other->Run(QStringLiteral("SELECT RecordKey FROM Sys_Audit")).RowCount(), 1)
        << "the committed save is linked at once";
    // Committing links db's row after other's, giving the chain order 2 then 1.
    db->Commit();
    const RowSet rows = db->Run(QStringLiteral("SELECT RecordKey FROM Sys_Audit ORDER BY AuditID"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, 0).toString(), QStringLiteral("2")) << "in the order the saves committed";
    EXPECT_EQ(rows.Value(1, 0).toString(), QStringLiteral("1"));
    const AuditCheck check = VerifyAudit(*db);
    EXPECT_TRUE(check.ok) << check.reason.toStdString();
}

// While one workstation links, another finds the head taken and leaves its rows: the first one
// looks at the queue again after it lets go and links them.
TEST_P(AuditTest, RowsOfAWorkstationFindingTheHeadTakenAreLinkedByTheHolder) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "one writer at a time";
    std::unique_ptr<Connection> other = database->Connect();
    db->Begin();
    // FOR UPDATE holds the head row until commit, so no other writer can link in the meantime.
    db->Run(QStringLiteral("SELECT LastID FROM Sys_AuditHead WHERE ID = 1 FOR UPDATE"));
    // other's save commits but finds the head taken, so its row stays queued.
    other->InTransaction([&] { WriteAudit(*other, DepositRow(1, 10)); });
    EXPECT_EQ(other->Run(QStringLiteral("SELECT COUNT(*) FROM Sys_AuditQueue")).Value(0, 0).toInt(), 1)
        << "left to whoever holds the head";
    db->Commit();
    // SealAudit answers the number of queued rows it linked, here the one other left behind.
    EXPECT_EQ(SealAudit(*db), 1);
    EXPECT_TRUE(db->Run(QStringLiteral("SELECT 1 FROM Sys_AuditQueue")).IsEmpty());
    EXPECT_TRUE(VerifyAudit(*db).ok);
}

QN_DB_TEST_SUITE(AuditTest);

} // namespace
