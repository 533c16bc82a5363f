// The host's look-up window as a service, its lists and the picked row; the find dialog's own
// data-set search; formatting scripts with list items.

#include "host/services/dialogs/columncaptions.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/dialogs/finddialogservice.h"
#include "host/services/dialogs/pickerwindow.h"
#include "host/services/dialogs/rowsetdataset.h"
#include "host/services/session/scriptformat.h"
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace qnhost;

namespace {

// Runs for each database backend the test database offers; the QN_DB_TEST_SUITE line at the end
// creates those instances.
class HostPickerTest : public testing::TestWithParam<qndb::Backend> {
protected:
    // Each test opens a fresh session over a new test database, with scripts read from a temporary
    // folder. It inserts three departments, two with BCK04 1 and one with BCK04 2, and writes
    // script 622, which lists the departments of one BCK04 value.
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session = std::make_unique<HostSession>(database->Settings(), scripts.path());
        session->Open();
        session->Db().Run(
            QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04, ABBRP) VALUES (1, '1001', "
                           "'内科', 1, 'NK'), (2, '1002', '外科', 1, 'WK'), (3, '2001', '内科病区', 2, "
                           "'NKBQ')"));
        WriteScript(622, "select BCK01, BCK02, BCK03, ABBRP from BCK1 where BCK04 = %d order by BCK01");
        service = QnRef<DataPickerService>(new DataPickerService(session.get()));
        // The complaint and chooser hooks are replaced so no window opens. Complaints are
        // collected, and the chooser records how many rows it was shown and returns chosen, where
        // -1 means the user cancelled.
        service->SetComplaint([this](const QString& text, QWidget*) { complaints.append(text); });
        service->SetChooser([this](const qndb::RowSet& rows, const QString&, QWidget*) {
            shownRows = rows.RowCount();
            return chosen;
        });
    }
    void WriteScript(int no, const char* text) {
        // Script files are named by their number padded to four digits, so 622 becomes 0622.sql.
        QFile f(QDir(scripts.path()).filePath(QStringLiteral("%1.sql").arg(no, 4, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // List B holds the arguments the script is formatted with, in order.
    void SetListB(const QVariantList& items) {
        QnRef<IQNParamList> b;
        service->GetListB(b);
        b->SetCount(int(items.size()));
        for (int i = 0; i < items.size(); ++i)
            b->SetItem(i, items[i]);
    }
    // Gives a field of the picked row as text, or empty text when the row has no such field.
    QString Picked(const char* field) {
        QnRef<IQNDataSet> row;
        service->GetPickedRow(row);
        QnRef<IQNField> f;
        row->FieldByName(QString::fromLatin1(field), f);
        QString text;
        if (f)
            f->GetAsWideString(text);
        return text;
    }

    QTemporaryDir scripts;
    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<HostSession> session;
    QnRef<DataPickerService> service;
    QStringList complaints;
    int chosen = -1;
    int shownRows = -1;
};

// The 1 in list B fills %d, so the chooser is shown the two departments with BCK04 1, and index 1
// picks the second, 外科. Field names are matched regardless of case.
TEST_P(HostPickerTest, ScriptFormattedWithListBAndRowPicked) {
    SetListB({1});
    chosen = 1;
    bool picked = false;
    EXPECT_EQ(service->Execute(0, 622, 0x180001, QString(), picked), qn::QN_OK);
    EXPECT_TRUE(picked);
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(Picked("BCK03"), QStringLiteral("外科"));
    EXPECT_EQ(Picked("bck01"), "2");
}

// What the clerk typed reaches the script as one literal, whether the script quotes it or the
// package did: a name with a quote finds itself, and text made to look like SQL finds nothing.
TEST_P(HostPickerTest, ATypedTextWithAQuoteFindsItself) {
    // Script 9001 quotes %s itself, so a typed quote is doubled and the text stays one literal.
    // Script 9002 leaves %s bare, so the package's already quoted text is used as is. Text shaped
    // to look like SQL matches no name and picks nothing.
    session->Db().Run(QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04) VALUES (4, '1003', "
                                     "'O''Neil科', 1)"));
    WriteScript(9001, "-- departments by name (the script's own quotes)\n"
                      "select BCK01, BCK03 from BCK1 where BCK03 like '%s%%' order by BCK01");
    WriteScript(9002, "select BCK01, BCK03 from BCK1 where BCK03 = %s order by BCK01");
    struct Case {
        int script;
        QString argument;
        int found; // the department picked, 0 for none
    } cases[] = {
        {9001, QStringLiteral("O'Neil"), 4},
        {9001, QStringLiteral("x' or '1'='1"), 0},
        {9002, QStringLiteral("'O''Neil科'"), 4}, // quoted by the package
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        SetListB({c.argument});
        chosen = 0;
        shownRows = -1;
        bool picked = false;
        EXPECT_EQ(service->Execute(0, c.script, 1, QString(), picked), qn::QN_OK);
        EXPECT_EQ(picked, c.found > 0);
        if (c.found > 0)
            EXPECT_EQ(Picked("BCK01"), QString::number(c.found));
    }
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'|').toStdString();
}

// A search text that matches exactly one row picks it without calling the chooser, and the match
// ignores case, so "wk" finds WK.
TEST_P(HostPickerTest, OneMatchPicksWithoutTheWindow) {
    SetListB({1});
    bool picked = false;
    service->Execute(0, 622, 1, QStringLiteral("wk"), picked);
    EXPECT_TRUE(picked);
    EXPECT_EQ(shownRows, -1); // never shown
    EXPECT_EQ(Picked("BCK02"), "1002");
}

// A chooser answer of -1 leaves picked false. A missing script fails and complains with its
// number. An empty list B leaves %d without an argument, so formatting fails with a second
// complaint.
TEST_P(HostPickerTest, CancelledAndFailedPicks) {
    SetListB({1});
    bool picked = true;
    service->Execute(0, 622, 1, QString(), picked); // the user cancels
    EXPECT_FALSE(picked);
    EXPECT_EQ(service->Execute(0, 9999, 1, QString(), picked), qn::QN_FAIL);
    EXPECT_EQ(complaints, QStringList{QStringLiteral("脚本[9999]不存在")});
    SetListB({});
    EXPECT_EQ(service->Execute(0, 622, 1, QString(), picked), qn::QN_FAIL); // missing argument
    EXPECT_EQ(complaints.size(), 2);
}

// With script number 0, the statement is taken from the Sql element of the configuration XML, with
// its entities decoded. The column alias Name is kept for the picked row.
TEST_P(HostPickerTest, StatementOfTheConfiguration) {
    service->SetOption(
        IQNDataPicker::OptionConfigXml,
        QStringLiteral("<Configs><Win SZ=\"1\"/><Grid Head=\"1\" RecNo=\"1\" AWS=\"1\"><Sql>select "
                       "BCK03 as &quot;Name&quot; from BCK1 where BCK01 &lt; 3</Sql></Grid></Configs>"));
    chosen = 0;
    bool picked = false;
    service->Execute(0, 0, 1, QString(), picked);
    EXPECT_TRUE(picked);
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(Picked("Name"), QStringLiteral("内科"));
}

// A list of a big database: the database narrows it by the search text (any column, any case, the
// text taken literally) and gives at most its first ListRows rows.
TEST_P(HostPickerTest, TheDatabaseNarrowsTheListAndCutsItAtItsFirstRows) {
    // Adds 1200 departments with BCK04 3, plus one whose code and name hold %, _ and a quote.
    session->Db().Run(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                       "INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04, ABBRP) SELECT 100 + i, 'K' || i, "
                       "'病区' || i, 3, 'BQ' || i FROM n"));
    session->Db().Run(QStringLiteral("INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04, ABBRP) VALUES (9001, "
                                     "'X%_1', '百分之''病区', 3, 'ODD')"));
    SetListB({3});
    // An empty text shows the first ListRows rows. "bq12" matches twelve rows, all shown. A text
    // matching one row picks it without the window. %, _ and a quote are matched literally, so
    // each finds only the odd row. A text matching nothing shows an empty list and picks nothing.
    struct Case {
        const char* typed;
        int shown; // -1: picked without the window
        const char* first;
    } cases[] = {
        {"", DataPickerService::ListRows, "K1"},
        {"bq12", 12, "K12"}, // BQ12, BQ120..BQ129, BQ1200
        {"BQ1200", -1, "K1200"},
        {"%_", -1, "X%_1"},
        {"'", -1, "X%_1"},
        {"没有", 0, nullptr},
    };
    for (const Case& c : cases) {
        shownRows = -1;
        chosen = 0;
        bool picked = false;
        ASSERT_EQ(service->Execute(0, 622, 1, QString::fromUtf8(c.typed), picked), qn::QN_OK) << c.typed;
        EXPECT_EQ(shownRows, c.shown) << c.typed;
        EXPECT_EQ(picked, c.first != nullptr) << c.typed;
        if (c.first)
            EXPECT_EQ(Picked("BCK02"), QString::fromUtf8(c.first)) << c.typed;
    }
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
}

