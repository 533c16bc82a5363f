// The stored procedures of the core data module, called with the texts the package sends.

#include "database/engine/query.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

// Each test runs once per backend parameter; the helpers send the same statement texts the package
// sends, through Query with parameter checking on, so every :name in the text becomes a parameter
// set by name.
class ProceduresTest : public testdb::DbTest {
protected:
    // Sends the record as XML with the id as an in/out value: 0 adds a new record, an existing id
    // updates that record, and the id the procedure writes back is returned. Refusals surface as
    // EDbError from Execute.
    qint64 SaveNetPay(const QString& xml, qint64 id) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Exec Pay_FHN1_Update :Xml , :FHN01 out"));
        q.Parameters().ByName("Xml").SetText(xml);
        q.Parameters().ByName("FHN01").SetInteger(id);
        q.Execute();
        // The out value is written back into the parameter list by Execute, so it is read from
        // there and not from a row set.
        return q.Parameters().ByName("FHN01").value.toLongLong();
    }
    // Saves one user parameter under fixed product and program numbers and a fixed name. A second
    // save with the same ParamNo and UserID replaces the stored value and description.
    void SaveParameter(int paramNo, int userId, const QString& value, const QString& description,
                       int privilege) {
        Query q(db.get(), true);
        q.SetSql(
            QStringLiteral("Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, "
                           ":PValue, :PDescrip, :Privilege"));
        q.Parameters().ByName("ProductID").SetInteger(1);
        q.Parameters().ByName("ProgramID").SetInteger(104004);
        q.Parameters().ByName("ParamNo").SetInteger(paramNo);
        q.Parameters().ByName("UserID").SetInteger(userId);
        q.Parameters().ByName("PName").SetText(QStringLiteral("打印份数"));
        q.Parameters().ByName("PValue").SetText(value);
        q.Parameters().ByName("PDescrip").SetText(description);
        q.Parameters().ByName("Privilege").SetInteger(privilege);
        q.Execute();
    }
};

// A refund in the package's XML layout: one Ie element under FHN1 carries the record's fields as
// attributes, and OperInfo names the operator, whose UserName is later read back from FHN31.
const char* const kRefund =
    "<Root><FHN1><Ie FHN01=\"0\" VAA01=\"12\" VAA07=\"30\" VBL01=\"9001\" ACF01=\"2\" FHN05=\"R9001\" "
    "FHN06=\"4200001\" FHN07=\"2\" FHN08=\"1\" FHN09=\"4\" FHN12=\"微信扫码退费\" FHN14=\"-120.35\" "
    "FHN20=\"SUCCESS 原微信支付单号：T1\" FHN21=\"0\" OFHN06=\"T1\"/></FHN1>"
    "<OperInfo UserId=\"7\" UserCode=\"u7\" UserName=\"王芳\" HostName=\"WS-01\"/></Root>";

// Adds with id 0, then saves again under the returned id with FHN08 changed from 1 to 3. The same
// id comes back, the field changes and the table still holds one row, so an update never adds a
// second record. A valid FHN33 shows the procedure stamps the row's time itself.
TEST_P(ProceduresTest, NetPayRecordIsAddedThenUpdated) {
    const qint64 id = SaveNetPay(QString::fromUtf8(kRefund), 0);
    ASSERT_GT(id, 0);
    RowSet row =
        db->Run(QStringLiteral("SELECT FHN14, FHN12, VBL01, FHN31, FHN33 FROM FHN1 WHERE FHN01 = ?"), {id});
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Value(0, "FHN14").value<qn::Money>(), qn::Money::Parse(QStringLiteral("-120.35")).value());
    EXPECT_EQ(row.Value(0, "FHN12").toString(), QStringLiteral("微信扫码退费"));
    EXPECT_EQ(row.Value(0, "FHN31").toString(), QStringLiteral("王芳"));
    EXPECT_TRUE(row.Value(0, "FHN33").toDateTime().isValid());

    QString changed =
        QString::fromUtf8(kRefund).replace(QStringLiteral("FHN08=\"1\""), QStringLiteral("FHN08=\"3\""));
    EXPECT_EQ(SaveNetPay(changed, id), id);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT FHN08 FROM FHN1 WHERE FHN01 = ?"), {id}).Value(0, 0).toInt(), 3);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM FHN1")).Value(0, 0).toInt(), 1);
}

