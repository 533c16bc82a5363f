// The host's text services: input codes of names (pinyin initials and wubi keys) and amounts in
// words, on their own, through the framework library and through the fake host.
#include "host/services/application/hostlibrary.h"
#include "host/services/text/amountinwords.h"
#include "host/services/text/inputcode.h"
#include "tests/support/fakehost.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every literal the tests pass here is expected to parse; value() is taken without a check.
qn::Money MoneyOf(const char* text) {
    return qn::Money::Parse(QString::fromLatin1(text)).value();
}

// A decimal amount and the words expected for it.
struct AmountCase {
    const char* amount;
    const char* words;
};

// Rows cover zero, jiao or fen alone, runs of zero digits, and the 万, 亿 and 万亿 groups. Take
// 1005.30: thousands 1, hundreds and tens 0, units 5. That reads 壹仟, one 零 for both zeros, then
// 伍元. Then 叁角 follows, with no 整 because a jiao is present. 整 appears only when both jiao and fen
// are zero. A zero jiao before a non-zero fen writes 零, as in 10.05.
TEST(AmountInWords, CapitalFigures) {
    const AmountCase cases[] = {
        {"0", "零元整"},
        {"0.05", "伍分"},
        {"0.5", "伍角"},
        {"10", "壹拾元整"},
        {"10.5", "壹拾元伍角"},
        {"10.05", "壹拾元零伍分"},
        {"1.01", "壹元零壹分"},
        {"101", "壹佰零壹元整"},
        {"110", "壹佰壹拾元整"},
        {"1005.30", "壹仟零伍元叁角"},
        {"20000.02", "贰万元零贰分"},
        {"100010", "壹拾万零壹拾元整"},
        {"1010000.00", "壹佰零壹万元整"},
        {"100000000", "壹亿元整"},
        {"100000001", "壹亿零壹元整"},
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
        {"1000000000000", "壹万亿元整"},
        {"1000100000000", "壹万零壹亿元整"},
        {"-10.5", "负壹拾元伍角"},
        {"-0.05", "负伍分"},
        // Rounded to the fen, half away from zero; nothing left means no sign.
        {"0.005", "壹分"},
        {"-0.005", "负壹分"},
        {"0.0049", "零元整"},
        {"-0.0049", "零元整"},
        {"1.995", "贰元整"},
    };
    // The amount is streamed on failure, so a failing row names itself.
    for (const AmountCase& c : cases)
        EXPECT_EQ(qnhost::AmountInWords(MoneyOf(c.amount), qnhost::FigureStyle::Capital),
                  QString::fromUtf8(c.words))
            << c.amount;
}

