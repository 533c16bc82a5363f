// A stay's credit in the database: the change with its log row and audit, the refusals that write
// nothing, two desks on one stay, the registration's starting values and the credit function.
#include "database/engine/query.h"
#include "database/seed/demovisits.h"
#include "tests/support/concurrently.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QMutex>

using namespace qndb;

namespace {

// The batch declares @VBW01, passes it as the procedure's out parameter and selects it back as
// column "id", so Save reads the new log row's id from the returned rows rather than from an out
// parameter.
const char* const kUpdate =
    "Declare @VBW01 int \r\n"
    "Exec QNpatient_BEP1_Update @VBW01 out,:VAA01, :VAA07 ,:ACF01 ,:BEP05A,:BEP06A,:BEP05B,:BEP06B,:BCE03 ,"
    ":VBW10 , :VBW14 , :BEP07A , :BEP07B\r\n"
    ",:VAA54A , :VAA54B\r\n"
    "select @VBW01 id ";

// Brace initialisers fill the fields in this order, so {a, b, c, d, e, f, g, h, i} sets alarmA,
// creditA, alarmB, creditB, guarantor, limitA, limitB, guaranteeA and guaranteeB in turn, leaving
// memo at its default. The A fields carry the figures the caller last read and the B fields the
// new ones: a creditA of "200" against a stored empty credit is refused as changed by someone
// else.
struct Change {
    QString alarmA, creditA, alarmB, creditB;
    QString guarantor;
    QString limitA, limitB;
    QString guaranteeA, guaranteeB;
    QString memo = QStringLiteral("担保住院");
};

class CreditTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The seeded hospital provides the stays the tests change; stay 1 belongs to patient 1,
        // and stay 99 is never created.
        SeedDemoHospital(*db);
        // The cashier 张敏 (employee 2) is the user this connection works for.
        db->Run(QStringLiteral("INSERT INTO Sys_Users(UserID, UserCode, UserName, BCE01, PasswordHash) "
                               "VALUES(90, 'zm', '张敏', 2, 'x')"));
        // The actor set here is the name the audit rows and the log's UserName are checked
        // against.
        db->SetActor(QStringLiteral("张敏"));
    }

    // Static and given a Connection so the desk race can save through each desk's own connection;
    // the member overload uses the fixture's connection and stay 1.
    static qint64 Save(Connection& c, const Change& d, qint64 visit = 1) {
        Query q(&c, true);
        q.SetSql(QString::fromLatin1(kUpdate));
        auto& p = q.Parameters();
        p.ByName("VAA01").SetInteger(visit);
        p.ByName("VAA07").SetInteger(visit);
        p.ByName("ACF01").SetInteger(2);
        // An empty field binds a default Money; any other text is bound as text, so "1500.25"
        // reaches the procedure unparsed and the database converts it.
        const auto money = [&](const char* name, const QString& text) {
            if (text.isEmpty())
                p.ByName(QString::fromLatin1(name)).SetMoney(qn::Money());
            else
                p.ByName(QString::fromLatin1(name)).SetText(text);
        };
        money("BEP05A", d.alarmA);
        money("BEP06A", d.creditA);
        money("BEP05B", d.alarmB);
        money("BEP06B", d.creditB);
        money("BEP07A", d.limitA);
        money("BEP07B", d.limitB);
        money("VAA54A", d.guaranteeA);
        money("VAA54B", d.guaranteeB);
        p.ByName("BCE03").SetText(QStringLiteral("张敏"), 20);
        p.ByName("VBW10").SetText(d.guarantor, 20);
        p.ByName("VBW14").SetText(d.memo, 255);
        q.Open();
        // The batch returns a single row, whose "id" is the VBW1 log row the procedure wrote.
        return q.Rows().Value(0, "id").toLongLong();
    }
    qint64 Save(const Change& d) { return Save(*db, d); }
    QVariant Scalar(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0);
    }
    qn::Money Money(const QString& sql) { return Scalar(sql).value<qn::Money>(); }
};

