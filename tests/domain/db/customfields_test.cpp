// The hospital's own fields without a window: the values JSON of a record (quotes, JSON breakers
// and non-ASCII text kept literally), required fields, defaults and clearing, the choices of the
// list kinds, and the look-up statement with the typed text bound, never written into it.

#include "package/core/qnerror.h"
#include "package/db/customfieldlookup.h"
#include "package/db/customfields.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Caption is set to the field name, so any text built from either reads the same, as the [Route]
// message further down shows.
TCustomField Field(const QString& table, const QString& name, TCustomFieldKind kind = TCustomFieldKind::Text,
                   const QString& defValue = QString(), bool required = false) {
    TCustomField field;
    field.TableCode = table;
    field.FieldName = name;
    field.Caption = name;
    field.Kind = kind;
    field.DefValue = defValue;
    field.MustInput = required ? QStringLiteral("True") : QStringLiteral("FALSE");
    return field;
}

// The values and texts contain quotes, a backslash and "},{", so both the JSON form and the line
// form have to escape them to round-trip.
const QList<TCustomChoice> kRoutes{{QStringLiteral("1"), QStringLiteral("门诊")},
                                   {QStringLiteral("2"), QStringLiteral("急\"诊\"")},
                                   {QStringLiteral("k\\3"), QStringLiteral("转院},{")}};

// Choices pass through their JSON definition and are parsed back, so every list field tested here
// also depends on that round trip.
TCustomField ListField(TCustomFieldKind kind) {
    TCustomField field = Field(QStringLiteral("VAE1"), QStringLiteral("Route"), kind);
    field.Definition = CustomChoicesJson(kRoutes);
    field.Choices = ParseCustomChoices(field.Definition);
    return field;
}