// FromUnits takes a raw unit count. The expected words show four decimal places per yuan. qint64
// max, 9223372036854775807, is 922337203685477 yuan and .5807. That rounds to 5 jiao 8 fen, since
// the remaining 0.07 fen is below half.
TEST(AmountInWords, TheLimitsOfMoney) {
    const QString largest =
        QStringLiteral("玖佰贰拾贰万叁仟叁佰柒拾贰亿零叁佰陆拾捌万伍仟肆佰柒拾柒元伍角捌分");
    const qint64 limits[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
    EXPECT_EQ(qnhost::AmountInWords(qn::Money::FromUnits(limits[0]), qnhost::FigureStyle::Capital), largest);
    // The minimum's magnitude is one unit larger than the maximum's. That unit falls below the
    // fen, so the words match apart from the sign.
    EXPECT_EQ(qnhost::AmountInWords(qn::Money::FromUnits(limits[1]), qnhost::FigureStyle::Capital),
              QStringLiteral("负") + largest);
}

// The same grouping and zero rules, with ordinary figures. Tens keep their 一, as in 一十元.
TEST(AmountInWords, PlainFigures) {
    const AmountCase cases[] = {
        {"0", "零元整"},        {"10.5", "一十元五角"},         {"1005.30", "一千零五元三角"},
        {"1.01", "一元零一分"}, {"100010", "一十万零一十元整"}, {"-0.5", "负五角"},
    };
    for (const AmountCase& c : cases)
        EXPECT_EQ(qnhost::AmountInWords(MoneyOf(c.amount), qnhost::FigureStyle::Plain),
                  QString::fromUtf8(c.words))
            << c.amount;
}

// Only kind 2 selects capital figures; negative, zero, one and three all read plain.
TEST(AmountInWords, OnlyKindTwoAsksForCapitalFigures) {
    EXPECT_EQ(qnhost::FigureStyleOfKind(2), qnhost::FigureStyle::Capital);
    for (const int kind : {-1, 0, 1, 3})
        EXPECT_EQ(qnhost::FigureStyleOfKind(kind), qnhost::FigureStyle::Plain) << kind;
}

// A text, whether it is a person's name, and the code expected for it.
struct CodeCase {
    const char* text;
    bool personalName;
    const char* code;
};

class InputCodesTest : public ::testing::Test {
protected:
    // One service for the suite (opening the tables is slow), gone before the application is:
    // its database connections must not outlive Qt.
    static void SetUpTestSuite() { codes_ = new qnhost::InputCodes; }
    static void TearDownTestSuite() {
        delete codes_;
        codes_ = nullptr;
    }
    static qnhost::InputCodes& Codes() { return *codes_; }

private:
    // Inline so the static needs no definition outside the class; it is null outside the suite's
    // lifetime.
    static inline qnhost::InputCodes* codes_ = nullptr;
};

// The personal-name flag changes only the first character's reading. In 单单 the second character
// reads D. Multi-character words such as 长安 and 重庆 read the same with or without the flag.
// Brackets, blanks and punctuation are dropped. Letters are uppercased, full-width ones folded to
// ASCII and accented ones to their base letter. Text of only punctuation gives an empty code.
TEST_F(InputCodesTest, PinyinInitials) {
    const CodeCase cases[] = {
        {"张三", true, "ZS"},
        {"李四", false, "LS"},
        // Surnames read apart from the everyday reading, only at the start of a person's name.
        {"单雄信", true, "SXX"},
        {"单雄信", false, "DXX"},
        {"单单", true, "SD"},
        {"曾国藩", true, "ZGF"},
        {"曾国藩", false, "CGF"},
        {"仇英", true, "QY"},
        {"解缙", true, "XJ"},
        {"区寄", true, "OJ"},
        {"查良镛", true, "ZLY"},
        {"繁钦", true, "PQ"},
        {"乐毅", true, "YY"},
        {"覃亮", true, "QL"},
        {"翟让", true, "ZR"},
        {"尉迟恭", true, "YCG"},
        {"尉迟恭", false, "WCG"},
        {"万俟卨", true, "MQX"},
        {"澹台灭明", true, "TTMM"},
        {"（单）雄信", true, "SXX"},
        // Words whose reading differs wherever they stand.
        {"长安", false, "CA"},
        {"长安", true, "CA"},
        {"张长安", true, "ZCA"},
        {"重庆", false, "CQ"},
        {"中国银行", false, "ZGYH"},
        {"成都市第一人民医院", false, "CDSDYRMYY"},
        {"单位", false, "DW"},
        // ASCII and full-width letters and digits are kept; blanks and punctuation dropped.
        {"王 小-明", true, "WXM"},
        {"李4", true, "L4"},
        {"Ａ座3号", false, "AZ3H"},
        {"ab12", false, "AB12"},
        {"Zoë", false, "ZOE"},
        {"，。！ ", false, ""},
        {"", true, ""},
    };
    // Kind 1 throughout; the text and the flag are streamed on failure.
    for (const CodeCase& c : cases)
        EXPECT_EQ(Codes().Code(QString::fromUtf8(c.text), 1, c.personalName), QString::fromLatin1(c.code))
            << c.text << (c.personalName ? " (name)" : "");
}

// Kinds 0, 1, 3 and 9 all fall back to pinyin, and the surname reading still applies.
TEST_F(InputCodesTest, KindsOtherThanTwoArePinyin) {
    for (const int kind : {0, 1, 3, 9})
        EXPECT_EQ(Codes().Code(QStringLiteral("单雄信"), kind, true), QStringLiteral("SXX")) << kind;
}

// Expected keys taken from the installed ibus-table-wubi tables (wubi-jidian86.db).
TEST_F(InputCodesTest, WubiKeysFromTheInstalledTables) {
    // The first installed path must exist, or the test fails with the install hint rather than
    // comparing empty codes.
    ASSERT_TRUE(QFile::exists(qnhost::WubiTable::InstalledFiles().front()))
        << "ibus-table-wubi is not installed (scripts/deps.sh)";
    // Kind 2 gives one key per character, uppercased. The personal-name flag makes no difference,
    // as the two 单雄信 rows show. Letters and digits are kept as with pinyin, and blanks and
    // punctuation are dropped.
    const CodeCase cases[] = {
        {"王", true, "G"},
        {"张三", true, "XD"},
        {"李四", true, "SL"},
        {"单雄信", true, "UDW"},
        {"单雄信", false, "UDW"},
        {"曾国藩", true, "ULA"},
        {"欧阳修", true, "ABW"},
        {"尉迟恭", true, "NNA"},
        {"长安", false, "TP"},
        {"重庆", false, "TY"},
        // The first key of the full code, not the one-key code typed for the common character.
        {"以", false, "N"},
        // A radical whose construction code is only the learning key.
        {"阝", false, "B"},
        {"Ａ王 3号！", false, "AG3K"},
        {"", false, ""},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(Codes().Code(QString::fromUtf8(c.text), 2, c.personalName), QString::fromLatin1(c.code))
            << c.text;
    // A run with tables present leaves no notice behind.
    EXPECT_FALSE(Codes().TakeNotice());
}

// The only listed table file does not exist, so kind 2 has no source.
TEST(InputCodes, WithoutWubiTablesKindTwoIsEmptyAndSaysWhyOnce) {
    QTemporaryDir dir;
    qnhost::InputCodes codes({dir.filePath(QStringLiteral("wubi-none.db"))});
    // Kind 2 gives nothing for the whole text, even its ASCII letter.
    EXPECT_EQ(codes.Code(QStringLiteral("王A"), 2, true), QString());
    // The first failing call leaves one notice naming the package to install.
    const std::optional<QString> notice = codes.TakeNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->contains(QStringLiteral("ibus-table-wubi"))) << notice->toStdString();
    // A second failing call leaves no new notice, so the reason is reported once per service.
    EXPECT_EQ(codes.Code(QStringLiteral("王"), 2, true), QString());
    EXPECT_FALSE(codes.TakeNotice());
    // Pinyin does not depend on the tables and keeps working.
    EXPECT_EQ(codes.Code(QStringLiteral("王A"), 1, true), QStringLiteral("WA"));
}

// Small tables in the installed layout, with made-up codes, to pin down how tables are read.
class WubiFixtureTest : public ::testing::Test {
protected:
    // Each test's databases live here and are removed with it.
    QTemporaryDir dir_;

    using Rows = QList<QPair<QString, QString>>;

    // Builds the two tables in their installed shape: goucima maps a character to its construction
    // code, and phrases maps a phrase to its keys. Rows are given as pairs in that order.
    QString MakeTable(const QString& name, const Rows& goucima, const Rows& phrases) {
        return MakeDatabase(name, [&](QSqlQuery& q) {
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE goucima (zi TEXT PRIMARY KEY, goucima TEXT)")));
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE phrases (id INTEGER PRIMARY KEY, tabkeys TEXT, "
                                              "phrase TEXT, freq INTEGER, user_freq INTEGER)")));
            for (const auto& [zi, code] : goucima)
                Insert(q, QStringLiteral("INSERT INTO goucima VALUES (?, ?)"), zi, code);
            for (const auto& [phrase, keys] : phrases)
                Insert(q, QStringLiteral("INSERT INTO phrases (phrase, tabkeys) VALUES (?, ?)"), phrase,
                       keys);
        });
    }

    // The connection is named after the file, so the table names within one test must differ. The
    // handles live in their own block and are gone before removeDatabase. Otherwise Qt warns that
    // the connection is still in use.
    template <class Fill> QString MakeDatabase(const QString& name, Fill fill) {
        const QString file = dir_.filePath(name);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            fill(q);
            // finish() releases the last statement before the database is closed.
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return file;
    }

    // Binds two positional values and runs one prepared insert.
    static void Insert(QSqlQuery& q, const QString& sql, const QString& a, const QString& b) {
        q.prepare(sql);
        q.addBindValue(a);
        q.addBindValue(b);
        EXPECT_TRUE(q.exec());
    }
};