TEST_P(CreditTest, AChangeIsStoredWithItsLogRowAndAudit) {
    // With this initialiser, alarmB 300 becomes BEP05, creditB 1500.25 becomes BEP06, limitB 8000
    // becomes BEP07, the guarantor becomes VAA53 and guaranteeB 1000 becomes VAA54.
    const qint64 log = Save({"", "", "300", "1500.25", QStringLiteral("陈伟"), "", "8000", "", "1000"});
    EXPECT_GT(log, 0);
    const RowSet stay = db->Run(QStringLiteral("SELECT BEP05, BEP06, BEP07 FROM VAE1 WHERE VAE01 = 1"));
    EXPECT_EQ(stay.Value(0, 0).value<qn::Money>(), qn::Money::FromInteger(300));
    // Money counts ten-thousandths, so 1500.25 is 1500.25 × 10000 = 15002500 units.
    EXPECT_EQ(stay.Value(0, 1).value<qn::Money>(), qn::Money::FromUnits(15002500));
    EXPECT_EQ(stay.Value(0, 2).value<qn::Money>(), qn::Money::FromInteger(8000));
    const RowSet patient = db->Run(QStringLiteral("SELECT VAA53, VAA54 FROM VAA1 WHERE VAA01 = 1"));
    EXPECT_EQ(patient.Value(0, 0).toString(), QStringLiteral("陈伟"));
    EXPECT_EQ(patient.Value(0, 1).value<qn::Money>(), qn::Money::FromInteger(1000));

    // The log as the work list reads it (script 16672): who did it, when, before and after.
    const RowSet row = db->Run(QStringLiteral("SELECT * FROM VBW1 WHERE VBW01 = ?"), {log});
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Value(0, "VAE01").toLongLong(), 1);
    EXPECT_EQ(row.Value(0, "BCE03").toString(), QStringLiteral("张敏"));
    EXPECT_EQ(row.Value(0, "BCE01").toLongLong(), 2);
    EXPECT_EQ(row.Value(0, "UserName").toString(), QStringLiteral("张敏"));
    // The A side of the log keeps the figure before the change; the stay had no credit yet, so it
    // holds the default Money.
    EXPECT_EQ(row.Value(0, "BEP06A").value<qn::Money>(), qn::Money());
    EXPECT_EQ(row.Value(0, "BEP06B").value<qn::Money>(), qn::Money::FromUnits(15002500));
    // VBW15 keeps the new guarantee amount, 1000, beside the credit figures.
    EXPECT_EQ(row.Value(0, "VBW15").value<qn::Money>(), qn::Money::FromInteger(1000));
    EXPECT_EQ(row.Value(0, "VBW14").toString(), QStringLiteral("担保住院"));
    // VBW08 is the time of the change, which the procedure fills in itself.
    EXPECT_TRUE(ToDateTime(row.Value(0, "VBW08")).isValid());

    const RowSet audit =
        db->Run(QStringLiteral("SELECT TableName, UserName, VAA01 FROM Sys_Audit ORDER BY AuditID"));
    QStringList tables;
    for (int i = 0; i < audit.RowCount(); ++i) {
        tables << audit.Value(i, 0).toString();
        EXPECT_EQ(audit.Value(i, 1).toString(), QStringLiteral("张敏"));
        EXPECT_EQ(audit.Value(i, 2).toLongLong(), 1);
    }
    // One audit row per table written, in write order (patient, stay, log), each carrying the
    // actor and patient 1.
    EXPECT_EQ(tables, (QStringList{"VAA1", "VAE1", "VBW1"}));
}

// Refusals: a limit below zero, a stay of another patient, values changed meanwhile; nothing is
// written by any of them.
TEST_P(CreditTest, RefusalsWriteNothing) {
    // Each case pairs a change with the stay it targets and the text the refusal must contain.
    struct Case {
        Change change;
        qint64 visit;
        const char* message;
    };
    const Case cases[] = {
        {{"", "", "-1", "", ""}, 1, "报警值不能小于0."},
        {{"", "", "", "-0.01", ""}, 1, "信用额度不能小于0."},
        {{"", "", "", "", "", "", "-5"}, 1, "限制费用总额不能小于0."},
        {{"", "200", "", "300", ""}, 1, "病人的报警值或信用额度已被他人修改，请重新打开后再调整."},
        {{"", "", "", "300", ""}, 99, "就诊记录[99]不存在."},
    };
    for (const Case& c : cases) {
        try {
            Save(*db, c.change, c.visit);
            // Reaching this line means the procedure accepted a change it should refuse; the
            // case's message names which one.
            ADD_FAILURE() << c.message;
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.message))) << e.what();
        }
    }
    // Every case was refused, so not one log row exists and the stay's credit is still NULL.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBW1")).toInt(), 0);
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT BEP06 FROM VAE1 WHERE VAE01 = 1")).isNull());
}

// Two desks raise one stay's credit limit from the same figures at once: they take turns on the
// stay's row; the second finds the first's value and is refused, so neither change is lost unseen.
TEST_P(CreditTest, TwoDesksOnOneStayTakeTurns) {
    constexpr int kDesks = 4;
    // Every desk passes an empty creditA, the figure all of them read before the race, and a
    // different new credit of 1000 plus its desk number, so whichever desk commits first changes
    // what the others expected.
    const DeskRace race = RaceDesks(kDesks, database->Settings(), [&](Connection& own, int desk) {
        Save(own, {"", "", "", QString::number(1000 + desk), ""});
    });
    EXPECT_TRUE(race.failures.isEmpty()) << race.failures.join(u'\n').toStdString();
    // Exactly one desk saves; each of the other three finds the winner's credit where it expected
    // none.
    EXPECT_EQ(race.saved, 1);
    ASSERT_EQ(race.refusals.size(), kDesks - 1);
    for (const QString& refusal : race.refusals)
        EXPECT_TRUE(refusal.contains(QStringLiteral("已被他人修改"))) << refusal.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VBW1")).toInt(), 1);
    // The stay's credit equals the single log row's new value, so the stored figure is the
    // winner's and nothing else was written.
    EXPECT_EQ(Money(QStringLiteral("SELECT BEP06 FROM VAE1 WHERE VAE01 = 1")),
              Money(QStringLiteral("SELECT BEP06B FROM VBW1")));
}

