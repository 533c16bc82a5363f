// A stay's guarantees as the window keeps them, against the demo hospital on each backend: the
// summary written for the patient in each case (one, many, unlimited, temporary, deleted to
// none), a change keeping its identifier with a new number, operator and time, and bad input
// refused with nothing saved.
#include "package/features/guarantees/guaranteerefusal.h"
#include "package/features/guarantees/guarantees.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/demohospital.h"

namespace {

// Opens the demo hospital and sets the operator's name and number that a save stamps on the row.
// The record is opened with (1, 1), and the summary below reads patient 1's VAA1 row.
class GuaranteesRecordTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        OpenDemoHospital(state, *dm);
        state.UserValues.insert(QStringLiteral("EmpName"), QStringLiteral("张敏"));
        state.UserValues.insert(QStringLiteral("EmpNo"), QStringLiteral("002"));
        record.Open(1, 1);
    }
    // Fills a fresh input and saves it. The unlimited flag goes through SetUnlimited, and only
    // when asked for. Save throws EGuaranteeRefusal on bad input.
    void Add(const QString& guarantor, const QString& amount, bool temporary = false,
             bool unlimited = false) {
        record.NewInput();
        record.Input().Guarantor = guarantor;
        record.Input().AmountText = amount;
        record.Input().Temporary = temporary;
        if (unlimited)
            record.SetUnlimited(true);
        record.Save();
    }
    // Returns the guarantor text, the total and the temporary flag that saves write to patient 1's
    // row. A null total becomes an empty string; any other total is written as money text.
    QStringList Summary() {
        const qndb::RowSet row =
            dm->MainConnection().Run(QStringLiteral("SELECT VAA53, VAA54, VAA55 FROM VAA1 WHERE VAA01 = 1"));
        const QVariant total = row.Value(0, 1);
        return {row.Value(0, 0).toString(), total.isNull() ? QString() : total.value<qn::Money>().ToText(),
                row.Value(0, 2).toString()};
    }
    // The guarantee identifier (VBN01) at a row of the window's list.
    int IdAt(int row) {
        return record.List().RowValue(row, record.List().FieldByName("VBN01").Index()).toInt();
    }

    TGuarantees record;
};

// One guarantee gives its guarantor, 5000 and flag 0. A temporary second guarantee gives "多人担保",
// 5000 + 1200.5 = 6200.5 and flag 1. An unlimited third puts 999999999 in the total. The highest
// row is deleted first so that row 1 still names the same guarantee; that leaves only 李强. The last
// deletion empties the total and clears the flag.
TEST_P(GuaranteesRecordTest, TheSummaryFollowsEveryChange) {
    EXPECT_TRUE(record.CanAdd());
    EXPECT_FALSE(record.CanChange());
    Add(QStringLiteral("李强"), QStringLiteral("5000"));
    EXPECT_EQ(Summary(), (QStringList{"李强", "5000", "0"}));
    Add(QStringLiteral("王芳"), QStringLiteral("1200.5"), true);
    EXPECT_EQ(Summary(), (QStringList{"多人担保", "6200.5", "1"}));
    EXPECT_EQ(record.List().RowCount(), 2);
    EXPECT_EQ(record.Total(), *qn::Money::Parse(QStringLiteral("6200.5")));
    Add(QStringLiteral("赵军"), QString(), true, true);
    EXPECT_EQ(Summary(), (QStringList{"多人担保", "999999999", "1"}));
    record.Delete(IdAt(2));
    record.Delete(IdAt(1));
    EXPECT_EQ(Summary(), (QStringList{"李强", "5000", "0"}));
    record.Delete(IdAt(0));
    EXPECT_EQ(Summary(), (QStringList{"", "", "0"}));
    EXPECT_TRUE(record.List().IsEmpty());
}

// Editing a stored unlimited guarantee sets the input's Unlimited flag again. The save keeps VBN01
// but gives VBN07 a new value, and stamps BCK03 with the operator name from SetUp.
TEST_P(GuaranteesRecordTest, AChangeKeepsItsIdentifierAndUnlimitedComesBack) {
    Add(QStringLiteral("李强"), QString(), false, true);
    const int id = IdAt(0);
    const int number = record.List().FieldByName("VBN07").AsInteger();
    record.Edit(id);
    EXPECT_TRUE(record.Input().Unlimited);
    record.SetUnlimited(false);
    record.Input().AmountText = QStringLiteral("800");
    record.Save();
    ASSERT_EQ(record.List().RowCount(), 1);
    EXPECT_EQ(IdAt(0), id);
    EXPECT_NE(record.List().FieldByName("VBN07").AsInteger(), number);
    EXPECT_EQ(record.List().FieldByName("BCK03").AsString(), QStringLiteral("张敏"));
    EXPECT_EQ(Summary(), (QStringList{"李强", "800", "0"}));
}

// Each case must throw a refusal that names its field: the guarantor (VBN04) when it is empty, or
// the amount (VBN05) when it is empty, mistyped or negative. A Save that returns counts as a
// failure, and VBN1 must stay empty afterwards.
TEST_P(GuaranteesRecordTest, BadInputIsRefusedAndNothingSaved) {
    const struct {
        const char* guarantor;
        const char* amount;
        const char* field;
    } cases[] = {
        {"", "100", "VBN04"}, {"李强", "", "VBN05"}, {"李强", "1o0", "VBN05"}, {"李强", "-5", "VBN05"}};
    for (const auto& c : cases) {
        record.NewInput();
        record.Input().Guarantor = QString::fromUtf8(c.guarantor);
        record.Input().AmountText = QString::fromLatin1(c.amount);
        try {
            record.Save();
            ADD_FAILURE() << c.amount;
        } catch (const EGuaranteeRefusal& e) {
            EXPECT_EQ(e.Field(), QString::fromLatin1(c.field));
        }
    }
    EXPECT_EQ(dm->MainConnection().Run(QStringLiteral("SELECT COUNT(*) FROM VBN1")).Value(0, 0).toInt(), 0);
}

// Runs these tests once on each database backend.
QN_DB_TEST_SUITE(GuaranteesRecordTest);

} // namespace