// The window over a list that was cut asks the database again as the user types, and the row
// picked is one of the rows it listed last.
TEST_P(HostPickerTest, TheWindowOverACutListAsksAgainAsTheUserTypes) {
    session->Db().Run(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                       "INSERT INTO BCK1(BCK01, BCK02, BCK03, BCK04, ABBRP) SELECT 100 + i, 'K' || i, "
                       "'病区' || i, 3, 'BQ' || i FROM n"));
    // Narrowed runs the statement with the search text and a row limit, and it sets cut when more
    // rows matched than the limit: here 700 against 500.
    const QString sql =
        QStringLiteral("select BCK01, BCK02, BCK03, ABBRP from BCK1 where BCK04 = 3 order by BCK01");
    bool cut = false;
    const qndb::RowSet first = DataPickerService::Narrowed(session->Db(), sql, QString(), 500, cut);
    ASSERT_TRUE(cut);
    PickerWindow window(first, QString());
    // SetCut gives the window a way to ask the database again with the typed text, since the first
    // 500 rows do not hold every match.
    window.SetCut([&](const QString& text, bool& more) {
        return DataPickerService::Narrowed(session->Db(), sql, text, 500, more);
    });
    window.show();
    auto* search = window.findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, QStringLiteral("k69"));
    // The window refills after typing rather than at once, so the test waits up to two seconds for
    // the 11 matching rows.
    QTRY_COMPARE_WITH_TIMEOUT(window.Rows().RowCount(), 11, 2000); // K69, K690..K699
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(window.result(), QDialog::Accepted);
    // PickedRow indexes the rows the window listed last, not the first set it was opened with.
    EXPECT_EQ(window.Rows().rows.at(window.PickedRow()).at(1).toString(), QStringLiteral("K69"));
}