// 甲 is in both tables; first.db answers A, not Q. 乙 answers X from first.db's rows. 丙, known only
// to second.db, gives M. 丁 is in neither table and adds nothing.
TEST_F(WubiFixtureTest, TheFirstTableThatKnowsACharacterAnswers) {
    const QString first = MakeTable(QStringLiteral("first.db"), {{"甲", "abcd"}, {"乙", "zzpp"}},
                                    {{"乙", "zzpp"}, {"乙", "xy"}, {"乙", "c"}});
    const QString second = MakeTable(QStringLiteral("second.db"), {{"甲", "qqqq"}, {"丙", "mmmm"}}, {});
    qnhost::WubiTable table({first, second});
    ASSERT_TRUE(table.IsAvailable());
    EXPECT_EQ(table.Keys(QStringLiteral("甲乙丙丁")), QStringLiteral("AXM"));
}

// A file that is not SQLite and a SQLite file without the tables are both passed over until one
// that works is found.
TEST_F(WubiFixtureTest, FilesWithoutTheTablesAreSkipped) {
    QFile notes(dir_.filePath(QStringLiteral("notes.db")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a table");
    notes.close();
    const QString other = MakeDatabase(QStringLiteral("other.db"), [](QSqlQuery& q) {
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE other (zi TEXT)")));
    });
    const QString good = MakeTable(QStringLiteral("good.db"), {{"丙", "mmmm"}}, {});
    qnhost::WubiTable table({notes.fileName(), other, good});
    EXPECT_EQ(table.Keys(QStringLiteral("丙")), QStringLiteral("M"));
    // With no usable file, the table is unavailable, Problem names the missing file, and Keys
    // returns nothing.
    qnhost::WubiTable none({notes.fileName(), other, dir_.filePath(QStringLiteral("missing.db"))});
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_TRUE(none.Problem().contains(QStringLiteral("missing.db"))) << none.Problem().toStdString();
    EXPECT_EQ(none.Keys(QStringLiteral("丙")), QString());
}

// The library is built on a temporary config and log, so its answers come from the host's own text
// services.
TEST(HostLibraryText, AnswersInputCodesAndAmounts) {
    QTemporaryDir dir;
    auto config = std::make_shared<qnhost::HostConfig>(dir.filePath(QStringLiteral("quinel.ini")));
    auto log = std::make_shared<qnhost::HostLog>(dir.path());
    QnRef<IQNLibrary2> library(qnhost::HostLibrary::Create(config, log).get());
    QString code;
    // Kinds 1 and 3 are both pinyin; the personal-name flag alone decides the surname reading.
    EXPECT_EQ(library->InputCode(QStringLiteral("单雄信"), 1, true, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("SXX"));
    EXPECT_EQ(library->InputCode(QStringLiteral("单雄信"), 3, false, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("DXX"));
    // Kind 2 needs the installed wubi tables.
    EXPECT_EQ(library->InputCode(QStringLiteral("单雄信"), 2, true, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("UDW"));
    QString words;
    // Kind 2 asks for capital figures and kind 1 for plain ones.
    EXPECT_EQ(library->AmountInWords(2, MoneyOf("1005.3"), words), qn::QN_OK);
    EXPECT_EQ(words, QStringLiteral("壹仟零伍元叁角"));
    EXPECT_EQ(library->AmountInWords(1, MoneyOf("1005.3"), words), qn::QN_OK);
    EXPECT_EQ(words, QStringLiteral("一千零五元三角"));
}

// The parameter sets LibraryVersion3, so the same checks run against both library versions.
class FakeHostText : public ::testing::TestWithParam<bool> {};

TEST_P(FakeHostText, AnswersFromItsTableFirstThenComputes) {
    fakehost::FakeHost host;
    host.State().LibraryVersion3 = GetParam();
    // Entries are keyed by kind and text.
    host.State().InputCodes[fakehost::HostState::InputCodeKey(2, QStringLiteral("张三"))] =
        QStringLiteral("TEST");
    QnRef<IQNLibrary2> library;
    ASSERT_EQ(host.App()->GetLibrary(library), qn::QN_OK);
    QString code;
    // The stored entry wins over what would be computed.
    EXPECT_EQ(library->InputCode(QStringLiteral("张三"), 2, true, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("TEST"));
    // A kind with no entry is computed, giving the ordinary pinyin initials.
    EXPECT_EQ(library->InputCode(QStringLiteral("张三"), 1, true, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("ZS"));
    host.State().InputCodes[fakehost::HostState::InputCodeKey(3, QStringLiteral("曾"))] = QStringLiteral("X");
    // An entry stored under kind 3 answers a kind 1 request. The fake's table lookup does not tell
    // these two pinyin kinds apart.
    EXPECT_EQ(library->InputCode(QStringLiteral("曾"), 1, true, code), qn::QN_OK);
    EXPECT_EQ(code, QStringLiteral("X"));
    QString words;
    // Amounts are computed; kind 2 gives capital figures.
    EXPECT_EQ(library->AmountInWords(2, MoneyOf("-0.5"), words), qn::QN_OK);
    EXPECT_EQ(words, QStringLiteral("负伍角"));
}

INSTANTIATE_TEST_SUITE_P(BothLibraryVersions, FakeHostText, ::testing::Bool());

} // namespace
