// The patient editor's rules without its window: parameters, checks, pickers, and the save
// statement run against the database.

#include "package/core/format.h"
#include "package/data/memtable.h"
#include "package/features/patient/patientrules.h"
#include "tests/support/datamodulefixture.h"

#include <QDomDocument>

namespace {

// Both CRLF and LF separate the pairs; a non-numeric value leaves its field at 0, and an unknown
// key sets nothing.
TEST(PatientEditorRulesTest, HostParameterText) {
    const TPatientOpenParams p = ParsePatientParams(QStringLiteral("VAA01=5\r\nVAA07=12"));
    EXPECT_EQ(p.VAA01, 5);
    EXPECT_EQ(p.VAA07, 12);
    const TPatientOpenParams bad = ParsePatientParams(QStringLiteral("VAA01=x\nOther=3"));
    EXPECT_EQ(bad.VAA01, 0);
    EXPECT_EQ(bad.VAA07, 0);
}

TEST(PatientEditorRulesTest, AgeRange) {
    struct Case {
        const char* typed;
        std::optional<int> age;
    } cases[] = {
        {"1", 1}, {"150", 150}, {"", 0}, {"0", std::nullopt}, {"151", std::nullopt}, {"1a", std::nullopt}};
    // Empty text gives 0 with no message checked; 0, 151 and "1a" give no value and a message
    // quoting exactly what was typed.
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(CheckAge(QString::fromLatin1(c.typed), &error), c.age) << c.typed;
        if (!c.age) {
            EXPECT_EQ(error,
                      QStringLiteral("年龄[%1]超出有效范围.范围1～150.").arg(QString::fromLatin1(c.typed)));
        }
    }
}

TEST(PatientEditorRulesTest, BirthDates) {
    QString error;
    EXPECT_EQ(CheckBirthDate(QStringLiteral("1990-3-7"), &error), QDate(1990, 3, 7));
    EXPECT_FALSE(CheckBirthDate(QStringLiteral("1990-02-30"), &error));
    EXPECT_EQ(error, QStringLiteral("日期[1990-02-30]格式有误！"));
    // The unit becomes years: month and day stay, the year follows the age.
    EXPECT_EQ(BirthDateForYears(QDate(1990, 3, 7), 30, QDate(2024, 6, 1)), QDate(1994, 3, 7));
    // 2024 minus 30 is 1994, and 1994 has no 29 February, so the day falls back to the 28th.
    EXPECT_EQ(BirthDateForYears(QDate(2000, 2, 29), 30, QDate(2024, 6, 1)), QDate(1994, 2, 28));
}

TEST(PatientEditorRulesTest, PickersInRowOrder) {
    const QList<TPatientPicker>& pickers = PatientPickers();
    // Only entries 4 and 5 are checked: their picker number, list, mode and copied fields, by
    // index in row order.
    ASSERT_EQ(pickers.size(), 6);
    EXPECT_EQ(pickers[4].pickerNo, 598);
    EXPECT_EQ(pickers[4].listB, QList<int>{3});
    EXPECT_EQ(pickers[5].mode, 1);
    EXPECT_TRUE(pickers[5].copies[0].integer);
    EXPECT_EQ(pickers[5].copies[2].field, "VAA47");
}

class PatientSaveTest : public DataModuleTest {};

// The working row from script 601, saved with the editor's XML and statement.
TEST_P(PatientSaveTest, SavesTheWorkingRow) {
    // The script folder must be set before OpenScriptFmtToTable, which reads script 601 from it.
    state.ScriptFolder = QStringLiteral(QN_TEST_BIN_DIR "/scripts");
    // The patient is inserted directly so script 601, given patient 5 and 0, finds exactly one
    // row.
    dm->MainConnection().Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, VAA12) VALUES (5, '张三', "
                                            "'1980-01-02 00:00:00.000')"));
    TMemTable row;
    dm->OpenScriptFmtToTable(row, {5, 0}, 601, false, true, false);
    ASSERT_EQ(row.RecordCount(), 1);
    // The changes go through Edit and Post so the memtable row, which the XML is built from,
    // carries them.
    row.Edit();
    row.FieldByName(QStringLiteral("VAA05")).SetAsString(QStringLiteral("张三丰"));
    row.FieldByName(QStringLiteral("VAA34")).SetAsString(QStringLiteral("010-88888888"));
    row.Post();

    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    // The 12 and 0 passed here come back as the VAC01 and VAE01 attributes of the Ie element.
    const QString xml = BuildPatientSaveXml(row, *doc, 12, 0);
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(xml));
    const QDomElement ie = dom.documentElement().firstChildElement("VAA").firstChildElement("Ie");
    EXPECT_EQ(ie.attribute("VAC01"), "12");
    EXPECT_EQ(ie.attribute("VAE01"), "0");
    EXPECT_FALSE(ie.hasAttribute("VAA02")); // null fields have no attribute
    // No attribute anywhere may be written empty; null fields are dropped rather than written as
    // "".
    EXPECT_FALSE(xml.contains(QStringLiteral("=\"\""))) << xml.toStdString();

    auto query = dm->NewQuery(true);
    query->SetSql(PatientSaveStatement(5));
    query->Parameters().ByName(QStringLiteral("XML")).SetText(xml);
    query->Parameters().ByName(QStringLiteral("State")).SetInteger(0);
    query->Parameters().ByName(QStringLiteral("lVip")).SetInteger(0);
    query->Parameters().ByName(QStringLiteral("lVBM04")).Set(0.0);
    query->Parameters().ByName(QStringLiteral("lBCE01")).SetInteger(1);
    dm->ExecQuery(*query, true, 11, QString(), true, true, false);
    // The statement's result row names the saved patient, 5.
    EXPECT_EQ(query->Rows().Value(0, "VAA01").toInt(), 5);
    // The saved values are read back through the main connection to show the statement wrote them
    // to VAA1.
    const qndb::RowSet saved =
        dm->MainConnection().Run(QStringLiteral("SELECT VAA05, VAA34 FROM VAA1 WHERE VAA01 = 5"));
    EXPECT_EQ(saved.Value(0, "VAA05").toString(), QStringLiteral("张三丰"));
    EXPECT_EQ(saved.Value(0, "VAA34").toString(), "010-88888888");
}

QN_DB_TEST_SUITE(PatientSaveTest);

} // namespace