QN_DB_TEST_SUITE(HostPickerTest);

TEST(PickerWindowTest, TypingNarrowsAndEnterPicks) {
    qndb::RowSet rows;
    rows.columns = {{"BCK02"}, {"BCK03"}, {"ABBRP"}};
    rows.rows = {{"1001", QStringLiteral("内科"), "NK"},
                 {"1002", QStringLiteral("外科"), "WK"},
                 {"2001", QStringLiteral("内科病区"), "NKBQ"}};
    // Matching gives the indices of the rows where any column contains the text regardless of
    // case, and an empty text matches every row.
    EXPECT_EQ(PickerWindow::Matching(rows, QStringLiteral("nk")), (QList<int>{0, 2}));
    EXPECT_EQ(PickerWindow::Matching(rows, QString()).size(), 3);
    PickerWindow window(rows, QStringLiteral("nk"));
    window.show();
    auto* search = window.findChild<QLineEdit*>();
    ASSERT_NE(search, nullptr);
    // The window opened with "nk" lists rows 0 and 2, and Down moves to the second of them, so
    // PickedRow reports the original index 2.
    QTest::keyClick(search, Qt::Key_Down); // the list moves while the cursor stays in the text
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.PickedRow(), 2);
    // The columns are headed by their captions, a column unknown by its name.
    const auto* view = window.findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    QStringList headers;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        headers.append(view->model()->headerData(i, Qt::Horizontal).toString());
    // Known column names are shown by their captions, and ColumnCaption gives an unknown name back
    // unchanged.
    EXPECT_EQ(headers,
              (QStringList{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("拼音码")}));
    EXPECT_EQ(ColumnCaption(QStringLiteral("XYZ99")), QStringLiteral("XYZ99"));
}