// Each case must raise EDbError whose message contains the expected text: a comma decimal in the
// amount, a non-numeric VAA01, an id with no record, XML without an FHN1 element, and XML that is
// not well formed.
TEST_P(ProceduresTest, NetPayRecordRefusesBadInput) {
    struct Case {
        QString xml;
        qint64 id;
        const char* message;
    } cases[] = {
        {QString::fromUtf8(kRefund).replace(QStringLiteral("-120.35"), QStringLiteral("12,0")), 0, "FHN14"},
        {QString::fromUtf8(kRefund).replace(QStringLiteral("VAA01=\"12\""), QStringLiteral("VAA01=\"x\"")), 0,
         "VAA01"},
        {QString::fromUtf8(kRefund), 999, "999"},
        {QStringLiteral("<Root><VAA1/></Root>"), 0, "FHN1"},
        {QStringLiteral("<Root><FHN1>"), 0, "XML"},
    };
    for (const Case& c : cases) {
        try {
            SaveNetPay(c.xml, c.id);
            // Reached only when the call did not throw; the case's expected text labels which
            // input got through.
            ADD_FAILURE() << c.message;
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
    // No refused call may leave a row behind, including the update attempt for id 999.
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM FHN1")).Value(0, 0).toInt(), 0);
}

// Three saves for two users: the second save for user 7 replaces the first, so two rows remain,
// ordered by UserID. User 9's save has no description, which is stored as the parameter's name.
TEST_P(ProceduresTest, UserParameterIsUpsertedWithItsDescription) {
    SaveParameter(3, 7, QStringLiteral("2"), QStringLiteral("  "), 1);
    SaveParameter(3, 7, QStringLiteral("4"), QStringLiteral("份数"), 1);
    SaveParameter(3, 9, QStringLiteral("1"), QString(), 2);
    const RowSet rows =
        db->Run(QStringLiteral("SELECT UserID, PValue, PDescrip FROM Sys_UserParameters ORDER BY UserID"));
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, "PValue").toString(), "4");
    EXPECT_EQ(rows.Value(0, "PDescrip").toString(), QStringLiteral("份数"));
    EXPECT_EQ(rows.Value(1, "PDescrip").toString(), QStringLiteral("打印份数")); // blank: the name
}

TEST_P(ProceduresTest, LostConnectionIsReported) {
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "an embedded database has no connection to lose";
    // The server process id of db's own session, so the second connection can end exactly that
    // session.
    const int pid = db->Run(QStringLiteral("SELECT pg_backend_pid()")).Value(0, 0).toInt();
    int lost = 0;
    db->OnConnectionLost = [&] { ++lost; };
    // The session is ended from a separate connection, so db learns of it only when it runs its
    // next statement.
    database->Connect()->Run(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
    try {
        db->Run(QStringLiteral("SELECT 1"));
        FAIL() << "the statement ran on a closed connection";
    } catch (const EDbError& e) {
        EXPECT_TRUE(e.ConnectionLost()) << e.what();
    }
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(db->IsOpen());
    db->Open(); // and it can be opened again
    EXPECT_EQ(db->Run(QStringLiteral("SELECT 1")).Value(0, 0).toInt(), 1);
}

// A statement the database refuses (here a duplicate key) fails with the database's reason and
// leaves the connection open for the next one.
TEST_P(ProceduresTest, ARefusedStatementKeepsTheConnection) {
    db->Run(QStringLiteral("CREATE TABLE Test_Keys (K INTEGER PRIMARY KEY)"));
    db->Run(QStringLiteral("INSERT INTO Test_Keys VALUES (1)"));
    int lost = 0;
    db->OnConnectionLost = [&] { ++lost; };
    try {
        db->Run(QStringLiteral("INSERT INTO Test_Keys VALUES (?)"), {1});
        FAIL() << "the duplicate key was stored";
    } catch (const EDbError& e) {
        EXPECT_FALSE(e.ConnectionLost()) << e.what();
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
    // A refusal by the server must not count as a lost connection: the callback stays silent, and
    // the count shows the first row kept and the duplicate not stored.
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(db->Run(QStringLiteral("SELECT COUNT(*) FROM Test_Keys")).Value(0, 0).toInt(), 1);
}

QN_DB_TEST_SUITE(ProceduresTest);

} // namespace
