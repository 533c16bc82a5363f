// Front pages in the database: QNPatient_MedCase_INSERT saving the page row and the sections the
// XML carries in one transaction (a section left out stays as it is, an empty one is cleared,
// rows rewritten by their position), each section read back by its script, the audit rows, the
// refusals that save nothing, texts stored as typed, and the patient merge moving the front pages
// with the stays and its undo bringing them back.
#include "database/engine/dberror.h"
#include "database/engine/query.h"
#include "database/seed/demovisits.h"
#include "tests/support/testdatabase.h"

#include <QFile>

using namespace qndb;

namespace {

// Each test starts from the seeded demo hospital with a fixed actor, so every audit row a test
// counts carries that one user name; diagnosis is then read once and shared by the tests that need
// a catalogued code.
class FrontPageTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        SeedDemoHospital(*db);
        db->SetActor(QStringLiteral("张敏"));
        // MIN(BAK01) picks a code that exists in the seeded BAK1 catalogue, so embedding it as
        // BAK01A or BAK01C passes the catalogue check that the refusal cases trip with 999999.
        diagnosis = db->Run(QStringLiteral("SELECT MIN(BAK01) FROM BAK1")).Value(0, 0).toLongLong();
    }
    // Puts the page attributes on one VAM1 Item for stay visit and appends the section elements
    // after it. For example Save("<RAB1/>", "VAA66=\"X\"", 0, 2) sends <Root><VAM1><Item VAE01="2"
    // VAA66="X"/></VAM1><RAB1/></Root>. A refusal by the procedure comes out of Execute as
    // EDbError.
    void Save(const QString& sections, const QString& page = QString(), int upVAE26 = 0, int visit = 1) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral("Declare @VAE01 int,@VAA01 int \r\nExec QNPatient_MedCase_INSERT "
                                ":Xml,@VAA01,@VAE01,:EmpId,:EmpCode,:EmpName,:UpVAE26 \r\nSelect @VAE01 as "
                                "DiagId,@VAA01 as PatId"));
        auto& p = q.Parameters();
        // arg(visit) fills %1 first, then one two-argument arg fills %2 and %3 in a single pass,
        // so a percent sign inside the page or section text is not substituted again.
        p.ByName("Xml").SetText(QStringLiteral("<Root><VAM1><Item VAE01=\"%1\" %2/></VAM1>%3</Root>")
                                    .arg(visit)
                                    .arg(page, sections));
        p.ByName("EmpId").SetInteger(7);
        p.ByName("EmpCode").SetText(QStringLiteral("0007"));
        p.ByName("EmpName").SetText(QStringLiteral("张敏"));
        p.ByName("UpVAE26").SetInteger(upVAE26);
        q.Execute();
    }
    // Loads the numbered script, padded to four digits (1360 gives 1360.sql, 8 would give
    // 0008.sql), and replaces each two-character placeholder in turn with the next argument.
    // Arguments go in verbatim, so a text argument must bring its own quotes, as the record number
    // check does with 'O''Brien'.
    RowSet Script(int no, const QStringList& args) {
        QFile file(QStringLiteral(QN_TEST_BIN_DIR "/scripts/%1.sql").arg(no, 4, 10, QLatin1Char('0')));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << no;
        QString text = QString::fromUtf8(file.readAll());
        for (const QString& a : args)
            text.replace(text.indexOf(QStringLiteral("%")), 2, a);
        return db->Run(text);
    }
    // Returns the first column of the first row as an int; it also reads single values such as
    // LineID, VAE84 or VAA01, not only counts.
    int Count(const QString& sql, const QVariantList& args = {}) {
        return db->Run(sql, args).Value(0, 0).toInt();
    }
    qint64 diagnosis = 0;
};