// RowSetDataSet is walked with First, GetEof and Next, and a null value reads as empty text. Edit
// fails on it, and FindField with an unknown name leaves the field null.
TEST(RowSetDataSetTest, ReadsEveryRowWhileNotEof) {
    qndb::RowSet rows;
    rows.columns = {{"A", qndb::FieldType::Integer}, {"M", qndb::FieldType::Money}};
    rows.rows = {{1, QVariant::fromValue(qn::Money::Parse("1.5").value())}, {2, QVariant()}};
    QnRef<IQNDataSet> set(new RowSetDataSet(rows));
    QStringList seen;
    bool eof = false;
    for (set->First(); set->GetEof(eof), !eof; set->Next()) {
        QVariant a, m;
        set->GetFieldValue("A", a);
        set->GetFieldValue("M", m);
        seen.append(a.toString() + u'/' + m.toString());
    }
    EXPECT_EQ(seen, (QStringList{"1/1.5", "2/"}));
    EXPECT_EQ(set->Edit(), qn::QN_FAIL);
    QnRef<IQNField> missing;
    set->FindField("X", missing);
    EXPECT_FALSE(missing);
}

// The first downward search for 张三 starts past the current first row and lands on record 3, so
// record numbers count from 1. A search that finds nothing leaves the current record where it was.
TEST(RowSetDataSetTest, FindDialogSearchesDownAndUp) {
    qndb::RowSet rows;
    rows.columns = {{"VAA05", qndb::FieldType::Text}};
    rows.rows = {{QStringLiteral("张三")}, {QStringLiteral("李四")}, {QStringLiteral("张三丰")}};
    QnRef<IQNDataSet> set(new RowSetDataSet(rows));
    EXPECT_TRUE(FindInDataSet(*set, QStringLiteral("张三"), false, true));
    int recNo = 0;
    set->GetRecNo(recNo);
    EXPECT_EQ(recNo, 3);
    EXPECT_FALSE(FindInDataSet(*set, QStringLiteral("张三"), false, true));
    set->GetRecNo(recNo);
    EXPECT_EQ(recNo, 3); // stays where it was
    EXPECT_TRUE(FindInDataSet(*set, QStringLiteral("李"), false, false));
}

// Covers %d and %s, indexed arguments such as %1:s, and %% for a percent sign. A precision on %d
// pads with zeros, a width right-aligns unless - asks for the left, %g drops trailing zeros, and
// %x writes upper-case hex.
TEST(ScriptFormatTest, ConversionsAndFailures) {
    struct Case {
        const char* pattern;
        QVariantList args;
        const char* out;
    } cases[] = {
        {"where a = %d and b like %s", {5, QStringLiteral("'张%'")}, "where a = 5 and b like '张%'"},
        {"%1:s-%0:s %%", {"a", "b"}, "b-a %"},
        {"%.3d|%5s|%-3s|", {7, "ab", "c"}, "007|   ab|c  |"},
        {"%g %.2f %x", {1500.0, 2.5, 255}, "1500 2.50 FF"},
        // A text between the script's quotes stays that one literal; outside them it is the
        // caller's (already quoted) text. Quotes in comments do not count.
        {"where n = '%s'", {QStringLiteral("O'Neil")}, "where n = 'O''Neil'"},
        {"where n = '%s' or m = %s",
         {QStringLiteral("a' OR '1'='1"), QStringLiteral("'x'")},
         "where n = 'a'' OR ''1''=''1' or m = 'x'"},
        {"-- the patient's name\nwhere n = %s",
         {QStringLiteral("'b'")},
         "-- the patient's name\nwhere n = 'b'"},
        {"/* it's */ where n = '%s'", {QStringLiteral("c'd")}, "/* it's */ where n = 'c''d'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatScript(QString::fromUtf8(c.pattern), c.args).value_or("<failed>"),
                  QString::fromUtf8(c.out));
    QString error;
    // A text given where %d needs a number fails with a message, and too few arguments for the
    // conversions also fail.
    EXPECT_FALSE(FormatScript("%d", {"x"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(FormatScript("%s %s", {"x"}));
}

} // namespace
