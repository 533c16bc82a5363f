// The patient record: its tables, the code sets and demo patients of a new database, the editor's
// scripts and the save procedure, on every backend.

#include "database/engine/query.h"
#include "database/schema/steps/steps.h"
#include "database/seed/demopatients.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/services/session/scriptformat.h"
#include "tests/support/testdatabase.h"

#include <QDate>
#include <QFile>

using namespace qndb;

namespace {

// ISO 7064 MOD 11-2, as on resident identity cards.
QChar CheckCharacter(const QString& first17) {
    // The seventeen weights pair with the first seventeen characters position by position. The
    // table length matches the loop bound, so the argument must hold at least 17 characters.
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17.at(i).digitValue() * weights[i];
    // The weighted sum modulo 11 gives 0 to 10 and indexes the eleven-character string. For
    // example, a remainder of 0 yields '1', 2 yields 'X' and 10 yields '2'.
    return QStringLiteral("10X98765432").at(sum % 11);
}

// Each test starts from the base fixture's database and seeds the demo organisation, the
// dictionaries and the demo patients onto it. The parameterised suite runs every test once per
// backend.
class PatientTest : public testdb::DbTest {
protected:
    void SetUp() override {
        // The base set-up runs first because it provides db. The demo patients are seeded after
        // the dictionaries, whose codes the tests below check the patient columns against.
        testdb::DbTest::SetUp();
        SeedDemoOrganisation(*db);
        SeedDictionaries(*db);
        SeedDemoPatients(*db);
    }

    RowSet RunScript(int number, const QVariantList& args) {
        QFile file(QStringLiteral(QN_TEST_BIN_DIR "/scripts/%1.sql").arg(number, 4, 10, QLatin1Char('0')));
        // EXPECT is used rather than ASSERT because ASSERT cannot return from a function that
        // returns a RowSet. If the file fails to open, it reads as empty and the failure is
        // already recorded.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << number;
        QString error;
        // Arguments are inserted as the caller gives them. String values therefore arrive already
        // quoted, as in the 'VIP0001' calls below.
        const std::optional<QString> sql =
            qnhost::FormatScript(QString::fromUtf8(file.readAll()), args, &error);
        EXPECT_TRUE(sql.has_value()) << error.toStdString();
        // When formatting fails, value_or runs an empty statement instead of throwing on the
        // optional. The failure is already reported above with the formatter's error text.
        return db->RunTranslated(sql.value_or(QString()));
    }

    // Returns the first column of the first row as an int, which suits the COUNT(*) queries.
    // Optional positional values bind to ? placeholders.
    int Count(const QString& sql, const QVariantList& values = {}) {
        return db->Run(sql, values).Value(0, 0).toInt();
    }

    // The editor's save statement with its parameters.
    qint64 Save(const QString& ie, qint64 id, int vip = 0) {
        Query q(db.get(), true);
        // The batch seeds @Id with the id passed and lets the procedure write it back as an out
        // parameter. It then selects @Id as VAA01, so Save(ie, 3) on an existing patient returns
        // 3.
        q.SetSql(QStringLiteral("Declare @Id integer \nset @id =%1\n"
                                "Exec QNPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \n"
                                "Select @Id As VAA01")
                     .arg(id));
        // Callers pass only the Ie element; it is wrapped in Root and VAA here.
        q.Parameters().ByName("XML").SetText(QStringLiteral("<Root><VAA>%1</VAA></Root>").arg(ie));
        // Only lVip varies per call. State stays 0, lVBM04 is bound as the double 0.0 and lBCE01
        // is 2 for every save.
        q.Parameters().ByName("State").SetInteger(0);
        q.Parameters().ByName("lVip").SetInteger(vip);
        q.Parameters().ByName("lVBM04").Set(0.0);
        q.Parameters().ByName("lBCE01").SetInteger(2);
        // A refusal raised by the procedure surfaces here as EDbError, which SaveError catches.
        q.Open();
        return q.Rows().Value(0, "VAA01").toLongLong();
    }

