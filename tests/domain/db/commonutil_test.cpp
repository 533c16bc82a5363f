// Identifiers and sequences from the package's side, and splitting texts.

#include "package/db/commonutil.h"
#include "tests/support/datamodulefixture.h"

namespace {

using TCommonUtilTest = DataModuleTest;

TEST_P(TCommonUtilTest, NewSequenceContinuesAfterTheColumnsMaximum) {
    dm->MainConnection().Run(QStringLiteral("INSERT INTO FHN1(FHN01) VALUES (57)"));
    auto query = dm->NewQuery(true);
    // The first value is the column's maximum plus one: 57 gives 58. The query passed in is left
    // closed afterwards.
    EXPECT_EQ(CommonUtil().NextSequenceValue(*query, QStringLiteral("FHN1"), QStringLiteral("FHN01")), 58);
    EXPECT_FALSE(query->Active());
    // The second call gives 59 although the column maximum is still 57, so the count continues
    // from the stored sequence.
    EXPECT_EQ(CommonUtil().NextSequenceValue(*query, QStringLiteral("FHN1"), QStringLiteral("FHN01")), 59);
    const qndb::RowSet object = dm->MainConnection().Run(QStringLiteral(
        "SELECT Code, Description, MinValue, MaxValue FROM Core_SequenceObjects WHERE ObjectName = "
        "'FHN1'"));
    ASSERT_EQ(object.RowCount(), 1);
    // Registering the sequence writes one row for the table, with a single-space Code.
    EXPECT_EQ(object.Value(0, "Code").toString(), " ");
    EXPECT_EQ(object.Value(0, "MaxValue").toLongLong(), 999999999);
}

TEST_P(TCommonUtilTest, EmptyColumnStartsAtZero) {
    auto query = dm->NewQuery(true);
    // With no rows, the count starts from zero and the first value is 1. Exactly one sequence row
    // is created.
    EXPECT_EQ(CommonUtil().NextSequenceValue(*query, QStringLiteral("BCK1"), QStringLiteral("BCK01")), 1);
    EXPECT_EQ(
        dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM Core_Sequences")).Value(0, 0).toInt(),
        1);
}

TEST_P(TCommonUtilTest, UnknownNamesNeverReachTheStatement) {
    auto query = dm->NewQuery(true);
    // The four cases are: a column name carrying statement text, an unknown table, an unknown
    // table with a real column name, and a real table given another table's column.
    for (const auto& [table, column] :
         {std::pair{"FHN1", "FHN01) From FHN1; --"}, std::pair{"No_Table", "XYZ99"},
          std::pair{"No_Table", "VAA01"}, std::pair{"BCK1", "VAA01"}}) {
        // The query is opened before each call to show it ends up closed even when the call
        // throws.
        query->SetSql(QStringLiteral("SELECT 1 AS One"));
        query->Open();
        EXPECT_THROW(
            CommonUtil().NextSequenceValue(*query, QString::fromLatin1(table), QString::fromLatin1(column)),
            std::exception);
        EXPECT_FALSE(query->Active()) << table;
    }
    // Refused before anything was written.
    EXPECT_EQ(dm->MainConnection()
                  .Run(QStringLiteral("SELECT COUNT(*) FROM Core_SequenceObjects"))
                  .Value(0, 0)
                  .toInt(),
              0);
    // No logged statement contains Max(, so none of the refused names reached a maximum query.
    const auto ran = state.LogOf(QStringLiteral("SQL执行"));
    for (const auto& e : ran)
        EXPECT_FALSE(e.Detail.contains(QStringLiteral("Max("))) << e.Detail.toStdString();
}

TEST_P(TCommonUtilTest, CoreNewIdNumbersEachTableApart) {
    auto query = dm->NewQuery(true);
    const int a = CommonUtil().CoreNewId(*query, QStringLiteral("VAA1"), QStringLiteral("VAA01"));
    EXPECT_EQ(CommonUtil().CoreNewId(*query, QStringLiteral("VAA1"), QStringLiteral("VAA01")), a + 1);
    // Each table has its own counter, so VAE1 starts at 1 whatever VAA1 has reached.
    EXPECT_EQ(CommonUtil().CoreNewId(*query, QStringLiteral("VAE1"), QStringLiteral("VAE01")), 1);
}

TEST_P(TCommonUtilTest, TextServicesAreTheHosts) {
    QString code;
    CommonUtil().InputCode(QStringLiteral("单雄信"), 1, code, true);
    EXPECT_EQ(code, "SXX");
    // A registered code for a given code type and text overrides what the host would compute.
    state.InputCodes.insert(fakehost::HostState::InputCodeKey(2, QStringLiteral("王芳")),
                            QStringLiteral("GA"));
    CommonUtil().InputCode(QStringLiteral("王芳"), 2, code, true);
    EXPECT_EQ(code, "GA");
    QString words;
    CommonUtil().AmountInWords(2, words, qn::Money::Parse(QStringLiteral("1005.30")).value());
    EXPECT_EQ(words, QStringLiteral("壹仟零伍元叁角"));
}

QN_DB_TEST_SUITE(TCommonUtilTest);

TEST(SplitTextTest, PartsAsTheyStand) {
    struct Case {
        QString text;
        QStringList parts;
    } cases[] = {
        {QStringLiteral("12;0;2"), {"12", "0", "2"}},
        {QStringLiteral("a;b;"), {"a", "b", ""}},
        {QStringLiteral(";"), {"", ""}},
        {QString(), {}},
        {QStringLiteral("张三;李四"), {QStringLiteral("张三"), QStringLiteral("李四")}},
    };
    for (const Case& c : cases) {
        // The list starts non-empty so the test can show that SplitText replaces its contents
        // rather than appending to them. Empty pieces are kept, a trailing separator adds an empty
        // last part, and a null text gives no parts.
        QStringList parts{"stale"};
        TCommonUtil::SplitText(c.text, u';', parts);
        EXPECT_EQ(parts, c.parts) << c.text.toStdString();
    }
}

} // namespace