// Each text must survive ToJson, a standard JSON parser and a reload into a fresh set unchanged.
// The texts include a fragment that would close the object, backslashes with control characters,
// text that looks like SQL, and the empty string.
TEST(CustomFieldValues, TextsRoundTripLiterally) {
    const QString texts[] = {
        QStringLiteral("张三"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("\"}, \"Other\": \"x"),
        QStringLiteral("back\\slash\nnew line\ttab"),
        QStringLiteral("{\"a\":1}"),
        QStringLiteral("' OR 1=1 --"),
        QString(),
    };
    for (const QString& text : texts) {
        TCustomFieldSet set;
        TCustomField note = Field(QStringLiteral("VAA1"), QStringLiteral("Note"));
        TCustomField other = Field(QStringLiteral("VAA1"), QStringLiteral("Other"), TCustomFieldKind::Text,
                                   QStringLiteral("默认"));
        set.Add({note, other}, QString());
        set.SetValue(note, text);
        const QString json = set.ToJson(QStringLiteral("VAA1"));
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        EXPECT_EQ(object.value(QStringLiteral("Note")).toString(), text) << json.toStdString();
        // Other is never set, yet its default is written into the JSON.
        EXPECT_EQ(object.value(QStringLiteral("Other")).toString(), QStringLiteral("默认"));
        TCustomFieldSet again;
        again.Add({note, other}, json);
        EXPECT_EQ(again.Value(note), text);
    }
}

// A lookup field writes its shown text under its own name and the picked id under the name
// followed by _ID.
TEST(CustomFieldValues, JsonIsIndentedWithNonAsciiAsItIsAndLookupsCarryTheirId) {
    TCustomFieldSet set;
    TCustomField doctor = Field(QStringLiteral("VAE1"), QStringLiteral("Doctor"), TCustomFieldKind::Lookup);
    set.Add({doctor}, QString());
    set.SetPicked(doctor, QStringLiteral("7"), QStringLiteral("李医生"));
    const QString json = set.ToJson(QStringLiteral("VAE1"));
    EXPECT_TRUE(json.contains(QStringLiteral("\"Doctor\": \"李医生\""))) << json.toStdString();
    // The id member sits on its own line, indented four spaces, which pins the indented output
    // format.
    EXPECT_TRUE(json.contains(QStringLiteral("\n    \"Doctor_ID\": \"7\""))) << json.toStdString();
    // The set holds only VAE1 fields, so asking for VAA1 gives an empty string.
    EXPECT_TRUE(set.ToJson(QStringLiteral("VAA1")).isEmpty());
    // Loaded back: the shown value and the id; a missing member empties the field.
    TCustomFieldSet loaded;
    loaded.Add({doctor}, QString());
    loaded.Load(QStringLiteral("VAE1"), json);
    EXPECT_EQ(loaded.Value(doctor), QStringLiteral("李医生"));
    EXPECT_EQ(loaded.IdValue(doctor), QStringLiteral("7"));
    // Loading an object without the member clears both the text and the id instead of keeping the
    // earlier values.
    loaded.Load(QStringLiteral("VAE1"), QStringLiteral("{}"));
    EXPECT_TRUE(loaded.Value(doctor).isEmpty());
    EXPECT_TRUE(loaded.IdValue(doctor).isEmpty());
    // Truncated JSON raises EQnError instead of being ignored.
    EXPECT_THROW(loaded.Load(QStringLiteral("VAE1"), QStringLiteral("{\"Doctor\":")), EQnError);
}

// A member that matches no defined field ("Gone") is carried into the written JSON, so its stored
// data is not lost.
TEST(CustomFieldValues, MembersOfFieldsNoLongerDefinedStay) {
    TCustomFieldSet set;
    TCustomField note = Field(QStringLiteral("VAA1"), QStringLiteral("Note"));
    set.Add({note}, QStringLiteral(R"({"Note":"a","Gone":"kept"})"));
    const QJsonObject object = QJsonDocument::fromJson(set.ToJson(QStringLiteral("VAA1")).toUtf8()).object();
    EXPECT_EQ(object.value(QStringLiteral("Gone")).toString(), QStringLiteral("kept"));
}

// Field a belongs to VAA1 and has default "x". Field b belongs to VAE1 and is required, with no
// default.
TEST(CustomFieldValues, RequiredDefaultsAndClearing) {
    TCustomFieldSet set;
    TCustomField a =
        Field(QStringLiteral("VAA1"), QStringLiteral("A"), TCustomFieldKind::Text, QStringLiteral("x"));
    TCustomField b =
        Field(QStringLiteral("VAE1"), QStringLiteral("B"), TCustomFieldKind::Text, QString(), true);
    set.Add({a}, QStringLiteral(R"({"A":"stored"})"));
    set.Add({b}, QString());
    EXPECT_EQ(set.Value(a), QStringLiteral("stored")); // the first record's values survive the second's
    // FirstEmptyRequired returns the field's position in the order the fields were added: a is 0,
    // b is 1, and -1 means every required field is filled.
    EXPECT_EQ(set.FirstEmptyRequired(), 1);
    set.SetValue(b, QStringLiteral("  "));
    // A value of only spaces still counts as empty.
    EXPECT_EQ(set.FirstEmptyRequired(), 1);
    set.SetValue(b, QStringLiteral("y"));
    EXPECT_EQ(set.FirstEmptyRequired(), -1);
    set.Clear(false);
    EXPECT_TRUE(set.Value(a).isEmpty());
    EXPECT_TRUE(set.Value(b).isEmpty());
    // Clear(true) puts defaults back, so a returns to "x", while b has no default and stays empty.
    set.Clear(true);
    EXPECT_EQ(set.Value(a), QStringLiteral("x"));
    set.SetValue(b, QStringLiteral("y"));
    // Passing a table code clears only that table's fields, so b keeps "y".
    set.Clear(false, QStringLiteral("VAA1"));
    EXPECT_TRUE(set.Value(a).isEmpty());
    EXPECT_EQ(set.Value(b), QStringLiteral("y"));
}

// List and ImageList are matched differently. A List accepts a choice's text, not its value ("1"
// is refused), while an ImageList accepts the value "k\3" but refuses the text. Check accepts
// ";"-separated texts only when every part is a choice, and Text accepts anything.
TEST(CustomFieldChoices, ListsAcceptOnlyTheirValues) {
    struct Case {
        TCustomFieldKind kind;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {TCustomFieldKind::List, "门诊", true},
        {TCustomFieldKind::List, "急\"诊\"", true},
        {TCustomFieldKind::List, "急诊", false},
        {TCustomFieldKind::List, "1", false},
        {TCustomFieldKind::List, "", true},
        {TCustomFieldKind::ImageList, "k\\3", true},
        {TCustomFieldKind::ImageList, "转院},{", false},
        {TCustomFieldKind::Radio, "转院},{", true},
        {TCustomFieldKind::Check, "门诊;转院},{", true},
        {TCustomFieldKind::Check, "门诊;其他", false},
        {TCustomFieldKind::Text, "其他", true},
    };
    for (const Case& c : cases) {
        const TCustomField field = ListField(c.kind);
        EXPECT_EQ(field.Accepts(QString::fromUtf8(c.value)), c.accepted) << c.value;
    }
    // SetValue applies the same rule and throws EQnError, naming the field and the refused value.
    TCustomFieldSet set;
    const TCustomField list = ListField(TCustomFieldKind::List);
    set.Add({list}, QString());
    try {
        set.SetValue(list, QStringLiteral("其他"));
        ADD_FAILURE();
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("[Route]的值[其他]不在可选项目中."));
    }
}

