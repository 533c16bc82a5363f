// The registration's required-field settings: the catalogue of script 1254, the caller's settings
// over it, the fixed rows that "全选" and "反选" never touch, and the save that the registration
// reads back through script 854 (or, when a row fails, nothing at all).

#include "package/data/memtable.h"
#include "package/features/admission/fieldsettings.h"
#include "package/features/admission/requiredfields.h"
#include "tests/domain/admission/parametersfixture.h"

#include <QSet>

namespace {

constexpr int kUser = 7; // the fake host's user

// Catalogue rows as script 1254 gives them: RowNo, required, editable, shown.
TRequiredFields Catalogue(const QList<std::tuple<int, bool, bool, bool>>& rows) {
    TMemTable table;
    for (const char* name : {"RowNo", "Selected", "CanEdit", "Visible"})
        table.AddField(QString::fromLatin1(name), ftInteger);
    for (const char* name : {"FieldName", "Des", "ImeName"})
        table.AddField(QString::fromLatin1(name), ftString, 64);
    table.Open();
    for (const auto& [rowNo, selected, canEdit, visible] : rows) {
        table.Append();
        table.FieldByName(QStringLiteral("RowNo")).SetAsInteger(rowNo);
        table.FieldByName(QStringLiteral("FieldName")).SetAsString(QStringLiteral("col_%1").arg(rowNo));
        table.FieldByName(QStringLiteral("Des")).SetAsString(QStringLiteral("输入%1").arg(rowNo));
        table.FieldByName(QStringLiteral("Selected")).SetAsInteger(selected);
        table.FieldByName(QStringLiteral("CanEdit")).SetAsInteger(canEdit);
        table.FieldByName(QStringLiteral("Visible")).SetAsInteger(visible);
        table.Post();
    }
    TRequiredFields fields;
    fields.LoadRows(table);
    return fields;
}

TEST(RequiredFields, TheProgramFollowsTheKind) {
    const int programs[] = {104004, 10400401, 10400402, 10400403};
    for (int kind = 0; kind < 4; ++kind) {
        EXPECT_EQ(TRequiredFields(kind).Program(), programs[kind]);
        EXPECT_EQ(TRequiredFields::KindOfProgram(programs[kind]), kind);
    }
    EXPECT_EQ(TRequiredFields(7).Program(), 104004);
}

TEST(RequiredFields, TheCallersSettingsAreTakenAsTheyAreWritten) {
    struct Case {
        const char* stored;
        bool selected, canEdit, visible; // over a row that is not required, editable and shown
    };
    const Case cases[] = {
        {"1;0", true, false, true},     // no trailing ";": the shown flag stays the catalogue's
        {"1;0;0", true, false, true},   // three parts without the last ";": the same
        {"0;1;0;", false, true, false}, // all three
        {"1;x;1;", true, true, true},   // editable unless "0"
        {"1", false, true, true},       // one part: nothing taken
        {"", false, true, true},        // none
        {"1;1;1;1;", true, true, true}, // more than asked: the first three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TRequiredFields fields = Catalogue({{1, false, true, true}});
        fields.ApplySettings({QStringLiteral("col_1=") + QString::fromLatin1(c.stored)}, {});
        const TRequiredField& row = fields.Rows()[0];
        EXPECT_EQ(row.Selected, c.selected);
        EXPECT_EQ(row.CanEdit, c.canEdit);
        EXPECT_EQ(row.Visible, c.visible);
    }
    TRequiredFields fields = Catalogue({{1, false, true, false}, {2, true, true, true}});
    fields.ApplySettings({QStringLiteral("col_1=1;0")}, {QStringLiteral("col_2=五笔")});
    EXPECT_FALSE(fields.Rows()[0].Visible); // "1;0" keeps the catalogue's "not shown"
    EXPECT_TRUE(fields.Rows()[1].Selected); // no value: the catalogue's
    EXPECT_EQ(fields.Rows()[1].ImeName, QStringLiteral("五笔"));
    EXPECT_EQ(fields.InputMethods(), (QStringList{QString(), QStringLiteral("五笔")}));
}

TEST(RequiredFields, SelectAllAndInvertNeverTouchTheFixedRows) {
    TRequiredFields fields = Catalogue({{87, false, true, true},
                                        {88, false, true, true},
                                        {89, true, true, true},
                                        {90, false, true, false},
                                        {91, true, true, true},
                                        {94, true, true, true}});
    const auto selected = [&fields] {
        QList<bool> flags;
        for (const TRequiredField& row : fields.Rows())
            flags << row.Selected;
        return flags;
    };
    fields.SelectAll();
    EXPECT_EQ(selected(), (QList<bool>{true, false, true, false, true, true}));
    fields.InvertSelection();
    EXPECT_EQ(selected(), (QList<bool>{false, false, true, false, false, true}));
    fields.InvertSelection();
    EXPECT_EQ(selected(), (QList<bool>{true, false, true, false, true, true}));
    // Nor does a click: required and shown stay as they are, editable may change.
    EXPECT_FALSE(fields.SetSelected(1, true));
    EXPECT_FALSE(fields.SetVisible(3, true));
    fields.SetCanEdit(1, false);
    EXPECT_FALSE(fields.Rows()[1].Selected);
    EXPECT_FALSE(fields.Rows()[3].Visible);
    EXPECT_FALSE(fields.Rows()[1].CanEdit);
    EXPECT_TRUE(fields.SetSelected(0, false));
}

using RequiredFieldsTest = ParametersTest;

// Script 1254 lists the registration's inputs; the fixed rows are name, sex, department and
// ward, required and shown.
TEST_P(RequiredFieldsTest, TheCatalogueComesFromScript1254) {
    TRequiredFields fields;
    fields.Load();
    ASSERT_GE(fields.Rows().size(), 90);
    EXPECT_LE(fields.Rows().size(), 99); // stored as numbers 1 to 99
    QSet<QString> names;
    QStringList fixed;
    for (const TRequiredField& row : fields.Rows()) {
        EXPECT_TRUE(row.FieldName.startsWith(QStringLiteral("col_"))) << row.FieldName.toStdString();
        names.insert(row.FieldName);
        if (row.Fixed()) {
            fixed << row.FieldName;
            EXPECT_TRUE(row.Selected && row.Visible) << row.FieldName.toStdString();
        }
    }
    EXPECT_EQ(names.size(), fields.Rows().size());
    EXPECT_EQ(fixed, (QStringList{QStringLiteral("col_VAA05"), QStringLiteral("col_ABW01"),
                                  QStringLiteral("col_BCK01B"), QStringLiteral("col_InWard")}));
    EXPECT_EQ(fields.Rows()[0].FieldName, QStringLiteral("col_IAA01"));
}

// What the window saves is what the registration reads: script 854's rows through TFieldSettings.
TEST_P(RequiredFieldsTest, ASavedSettingIsReadBackByTheRegistration) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        TRequiredFields fields(kind);
        fields.Load();
        fields.ApplySettings({QStringLiteral("col_VAA15=1;0;1;"), QStringLiteral("col_VAE83=0;1;0;")},
                             {QStringLiteral("col_VAA05=五笔")});
        fields.Save();

