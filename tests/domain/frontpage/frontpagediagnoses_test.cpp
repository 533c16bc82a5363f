// The front page's diagnosis coding: what each input mode writes, ICD rows that never rename, and
// the kinds the further diagnoses are picked from.
#include "package/data/memtable.h"
#include "package/features/frontpage/frontpagediagnoses.h"

#include <gtest/gtest.h>

using namespace frontpage;

namespace {

// Each test starts from a one-record in-memory table with the identifier 7, the code I10 and a
// name, so a field that an apply call leaves alone still shows its seeded value.
class FrontPageDiagnosesTest : public testing::Test {
protected:
    void SetUp() override {
        table.AddField(QStringLiteral("BAK01C"), ftInteger);
        table.AddField(QStringLiteral("ICD10C"), ftString, 32);
        table.AddField(QStringLiteral("BAK05C"), ftString, 128);
        table.Open();
        table.AppendRecord({7, QStringLiteral("I10"), QStringLiteral("高血压")});
    }
    // Reads the current record's three fields in a fixed order (identifier, code, name), so one
    // whole-list comparison checks every field an apply call may have written.
    QVariantList Values() {
        return {table.FieldByName(QStringLiteral("BAK01C")).Value(),
                table.FieldByName(QStringLiteral("ICD10C")).Value(),
                table.FieldByName(QStringLiteral("BAK05C")).Value()};
    }
    TMemTable table;
    // Dereferences the lookup directly, so the test relies on BAK05C being one of the known rows;
    // an unknown name gives nullptr, as the kinds test shows for VAM38.
    const TDiagnosisRow& row = *DiagnosisRowOf(QStringLiteral("BAK05C"));
};

// Catalogue writes all three chosen values. Custom writes all three when it has an identifier;
// with a null identifier it writes only the name, and even its code "X" is dropped. FreeText
// writes only the name.
TEST_F(FrontPageDiagnosesTest, EachModeWritesItsFields) {
    const struct {
        const char* name;
        TDiagnosisMode mode;
        TChosenDiagnosis chosen;
        QVariantList expected;
    } cases[] = {
        {"catalogue",
         TDiagnosisMode::Catalogue,
         {12, QStringLiteral("K35.9"), QStringLiteral("急性阑尾炎")},
         {12, QStringLiteral("K35.9"), QStringLiteral("急性阑尾炎")}},
        {"custom with entry",
         TDiagnosisMode::Custom,
         {13, QStringLiteral("K35.8"), QStringLiteral("阑尾炎(自定义)")},
         {13, QStringLiteral("K35.8"), QStringLiteral("阑尾炎(自定义)")}},
        {"custom without entry",
         TDiagnosisMode::Custom,
         {QVariant(), QStringLiteral("X"), QStringLiteral("腹痛待查")},
         {7, QStringLiteral("I10"), QStringLiteral("腹痛待查")}},
        {"typed",
         TDiagnosisMode::FreeText,
         {QVariant(), QString(), QStringLiteral("O'Neil 综合征")},
         {7, QStringLiteral("I10"), QStringLiteral("O'Neil 综合征")}},
    };
    // Identifier and code go back to 7 and I10 before each case, because the cases before may have
    // overwritten them; the name is not reset, since every case writes it.
    for (const auto& c : cases) {
        table.Edit();
        table.FieldByName(QStringLiteral("BAK01C")).SetValue(7);
        table.FieldByName(QStringLiteral("ICD10C")).SetValue(QStringLiteral("I10"));
        table.Post();
        ApplyDiagnosis(table, row, c.mode, c.chosen);
        EXPECT_EQ(Values(), c.expected) << c.name;
    }
}

// An ICD row takes the chosen identifier and code but keeps the record's existing name, even
// though a different name is offered.
TEST_F(FrontPageDiagnosesTest, AnIcdRowNeverRenames) {
    ApplyIcd(table, *DiagnosisRowOf(QStringLiteral("ICD10C")),
             {9, QStringLiteral("I11"), QStringLiteral("别的")});
    EXPECT_EQ(Values(), (QVariantList{9, QStringLiteral("I11"), QStringLiteral("高血压")}));
}

// Filters are quoted, comma-separated kind lists. A row can carry its own filter or be limited to
// the catalogue. Further diagnoses get their filter from a flag and a number; without the flag, 5
// yields two kinds.
TEST(FrontPageDiagnosisKindsTest, RowsAndGridsPickFromTheirKinds) {
    EXPECT_EQ(DiagnosisRowOf(QStringLiteral("BAK05H"))->Filter, QStringLiteral("'Y'"));
    EXPECT_EQ(DiagnosisRowOf(QStringLiteral("ICD10E"))->Filter, QStringLiteral("'B'"));
    EXPECT_TRUE(DiagnosisRowOf(QStringLiteral("BAK05G"))->CatalogueOnly);
    EXPECT_EQ(DiagnosisRowOf(QStringLiteral("VAM38")), nullptr);
    EXPECT_EQ(DiagnosisRows().size(), 11);
    EXPECT_EQ(FurtherDiagnosisFilter(true, 7), QStringLiteral("'Y'"));
    EXPECT_EQ(FurtherDiagnosisFilter(true, 3), QStringLiteral("'B'"));
    EXPECT_EQ(FurtherDiagnosisFilter(false, 5), QStringLiteral("'D','M'"));
}

} // namespace