// Both encodings must give back exactly the same list, including the escaped characters.
TEST(CustomFieldChoices, DefinitionsAndLinesRoundTrip) {
    EXPECT_EQ(ParseCustomChoices(CustomChoicesJson(kRoutes)), kRoutes);
    EXPECT_EQ(ChoicesFromLines(ChoicesToLines(kRoutes)), kRoutes);
    // Lines are "value = text" with spaces trimmed and blank lines skipped. A line without "="
    // uses its text for both value and text.
    EXPECT_EQ(ChoicesFromLines(QStringLiteral(" A = 甲 \n\n乙\n")),
              (QList<TCustomChoice>{{QStringLiteral("A"), QStringLiteral("甲")},
                                    {QStringLiteral("乙"), QStringLiteral("乙")}}));
    EXPECT_THROW(ParseCustomChoices(QStringLiteral("[1")), EQnError);
    TCustomField memo = Field(QStringLiteral("VAA1"), QStringLiteral("M"), TCustomFieldKind::Memo);
    memo.DataRows = QStringLiteral("x");
    // A DataRows value that is not a number gives 2 memo lines; "4" gives 4.
    EXPECT_EQ(memo.MemoLines(), 2);
    EXPECT_EQ(memo.Columns(), 1);
    memo.DataRows = QStringLiteral("4");
    EXPECT_EQ(memo.MemoLines(), 4);
}

// printf-style placeholders become bound parameters. '%%%s%%' turns into a concatenation around
// CAST(? AS TEXT), '%s' becomes (CAST(? AS TEXT)), a bare %s becomes ?, and %% becomes %. Quoted
// literals like 'it''s' are left alone.
TEST(CustomFieldLookup, TheTypedTextIsBoundNeverFormattedIn) {
    struct Case {
        const char* searchSql;
        const char* sql;
        int bound;
    };
    const Case cases[] = {
        {"SELECT ID, Name FROM T WHERE Name LIKE '%%%s%%'",
         "SELECT ID, Name FROM T WHERE Name LIKE ('%' || CAST(? AS TEXT) || '%')", 1},
        {"SELECT ID FROM T WHERE Code = '%s' OR Name = '%s'",
         "SELECT ID FROM T WHERE Code = (CAST(? AS TEXT)) OR Name = (CAST(? AS TEXT))", 2},
        {"SELECT ID FROM T WHERE ID = %s", "SELECT ID FROM T WHERE ID = ?", 1},
        {"SELECT '100%%' AS P, 'it''s' AS Q FROM T", "SELECT '100%' AS P, 'it''s' AS Q FROM T", 0},
    };
    // The typed text contains a quote, a semicolon and a DELETE, so any splicing into the
    // statement would show up in lookup.Sql.
    const QString typed = QStringLiteral("O'Brien'; DELETE FROM VAA1; --");
    for (const Case& c : cases) {
        const TCustomFieldLookup lookup = BuildCustomFieldLookup(QString::fromUtf8(c.searchSql), typed);
        EXPECT_EQ(lookup.Sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(lookup.Values.size(), c.bound);
        for (const QVariant& value : lookup.Values)
            EXPECT_EQ(value.toString(), typed);
    }
    // Every refused statement must raise the same message. They are a non-select, two statements,
    // an UPDATE, an empty statement, and a select followed by a second statement.
    for (const char* refused :
         {"DELETE FROM VAA1", "SELECT 1; DELETE FROM VAA1", "UPDATE VAA1 SET VAA05 = '%s'", "",
          "SELECT ID FROM T WHERE Name = %s; DROP TABLE T"}) {
        try {
            BuildCustomFieldLookup(QString::fromUtf8(refused), typed);
            ADD_FAILURE() << refused;
        } catch (const EQnError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("检索语句只能是一条查询语句."));
        }
    }
}

} // namespace