    // Returns the message of the EDbError that Save throws, or an empty string when the save
    // succeeds. Exceptions of any other type pass through to the test.
    QString SaveError(const QString& ie, qint64 id, int vip = 0) {
        try {
            Save(ie, id, vip);
        } catch (const EDbError& e) {
            return e.Message();
        }
        return QString();
    }
};

TEST_P(PatientTest, CodeTablesHoldTheNationalSets) {
    // 56 rows, and code '56' has a name, so the set is complete and keyed by those codes.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ABQ1")), 56);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT ABQ02 FROM ABQ1 WHERE ABQ01 = '56'")).Value(0, 0).toString(),
              QStringLiteral("基诺族"));
    // ORDER BY makes the row indexes stable: row 1 is the second code and row 3 the last, '9'.
    const RowSet sexes = db->Run(QStringLiteral("SELECT ABW01, ABW02 FROM ABW1 ORDER BY ABW01"));
    ASSERT_EQ(sexes.RowCount(), 4);
    EXPECT_EQ(sexes.Value(1, "ABW02").toString(), QStringLiteral("男"));
    EXPECT_EQ(sexes.Value(3, "ABW01").toString(), QStringLiteral("9"));
    EXPECT_EQ(
        Count(QStringLiteral("SELECT COUNT(*) FROM ACK1 WHERE ACK01 IN ('10', '20', '30', '40', '90')")), 5);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT ACC02 FROM ACC1 WHERE ISDEF = 1")).Value(0, 0).toString(),
              QStringLiteral("中国"));
    // Admission takes each default from the one row marked.
    for (const char* table : {"ABW1", "ABC1", "ABJ1", "ACC1", "ACK1", "BDP1", "ABQ1", "AAU1"})
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ISDEF = 1").arg(QLatin1String(table))),
                  1)
            << table;
    // Seeding again adds nothing.
    EXPECT_EQ(SeedDictionaries(*db), 0);
    // A second seeding is a no-op in both forms. SeedDictionaries reports 0 rows and
    // SeedDemoPatients reports false.
    EXPECT_FALSE(SeedDemoPatients(*db));
}