// One row of every section, each read back by its script.
TEST_P(FrontPageTest, EverySectionIsReadBackByItsScript) {
    Save(QStringLiteral(
             "<WVAO1><Item BAK05=\"肺部感染\" BAK01A=\"%1\" VAO11=\"5\" VAO19=\"2026-12-01\"/></WVAO1>"
             "<CVAO1><Item BAK05=\"胸痹\" VAO11=\"3\"/></CVAO1>"
             "<VBP1><Item BCK01=\"2\" BCK03=\"外科\" VBP06=\"2026-12-02 08:00:00:000\"/></VBP1>"
             "<RAB1><Item RAB03=\"2026-12-03\" BAK05=\"阑尾切除术\" BAK02=\"47.09\" "
             "BCE03A=\"王刚\"/></RAB1>"
             "<RAC1><Item RAC01=\"2026-12-04 10:20:00\" RAC03=\"2\"/></RAC1>"
             "<RAD1><Item RAD05=\"之子\" ABW01=\"1\" RAD22=\"3200\"/></RAD1>"
             "<RAE1><Item BAK05=\"新生儿黄疸\" RAE05=\"1\"/></RAE1>"
             "<RAG1><Item RAG02=\"T2N0M0\" RAG06=\"1,3\"/></RAG1>"
             "<RAF1><Item RAF05=\"直线加速器\" RAF07=\"20\"/></RAF1>"
             "<RAH1><Item RAH06=\"顺铂\" RAH09=\"2\"/></RAH1>"
             "<VAN1><Item BBX05=\"青霉素\" VAN09=\"2026-12-05\"/></VAN1>"
             "<RAI1><Item ABA01=\"01\" ABA02=\"床位费\" RAI04=\"1234.5678\"/></RAI1>"
             "<RAA1><Item RAA06=\"2026-12-06 09:00:00\" BCK03A=\"外科\"/></RAA1>")
             .arg(diagnosis),
         QStringLiteral("VAA66=\"BA0001\" VAE33=\"3\" VAE34=\"2\" BAK05C=\"急性阑尾炎\" BAK01C=\"%1\"")
             .arg(diagnosis));
    // After a save VAE84 reads 0 and VAE85 is set, whereas an unsaved page reads VAE84 as null, as
    // the next test shows.
    const RowSet page = Script(1360, {"1"});
    ASSERT_EQ(page.RowCount(), 1);
    EXPECT_EQ(page.Value(0, QStringLiteral("VAA66")).toString(), QStringLiteral("BA0001"));
    EXPECT_EQ(page.Value(0, QStringLiteral("BAK05C")).toString(), QStringLiteral("急性阑尾炎"));
    EXPECT_EQ(page.Value(0, QStringLiteral("VAE34")).toInt(), 2);
    EXPECT_EQ(page.Value(0, QStringLiteral("VAE84")).toInt(), 0);
    EXPECT_FALSE(page.Value(0, QStringLiteral("VAE85")).isNull());
    // The second argument selects the list: 0 returns the row saved through WVAO1, 1 the row saved
    // through CVAO1; column 9 holds the name in both.
    EXPECT_EQ(Script(1361, {"3", "0", "1"}).Value(0, 9).toString(), QStringLiteral("肺部感染"));
    EXPECT_EQ(Script(1361, {"3", "1", "1"}).Value(0, 9).toString(), QStringLiteral("胸痹"));
    // Each entry pairs a section's read script with the result column holding the text written in
    // that section and the expected text as UTF-8.
    const struct {
        int script;
        int column;
        const char* value;
    } sections[] = {{1364, 4, "外科"},       {4195, 4, "阑尾切除术"}, {7999, 5, "2"},
                    {8001, 5, "之子"},       {8002, 5, "新生儿黄疸"}, {8003, 3, "T2N0M0"},
                    {8004, 5, "直线加速器"}, {8005, 8, "顺铂"},       {1366, 5, "青霉素"},
                    {8008, 4, "床位费"},     {8025, 5, "外科"}};
    for (const auto& s : sections) {
        const RowSet rows = Script(s.script, {"1"});
        ASSERT_EQ(rows.RowCount(), 1) << s.script;
        EXPECT_EQ(rows.Value(0, s.column).toString(), QString::fromUtf8(s.value)) << s.script;
    }
    // The amount was sent with four decimals and must come back unchanged, so RAI04 keeps all four
    // places rather than being rounded.
    EXPECT_EQ(Script(8008, {"1"}).Value(0, 5).value<qn::Money>().ToText(), QStringLiteral("1234.5678"));
    // Nothing of the other stay.
    EXPECT_EQ(Script(4195, {"2"}).RowCount(), 0);
    // Fourteen audit rows: one for the page row plus one for each of the thirteen sections, each
    // of which carries a single Item.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE UserName = '张敏'")), 14);
}

// Before the first save the page starts from the stay and the patient.
TEST_P(FrontPageTest, AnUnsavedPageStartsFromTheStay) {
    // No Save has run, so the row is built from the stay and the patient: BAK05C and VAE11 are
    // filled while VAE84 is still null.
    const RowSet page = Script(1360, {"1"});
    ASSERT_EQ(page.RowCount(), 1);
    EXPECT_FALSE(page.Value(0, QStringLiteral("BAK05C")).toString().isEmpty());
    EXPECT_FALSE(page.Value(0, QStringLiteral("VAE11")).isNull());
    EXPECT_TRUE(page.Value(0, QStringLiteral("VAE84")).isNull());
}

