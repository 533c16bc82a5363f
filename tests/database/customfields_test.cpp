// The definitions of the hospital's own fields in the database (QNPatient_BPO1_Update: checks,
// audit, scripts 17983/17985 reading them back) and the read-only statements their look-ups run:
// one query, bound text found as typed, no write getting through.

#include "database/engine/query.h"
#include "database/engine/sqltext.h"
#include "tests/support/testdatabase.h"

using namespace qndb;

namespace {

// The defaults describe a plain VAE1 field called AdmitRoute; each test changes only the members
// its case needs.
struct Definition {
    // The tests pass 1 to add, 2 to change and 3 to delete the definition with id.
    int action = 1;
    qint64 id = 0;
    QString table = QStringLiteral("VAE1");
    QString name = QStringLiteral("AdmitRoute");
    int kind = 0;
    QString definition;
    QString searchSql;
    QString keyId;
    QString keyValue;
};

class CustomFieldsDbTest : public testdb::DbTest {
protected:
    // Binds a full set of arguments for each call, most of them fixed, and returns the BPO01 the
    // procedure reports.
    qint64 Update(const Definition& d) {
        Query q(db.get(), true);
        q.SetSql(QStringLiteral(
            "Exec QNPatient_BPO1_Update :Action, :BPO01 out, :TableCode, :GroupName, :FieldOrder, "
            ":FieldShow, "
            ":BPO02, :FieldName, :FieldCaption, :DefValue, :SearchSql, :KeyID, :KeyValue, :DataRows, "
            ":DateProperty, :MustInput, :EmpName"));
        Params& p = q.Parameters();
        p.ByName("Action").SetInteger(d.action);
        // InOut carries the id in for a change or delete and brings the new id back for an add;
        // without it an add would return nothing readable.
        p.ByName("BPO01").SetInteger(d.id).direction = ParamDirection::InOut;
        p.ByName("TableCode").SetText(d.table);
        p.ByName("GroupName").SetText(QStringLiteral("入院补充信息"));
        p.ByName("FieldOrder").SetInteger(1);
        p.ByName("FieldShow").SetInteger(d.kind);
        p.ByName("BPO02").SetText(d.definition);
        p.ByName("FieldName").SetText(d.name);
        p.ByName("FieldCaption").SetText(QStringLiteral("入院途径"));
        p.ByName("DefValue").SetText(QString());
        p.ByName("SearchSql").SetText(d.searchSql);
        p.ByName("KeyID").SetText(d.keyId);
        p.ByName("KeyValue").SetText(d.keyValue);
        p.ByName("DataRows").SetText(QString());
        p.ByName("DateProperty").SetText(QString());
        p.ByName("MustInput").SetText(QStringLiteral("TRUE"));
        p.ByName("EmpName").SetText(QStringLiteral("张敏"));
        q.Execute();
        return p.ByName("BPO01").value.toLongLong();
    }
    // The refusal text must match exactly, not merely contain the expected words.
    void ExpectRefused(const Definition& d, const QString& text) {
        try {
            Update(d);
            ADD_FAILURE() << "kept: " << d.name.toStdString();
        } catch (const EDbError& e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
    int Count(const QString& sql) { return db->Run(sql).Value(0, 0).toInt(); }
};

TEST_P(CustomFieldsDbTest, DefinitionsAreAddedChangedAndDeletedWithTheirAudit) {
    // Counts the audit rows already there so that only the ones this test adds are compared.
    const int audits = Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BPO1'"));
    Definition d;
    d.kind = 3;
    // Kind 3 needs a DataList of choices; a kind-3 definition without one is refused in the next
    // test.
    d.definition = QStringLiteral(R"({"DataList":[{"key":"1","value":"门诊"}]})");
    const qint64 id = Update(d);
    ASSERT_GT(id, 0);
    d.action = 2;
    d.id = id;
    d.definition = QStringLiteral(R"({"DataList":[{"key":"1","value":"门诊"},{"key":"2","value":"急诊"}]})");
    // A change keeps the id it was given.
    EXPECT_EQ(Update(d), id);
    EXPECT_EQ(db->Run(QStringLiteral("SELECT BPO02 FROM BPO1 WHERE BPO01 = ?"), {id}).Value(0, 0).toString(),
              d.definition);
    // The add and the change each leave one BPO1 audit row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BPO1'")), audits + 2);
    d.action = 3;
    Update(d);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BPO1")), 0);
    // The delete leaves the table empty but adds an audit row of its own, marked 'delete'.
    EXPECT_EQ(Count(QStringLiteral(
                  "SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BPO1' AND Operation = 'delete'")),
              1);
}

TEST_P(CustomFieldsDbTest, ADefinitionThatDoesNotHoldTogetherIsRefused) {
    // The stored AdmitRoute is what the lower-case name collides with, so names are compared
    // without regard to case.
    Update(Definition{});
    struct Case {
        Definition d;
        const char* text;
    };
    Definition same;
    same.name = QStringLiteral("admitroute");
    Definition unsafe;
    unsafe.name = QStringLiteral("A\"B");
    Definition table;
    // A table BCK1 for custom fields does not exist, so the procedure refuses it.
    table.table = QStringLiteral("BCK1");
    Definition noChoices;
    noChoices.name = QStringLiteral("Kind");
    noChoices.kind = 3;
    Definition broken;
    broken.name = QStringLiteral("Kind");
    // A DataList cut off after its colon is not valid JSON.
    broken.definition = QStringLiteral("{\"DataList\":");
    Definition deleting;
    deleting.name = QStringLiteral("Doctor");
    // Kind 5 is a look-up field, whose search statement must be one query; a DELETE, and a SELECT
    // followed by a DELETE, are refused in the same words.
    deleting.kind = 5;
    deleting.keyId = deleting.keyValue = QStringLiteral("ID");
    deleting.searchSql = QStringLiteral("DELETE FROM VAA1");
    Definition twice = deleting;
    twice.searchSql = QStringLiteral("SELECT 1 AS ID; DELETE FROM VAA1");
    const Case cases[] = {
        {same, "字段名[admitroute]已经存在."},
        {unsafe, "字段名[A\"B]只能由字母、数字和下划线组成."},
        {table, "自定义字段的表[BCK1]不存在."},
        {noChoices, "字段[Kind]没有可选项目."},
        {broken, "字段定义不是有效的JSON."},
        {deleting, "检索字段[Doctor]的检索语句只能是一条查询语句."},
        {twice, "检索字段[Doctor]的检索语句只能是一条查询语句."},
    };
    for (const Case& c : cases)
        ExpectRefused(c.d, QString::fromUtf8(c.text));
    // Only the first definition is stored; none of the refused ones left a row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BPO1")), 1);
}

TEST_P(CustomFieldsDbTest, ReadOnlyStatementsBindTheTextAndWriteNothing) {
    // The values below hold a quote, double quotes and the LIKE wildcards % and _, so the search
    // must bind them as typed.
    db->Run(QStringLiteral("CREATE TABLE T_Look (ID INTEGER, Name VARCHAR(40))"));
    db->Run(QStringLiteral("INSERT INTO T_Look VALUES (1, ?), (2, ?)"),
            {QStringLiteral("O'Brien \"x\" %_"), QStringLiteral("张三")});
    // What a look-up's '%%%s%%' becomes: the text bound, quotes and wildcards taken as typed.
    const QString like =
        QStringLiteral("SELECT ID FROM T_Look WHERE Name LIKE ('%' || CAST(? AS TEXT) || '%')");
    // The search text starts inside the name and includes the quote, yet matches row 1 alone.
    const RowSet found = db->RunReadOnly(like, {QStringLiteral("'Brien \"x")});
    ASSERT_EQ(found.RowCount(), 1);
    EXPECT_EQ(found.Value(0, 0).toInt(), 1);
    // A WITH clause leading into a SELECT counts as one read-only query.
    EXPECT_EQ(db->RunReadOnly(QStringLiteral("WITH n AS (SELECT Name FROM T_Look) SELECT COUNT(*) FROM n"))
                  .Value(0, 0)
                  .toInt(),
              2);
    // Each write is refused, including a write that follows a harmless SELECT after a semicolon.
    for (const char* sql : {"DELETE FROM T_Look", "SELECT 1; DELETE FROM T_Look",
                            "UPDATE T_Look SET Name = 'x'", "INSERT INTO T_Look VALUES (3, 'y')"})
        EXPECT_THROW(db->RunReadOnly(QString::fromLatin1(sql)), EDbError) << sql;
    // Both rows survive, neither renamed to 'x', so none of the refused statements took effect.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_Look WHERE Name <> 'x'")), 2);
    // The connection writes again afterwards.
    db->Run(QStringLiteral("DELETE FROM T_Look WHERE ID = 2"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T_Look")), 1);
}

TEST(SingleQueryText, OnlyOneSelectPasses) {
    // Each case pairs a statement with whether it counts as a single query.
    const std::pair<const char*, bool> cases[] = {
        {"SELECT 1", true},
        {"  -- a look-up\n with x AS (SELECT 1) SELECT * FROM x", true},
        {"SELECT ';' AS a", true},
        {"SELECT 1;", false},
        {"SELECT 1; DELETE FROM VAA1", false},
        {"DELETE FROM VAA1", false},
        {"/* SELECT */ DELETE FROM VAA1", false},
        {"'SELECT' DELETE", false},
    };
    for (const auto& [sql, single] : cases)
        EXPECT_EQ(sqltext::IsSingleQuery(QString::fromLatin1(sql)), single) << sql;
}

// Instantiates the parameterised database suite.
QN_DB_TEST_SUITE(CustomFieldsDbTest);

} // namespace