// A patient's document kind is the dictionary's code; one held by its name takes its code.
TEST_P(PatientTest, DocumentKindsAreCodes) {
    // Counts patients whose VAA14 has no matching AAJ01; zero means every seeded document kind is
    // already a code.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM VAA1 a WHERE NOT EXISTS "
                                   "(SELECT 1 FROM AAJ1 k WHERE k.AAJ01 = a.VAA14)")),
              0);
    // Patient 1 gets a kind held by its name in the dictionary, while patient 2 gets a name the
    // dictionary lacks. The step must convert the first and leave the second untouched.
    db->Run(QStringLiteral("UPDATE VAA1 SET VAA14 = '护照' WHERE VAA01 = 1"));
    db->Run(QStringLiteral("UPDATE VAA1 SET VAA14 = '未知证件' WHERE VAA01 = 2")); // not in the dictionary
    // The step's statements run directly in this backend's dialect, not through the migrator, so
    // they act on data already past that version.
    db->Run(MigrationText(DocumentKindCodesStep().statements, db->GetBackend()));
    EXPECT_EQ(db->Run(QStringLiteral("SELECT VAA14 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).toString(), "03");
    EXPECT_EQ(db->Run(QStringLiteral("SELECT VAA14 FROM VAA1 WHERE VAA01 = 2")).Value(0, 0).toString(),
              QStringLiteral("未知证件"));
}

TEST_P(PatientTest, DemoPatientsHaveValidIdentityNumbers) {
    const RowSet rows = db->Run(QStringLiteral("SELECT VAA01, VAA05, VAA15, VAA12, ABW01 FROM VAA1"));
    ASSERT_GE(rows.RowCount(), 5);
    for (int i = 0; i < rows.RowCount(); ++i) {
        const QString number = rows.Value(i, "VAA15").toString();
        // The length check comes first because the next lines index character 17 and take
        // left(17).
        ASSERT_EQ(number.size(), 18);
        EXPECT_EQ(number.at(17), CheckCharacter(number.left(17))) << number.toStdString();
        // Characters 6 to 13 hold the birth date. For example, "310104199201080823".mid(6, 8) is
        // "19920108".
        EXPECT_EQ(rows.Value(i, "VAA12").toDateTime().date(),
                  QDate::fromString(number.mid(6, 8), QStringLiteral("yyyyMMdd")));
        // An odd digit at index 16 maps to sex code '1' and an even one to '2'. In the example
        // above the digit is 2, so the code is '2'.
        EXPECT_EQ(rows.Value(i, "ABW01").toString(),
                  number.at(16).digitValue() % 2 ? QStringLiteral("1") : QStringLiteral("2"));
    }
}

TEST_P(PatientTest, EditorScriptsRunOnTheBackend) {
    // Script 601 is called with patient 2 and a second argument of 0. It must return that
    // patient's single row with the name, birth date and employer.
    const RowSet patient = RunScript(601, {2, 0});
    ASSERT_EQ(patient.RowCount(), 1);
    EXPECT_EQ(patient.Value(0, "VAA05").toString(), QStringLiteral("陈志明"));
    EXPECT_EQ(patient.Value(0, "VAA12").toDateTime().date(), QDate(1985, 7, 22));
    EXPECT_EQ(patient.Value(0, "VAA47").toString(), QStringLiteral("华南机械制造有限公司"));
    // These columns come from joined tables. They must exist in the result even though they are
    // null for patient 2.
    for (const char* joined :
         {"IAK05", "IAA05", "VBM04", "VBL03", "VBL14", "VBL13", "BAQ03B", "BBO02", "VBL11"}) {
        ASSERT_GE(patient.IndexOf(QString::fromLatin1(joined)), 0) << joined;
        EXPECT_TRUE(patient.Value(0, QString::fromLatin1(joined)).isNull()) << joined;
    }
    // An unknown patient id yields an empty result, not an error.
    EXPECT_TRUE(RunScript(601, {999, 0}).IsEmpty());

    // Patient 2 holds VIP0001.
    EXPECT_TRUE(RunScript(1759, {2, QStringLiteral("'VIP0001'")}).IsEmpty());
    EXPECT_EQ(RunScript(1759, {1, QStringLiteral("'VIP0001'")}).RowCount(), 1);
    EXPECT_TRUE(RunScript(1759, {1, QStringLiteral("'VIP9999'")}).IsEmpty());

    // Each entry gives a dictionary script, the name column it must return and the fewest rows
    // expected. Every one of them must also expose ABBRP.
    struct Dictionary {
        int script;
        const char* column;
        int minimum;
    } dictionaries[] = {{592, "ABW02", 4}, {591, "AAU02", 6},  {596, "ACC02", 30}, {1339, "ABL02", 5},
                        {593, "ACK02", 5}, {43, "AAY02", 5},   {39, "ABQ02", 56},  {594, "ACM02", 5},
                        {575, "ABC02", 2}, {553, "ABJ02", 9},  {597, "AAZ02", 5},  {599, "BBP02", 3},
                        {595, "AAT02", 5}, {4169, "BDP02", 3}, {617, "BDX02", 3},  {207, "ABU02", 3}};
    for (const Dictionary& d : dictionaries) {
        const RowSet rows = RunScript(d.script, {});
        EXPECT_GE(rows.RowCount(), d.minimum) << d.script;
        EXPECT_GE(rows.IndexOf(QString::fromLatin1(d.column)), 0) << d.script;
        EXPECT_GE(rows.IndexOf(QStringLiteral("ABBRP")), 0) << d.script;
    }
    // Only the first rows are checked, so these scripts' row order matters.
    EXPECT_EQ(RunScript(591, {}).Value(0, "AAU01").toString(), QStringLiteral("Y"));
    EXPECT_EQ(RunScript(596, {}).Value(0, "ACC02").toString(), QStringLiteral("中国"));
    EXPECT_GE(RunScript(4169, {}).IndexOf(QStringLiteral("BDP07")), 0);

    // Argument 3 lists rows like 天河区 with their province and city, and ABU09 joins the three
    // names. Argument 2 must return fewer rows.
    const RowSet addresses = RunScript(598, {3});
    // -1 marks not found; if several rows matched, the last one would win.
    int tianhe = -1;
    for (int i = 0; i < addresses.RowCount(); ++i)
        if (addresses.Value(i, "ABU02").toString() == u"天河区")
            tianhe = i;
    ASSERT_GE(tianhe, 0);
    EXPECT_EQ(addresses.Value(tianhe, "province").toString(), QStringLiteral("广东省"));
    EXPECT_EQ(addresses.Value(tianhe, "Area").toString(), QStringLiteral("广州市"));
    EXPECT_EQ(addresses.Value(tianhe, "ABU09").toString(), QStringLiteral("广东省广州市天河区"));
    EXPECT_LT(RunScript(598, {2}).RowCount(), addresses.RowCount());

    const RowSet units = RunScript(600, {});
    ASSERT_GE(units.RowCount(), 3);
    for (const char* column : {"BAQ01", "BAQ02", "BAQ03", "BAQ08", "BAQ10", "BAQ11", "BAQ12", "BAQ13"})
        EXPECT_GE(units.IndexOf(QString::fromLatin1(column)), 0) << column;

    // A plain ? placeholder bound positionally, as the editor issues it.
    EXPECT_EQ(db->Run(QStringLiteral("select AAU01 from AAU1 where AAU02 =?"), {QStringLiteral("岁")})
                  .Value(0, 0)
                  .toString(),
              QStringLiteral("Y"));
}

TEST_P(PatientTest, SaveUpdatesTheFieldsSent) {
    const QString ie = QStringLiteral(
        "<Ie VAA01=\"3\" VAA05=\"李晓燕\" VAA12=\"1992-01-09\" VAA10=\"33\" AAU01=\"Y\" "
        "VAA33=\"上海市徐汇区新地址1号\" "
        "VAA54=\"1234.56\" VAA75=\"2024-05-06 07:08:09\" ABBRP=\"LXYX\" ABBRW=\"SJOO\" VAA64=\"\" "
        "IAK05=\"YB001\" VBM04=\"100.00\" VAC01=\"12\" VAE01=\"0\"/>");
    // Saving an existing patient returns its own id.
    EXPECT_EQ(Save(ie, 3), 3);
    const RowSet row = db->Run(QStringLiteral(
        "SELECT VAA12, VAA10, VAA33, VAA54, VAA75, ABBRP, ABBRW, VAA64, VAA15 FROM VAA1 WHERE VAA01 = 3"));
    // A date-only value is stored as midnight.
    EXPECT_EQ(row.Value(0, "VAA12").toDateTime(), QDateTime(QDate(1992, 1, 9), QTime(0, 0)));
    EXPECT_EQ(row.Value(0, "VAA10").toInt(), 33);
    EXPECT_EQ(row.Value(0, "VAA33").toString(), QStringLiteral("上海市徐汇区新地址1号"));
    // VAA54 compares as Money, so the decimal text must round-trip exactly.
    EXPECT_EQ(row.Value(0, "VAA54").value<qn::Money>(), qn::Money::Parse(QStringLiteral("1234.56")).value());
    EXPECT_EQ(row.Value(0, "VAA75").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    EXPECT_EQ(row.Value(0, "ABBRP").toString(), QStringLiteral("LXYX"));
    EXPECT_EQ(row.Value(0, "ABBRW").toString(), QStringLiteral("SJOO"));
    // VAA64 is sent as an empty attribute and stored as NULL, not as an empty string.
    EXPECT_TRUE(row.Value(0, "VAA64").isNull());
    // Fields the XML leaves out keep their values.
    EXPECT_EQ(row.Value(0, "VAA15").toString(), QStringLiteral("310104199201080823"));
}

TEST_P(PatientTest, SaveRefusesBadInputAndChangesNothing) {
    // The name is captured first because several of the refused saves below send a new name for
    // patient 1.
    const QString before =
        db->Run(QStringLiteral("SELECT VAA05 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).toString();
    EXPECT_TRUE(
        SaveError(QStringLiteral("<Ie VAA05=\"某人\"/>"), 999).contains(QStringLiteral("病人[999]不存在.")));
    // February 30 does not exist, so the birth date is refused by name.
    EXPECT_TRUE(
        SaveError(QStringLiteral("<Ie VAA05=\"新名\" VAA12=\"1978-02-30\"/>"), 1).contains(u"出生日期"));
    // A seven-digit postcode is refused. The next check shows the message also states the required
    // length, 6.
    EXPECT_TRUE(SaveError(QStringLiteral("<Ie VAA05=\"新名\" VAA29=\"1000200\"/>"), 1).contains(u"户籍邮编"));
    EXPECT_TRUE(SaveError(QStringLiteral("<Ie VAA05=\"新名\" VAA29=\"1000200\"/>"), 1).contains(u"6"));
    // A non-numeric integer field and a comma-decimal money field are each refused by their column
    // name.
    EXPECT_TRUE(SaveError(QStringLiteral("<Ie VAA05=\"新名\" VAA10=\"3a\"/>"), 1).contains(u"VAA10"));
    EXPECT_TRUE(SaveError(QStringLiteral("<Ie VAA05=\"新名\" VAA54=\"12,5\"/>"), 1).contains(u"VAA54"));
    EXPECT_TRUE(SaveError(QStringLiteral("<Ie VAA05=\"\"/>"), 1).contains(u"VAA05"));
    // After all the refusals the name is unchanged, so no failed save wrote part of its fields.
    EXPECT_EQ(db->Run(QStringLiteral("SELECT VAA05 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).toString(),
              before);
}

TEST_P(PatientTest, MemberCardMustBeThePatientsOwnWhenVip) {
    // Patient 2 holds VIP0001.
    EXPECT_EQ(SaveError(QStringLiteral("<Ie VAA02=\"VIP0001\" VAA05=\"王建国\"/>"), 1, 1),
              QStringLiteral("此VIP卡号已经存在，请检查！"));
    // The refused VIP save leaves patient 1 without a card number.
    EXPECT_TRUE(db->Run(QStringLiteral("SELECT VAA02 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).isNull());
    // Re-saving the card on its own holder is allowed.
    EXPECT_EQ(Save(QStringLiteral("<Ie VAA02=\"VIP0001\" VAA05=\"陈志明\"/>"), 2, 1), 2);
    // An unused card is accepted and stored.
    EXPECT_EQ(Save(QStringLiteral("<Ie VAA02=\"VIP0100\" VAA05=\"王建国\"/>"), 1, 1), 1);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT VAA02 FROM VAA1 WHERE VAA01 = 1")).Value(0, 0).toString(),
              QStringLiteral("VIP0100"));
}

QN_DB_TEST_SUITE(PatientTest);

} // namespace