// The log reads newest first, for its patient and stay only.
TEST_P(CreditTest, TheLogScriptListsNewestFirst) {
    // The first save fills stay 1's empty credit with 1000; the second passes 1000 as the figure
    // it read and raises it to 2000.
    Save({"", "", "", "1000", ""});
    Save({"", "1000", "", "2000", ""});
    // A save on stay 2, which the script, given stay 1, must leave out.
    Save(*db, {"", "", "", "500", ""}, 2);
    QFile file(QStringLiteral(QN_TEST_BIN_DIR "/scripts/16672.sql"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The script takes its stay as %d; replacing it with 1 limits the listing to stay 1's two
    // rows.
    const QString script =
        QString::fromUtf8(file.readAll()).replace(QStringLiteral("%d"), QStringLiteral("1"));
    const RowSet rows = db->Run(script);
    ASSERT_EQ(rows.RowCount(), 2);
    // Newest first: the 2000 change precedes the 1000 one.
    EXPECT_EQ(rows.Value(0, "BEP06B").value<qn::Money>(), qn::Money::FromInteger(2000));
    EXPECT_EQ(rows.Value(1, "BEP06B").value<qn::Money>(), qn::Money::FromInteger(1000));
}

// The extra credit of a guarantee amount is the amount, exact; the call binds its values.
TEST_P(CreditTest, TheCreditFunctionAnswersTheGuaranteeExactly) {
    Query q(db.get(), true);
    // Only the guarantee and the category text are bound; the other arguments are literal zeros.
    q.SetSql(QStringLiteral("SELECT dbo.[GetCreditLimit](0 , :VAA54 , :BDP02 , 0 , 0)"));
    // 1234.5678 uses all four decimal places Money keeps, so any rounding in the function would
    // show.
    q.Parameters().ByName("VAA54").SetMoney(*qn::Money::Parse(QStringLiteral("1234.5678")));
    // The category text holds a quote and a second statement; bound as a parameter it stays a
    // plain value and VAE1 is still there for later tests.
    q.Parameters().ByName("BDP02").SetText(QStringLiteral("医保'; DROP TABLE VAE1; --"));
    q.Open();
    EXPECT_EQ(q.Rows().Value(0, 0).value<qn::Money>(), *qn::Money::Parse(QStringLiteral("1234.5678")));
}

// A registered stay starts with its category's alarm value and credit limit.
TEST_P(CreditTest, ANewStayKeepsItsCategorysCredit) {
    Query q(db.get(), true);
    q.SetSql(QStringLiteral(
        "Exec QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,\r\n"
        ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
        " :VAA01 out, :VAA04 out, :VBO01 out , :ATTRS , :ATTRS_Patient"));
    auto& p = q.Parameters();
    // The XML registers a stay for patient 3 with alarm value 500 and credit 3000.5; the test
    // checks that these reach VAE1 unchanged.
    p.ByName("Xml").SetText(QStringLiteral("<Root><VAE1><Item VAA01=\"3\" VAE01=\"0\" VAA05=\"李晓燕\" "
                                           "BDP02=\"普通病人\" VAE04=\"0\" VAE44=\"1\" "
                                           "BCK01B=\"4\" BCK01A=\"8\" VAE11=\"2026-12-14 10:00:00:000\" "
                                           "BEP05=\"500\" BEP06=\"3000.5\"/></VAE1></Root>"));
    // The diagnosis, employee, department, FAA01 and workstation ids are all bound to 2.
    for (const char* name : {"DiagId", "EmpId", "EmpDept", "FAA01", "WorkStation"})
        p.ByName(QString::fromLatin1(name)).SetInteger(2);
    p.ByName("EmpCode").SetText(QStringLiteral("0101"));
    p.ByName("EmpName").SetText(QStringLiteral("张敏"), 20);
    p.ByName("WardNoLen").SetInteger(8);
    p.ByName("WarNoPre").SetText(QStringLiteral("ZY"));
    p.ByName("ATTRS").SetText(QString());
    p.ByName("ATTRS_Patient").SetText(QString());
    // Execute, not Open: the results come back through the out parameters, not as rows.
    q.Execute();
    const qint64 visit = p.ByName("PriKey").value.toLongLong();
    const RowSet stay = db->Run(QStringLiteral("SELECT BEP05, BEP06 FROM VAE1 WHERE VAE01 = ?"), {visit});
    EXPECT_EQ(stay.Value(0, 0).value<qn::Money>(), qn::Money::FromInteger(500));
    // 3000.5 in ten-thousandths is 30005000 units.
    EXPECT_EQ(stay.Value(0, 1).value<qn::Money>(), qn::Money::FromUnits(30005000));
}

// Instantiates the parameterised suite, without which none of the TEST_P cases above run.
QN_DB_TEST_SUITE(CreditTest);

} // namespace