// A section left out stays as it is; an empty one is cleared; rows are rewritten by position; a
// blank line is no row.
TEST_P(FrontPageTest, AnAbsentSectionIsLeftAndAnEmptyOneCleared) {
    const QString threeOperations =
        QStringLiteral("<RAB1><Item BAK05=\"甲\"/><Item BAK05=\"乙\"/><Item BAK05=\"丙\"/></RAB1>"
                       "<VAN1><Item BBX05=\"青霉素\"/></VAN1>");
    // Stay 2 gets the same rows, so the later changes on stay 1 can be shown to leave another stay
    // untouched.
    Save(threeOperations);
    Save(threeOperations, QString(), 0, 2);
    // No section element is sent, so RAB1 and VAN1 keep their three and one rows.
    Save(QString()); // the page row alone
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAB1 WHERE VAA07 = 1")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAN1 WHERE VAA07 = 1")), 1);
    const qint64 first = Count(QStringLiteral("SELECT LineID FROM RAB1 WHERE VAA07 = 1 AND SEQNO = 1"));
    // The second Item has only RecordID and VAA07, a blank line that makes no row, so RAB1 shrinks
    // to one row: position 1 is rewritten in place (same LineID, BAK05 now 丁) and positions 2 and
    // 3 are deleted. The present but empty <VAN1/> deletes its one row, which makes 3 delete
    // audits and 1 update.
    Save(QStringLiteral("<RAB1><Item BAK05=\"丁\"/><Item RecordID=\"2\" VAA07=\"1\"/></RAB1><VAN1/>"));
    const RowSet left = db->Run(QStringLiteral("SELECT LineID, BAK05 FROM RAB1 WHERE VAA07 = 1"));
    ASSERT_EQ(left.RowCount(), 1);
    EXPECT_EQ(left.Value(0, 0).toLongLong(), first);
    EXPECT_EQ(left.Value(0, 1).toString(), QStringLiteral("丁"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAN1 WHERE VAA07 = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAB1 WHERE VAA07 = 2")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAN1 WHERE VAA07 = 2")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName IN ('RAB1', 'VAN1') AND "
                                   "Operation = 'delete'")),
              3);
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'RAB1' AND Operation = 'update'")),
              1);
}

// A field the page leaves empty is cleared, not kept; an archive is marked and the next save
// takes the mark away.
TEST_P(FrontPageTest, EmptiedFieldsAreClearedAndTheArchiveMarkFollowsTheLastSave) {
    // VAE84="1" marks the page archived; the second save omits both VAM38 and VAE84, which clears
    // VAM38 to null and resets VAE84 to 0 instead of keeping the earlier values.
    Save(QString(), QStringLiteral("VAA66=\"BA1\" VAM38=\"心衰\" VAE84=\"1\""));
    EXPECT_EQ(Count(QStringLiteral("SELECT VAE84 FROM VAM1 WHERE VAE01 = 1")), 1);
    Save(QString(), QStringLiteral("VAA66=\"BA1\""));
    const RowSet row = db->Run(QStringLiteral("SELECT VAM38, VAE84 FROM VAM1 WHERE VAE01 = 1"));
    EXPECT_TRUE(row.Value(0, 0).isNull());
    EXPECT_EQ(row.Value(0, 1).toInt(), 0);
}

// Each case must throw EDbError whose message contains the expected text, and no case may leave a
// row or an audit entry behind.
TEST_P(FrontPageTest, RefusalsSaveNothing) {
    // Gives stay 2 the record number BA9, so the "number of another patient" case collides; it is
    // the single VAM1 row counted at the end.
    db->Run(QStringLiteral("INSERT INTO VAM1(VAE01, VAA01, VAA66) VALUES(2, 2, 'BA9')"));
    const struct {
        const char* name;
        QString page;
        QString sections;
        int upVAE26;
        const char* text;
    } cases[] = {
        {"rescues", "VAE33=\"1\" VAE34=\"2\"", "", 0, "成功次数不能大于抢救次数！"},
        {"successes without rescues", "VAE34=\"1\"", "", 0, "成功次数不能大于抢救次数！"},
        {"discharge before admission", "VAE26=\"2000-01-01\"", "", 1, "出院日期不能早于入院时间！"},
        {"code not in the catalogue", "BAK05C=\"某病\" BAK01C=\"999999\"", "", 0,
         "诊断[999999]不在诊断目录中."},
        {"further code not in the catalogue", "", "<WVAO1><Item BAK05=\"某病\" BAK01A=\"999999\"/></WVAO1>",
         0, "诊断[999999]不在诊断目录中."},
        {"further diagnosis without name", "", "<CVAO1><Item BAK02=\"A01\"/></CVAO1>", 0,
         "出院诊断不能为空!"},
        {"number of another patient", "VAA66=\"BA9\"", "", 0, "该病案号已经被使用"},
        {"bad date", "VAE30=\"2026-13-45\"", "", 0, "入院后确诊日期(VAE30)的值[2026-13-45]不是有效的日期."},
        {"letters for a count", "VAE33=\"abc\"", "", 0, "抢救次数(VAE33)的值[abc]不是整数."},
        {"late row bad", "", "<RAB1><Item BAK05=\"甲\"/><Item RAB03=\"x\"/></RAB1>", 0,
         "手术日期(RAB03)的值[x]不是有效的日期."},
    };
    for (const auto& c : cases) {
        try {
            Save(c.sections, c.page, c.upVAE26);
            ADD_FAILURE() << c.name;
        } catch (const EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.text)))
                << c.name << " " << e.Message().toStdString();
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAM1")), 1);
    // Zero even after "late row bad", whose first operation is valid: a bad later row undoes the
    // whole save.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RAB1")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit")), 0);
    // Stay 99 does not exist in the seed, so saving its page is refused.
    EXPECT_THROW(Save(QString(), QString(), 0, 99), EDbError);
}