        TMemTable rows;
        dm->OpenScriptFmtToTable(rows, {kUser, 100, fields.Program()}, 854, false, true, false);
        const TFieldSettings read = TFieldSettings::FromRows(rows);
        for (const TRequiredField& row : fields.Rows()) {
            const std::optional<TRowLayout> layout = read.Layout(row.FieldName);
            ASSERT_TRUE(layout) << row.FieldName.toStdString();
            EXPECT_EQ(layout->Required, row.Selected) << row.FieldName.toStdString();
            EXPECT_EQ(layout->Editable, row.CanEdit) << row.FieldName.toStdString();
            EXPECT_EQ(layout->Visible, row.Visible) << row.FieldName.toStdString();
        }
        EXPECT_TRUE(read.Layout(QStringLiteral("col_VAA15"))->Required);
        EXPECT_FALSE(read.Layout(QStringLiteral("col_VAA15"))->Editable);
        EXPECT_EQ(read.Layout(QStringLiteral("col_VAE83"))->Visible, std::optional<bool>(false));
        EXPECT_EQ(read.InputMethod(QStringLiteral("col_VAA05")), QStringLiteral("五笔"));
        EXPECT_TRUE(read.InputMethod(QStringLiteral("col_VAA15")).isEmpty());

        // Row n as number n with its caption, its input method as n + 200.
        const qndb::RowSet first = Stored(fields.Program(), 1);
        EXPECT_EQ(first.Value(0, 0).toString(), fields.Rows()[0].FieldName);
        EXPECT_EQ(first.Value(0, 1).toString(), fields.Rows()[0].Layout());
        EXPECT_EQ(first.Value(0, 2).toString(), fields.Rows()[0].Des);
        EXPECT_EQ(Stored(fields.Program(), 201).Value(0, 2).toString(),
                  fields.Rows()[0].Des + QStringLiteral("--输入法"));
        EXPECT_EQ(Count(fields.Program()), 2 * fields.Rows().size());
    }
}

TEST_P(RequiredFieldsTest, AFailedRowSavesNothing) {
    RefuseToStore(205);
    TRequiredFields fields;
    fields.Load();
    EXPECT_THROW(fields.Save(), std::exception);
    EXPECT_EQ(Count(fields.Program()), 0);
    EXPECT_EQ(AuditRows(), 0);
}

QN_DB_TEST_SUITE(RequiredFieldsTest);

} // namespace