// With UpVAE26 the page's discharge date goes to the stay, which is then counted from it.
TEST_P(FrontPageTest, TheDischargeDateIsWrittenOnlyWhenAllowed) {
    const QString later = QStringLiteral("VAE26=\"2099-01-02 10:00:00\"");
    // With UpVAE26 0 the page carries the date but VAE1.VAE26 stays null; only the save with 1
    // copies it to the stay.
    Save(QString(), later, 0);
    EXPECT_TRUE(db->Run(QStringLiteral("SELECT VAE26 FROM VAE1 WHERE VAE01 = 1")).Value(0, 0).isNull());
    Save(QString(), later, 1);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT VAE26 FROM VAE1 WHERE VAE01 = 1")).Value(0, 0).toDateTime(),
              QDateTime(QDate(2099, 1, 2), QTime(10, 0)));
}

TEST_P(FrontPageTest, TextsAreStoredAsTyped) {
    // The name contains quotes and statement text. toHtmlEscaped makes it a valid XML attribute,
    // and both stored copies must equal the raw text exactly.
    const QString name = QStringLiteral("O'Brien'); DELETE FROM VAM1; --");
    Save(QStringLiteral("<WVAO1><Item BAK05=\"%1\"/></WVAO1>").arg(name.toHtmlEscaped()),
         QStringLiteral("BAK05C=\"%1\"").arg(name.toHtmlEscaped()));
    EXPECT_EQ(db->Run(QStringLiteral("SELECT BAK05C FROM VAM1 WHERE VAE01 = 1")).Value(0, 0).toString(),
              name);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT BAK05 FROM VAO1 WHERE VAA07 = 1")).Value(0, 0).toString(), name);
    // The record number check of the window quotes the number.
    EXPECT_EQ(Script(8015, {"2", "'O''Brien'"}).RowCount(), 0);
}

TEST_P(FrontPageTest, TheMergeMovesFrontPagesWithTheStaysAndItsUndoBringsThemBack) {
    // Sets stay 2's discharge time to its admission time before the merge, then gives stay 2's
    // page the number BA2 while it still belongs to patient 2.
    db->Run(QStringLiteral("UPDATE VAE1 SET VAE26 = VAE11 WHERE VAE01 = 2"));
    Save(QString(), QStringLiteral("VAA66=\"BA2\""), 0, 2);
    Query merge(db.get(), true);
    // The XML selects patient 2 to be merged into the kept patient 1 and names the operator, whom
    // the undo below must name again.
    merge.SetSql(QStringLiteral("Exec QNPatient_VAA1_Merage :VAA01 , :XML "));
    merge.Parameters().ByName("VAA01").SetInteger(1);
    merge.Parameters().ByName("XML").SetText(QStringLiteral(
        "<Root><VAA1><Ie VAA01=\"2\" selected=\"1\"/></VAA1><OperInfo UserName=\"王芳\"/></Root>"));
    merge.Execute();
    EXPECT_EQ(Count(QStringLiteral("SELECT VAA01 FROM VAM1 WHERE VAE01 = 2")), 1);
    // The kept patient's own stay may now take the number.
    Save(QString(), QStringLiteral("VAA66=\"BA2\""), 0, 1);

    // Undo is called with the kept patient and the same user name. Page 2 must return to patient
    // 2, which leaves two update audits on VAM1 key 2: the move and the return, since the first
    // save was an insert.
    Query undo(db.get(), true);
    undo.SetSql(QStringLiteral("Exec QNPatient_VAA1_MergeUndo :VAA01, :UserName"));
    undo.Parameters().ByName("VAA01").SetInteger(1);
    undo.Parameters().ByName("UserName").SetText(QStringLiteral("王芳"));
    undo.Execute();
    EXPECT_EQ(Count(QStringLiteral("SELECT VAA01 FROM VAM1 WHERE VAE01 = 2")), 2);
    EXPECT_EQ(
        Count(QStringLiteral(
            "SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'VAM1' AND RecordKey = '2' AND Operation = "
            "'update'")),
        2);
}

QN_DB_TEST_SUITE(FrontPageTest);

} // namespace
