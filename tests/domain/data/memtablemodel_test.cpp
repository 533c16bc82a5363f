// The grid model over a table: what it shows, how edits reach the table, and that it stays
// consistent through everything the table does (checked by Qt's model tester).
#include "package/data/memtablemodel.h"

#include "package/core/qnerror.h"
#include "tests/domain/data/sampletable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Collects what Qt's model tester finds, so that a test fails on it instead of only printing it.
class ModelChecks {
public:
    // The message handler goes in before the tester is made, because the tester runs its first
    // checks on the model while it is being constructed. Clearing the shared list here gives each
    // fixture a fresh start.
    explicit ModelChecks(QAbstractItemModel* model) {
        found_.clear();
        previous_ = qInstallMessageHandler(&Collect);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The tester is destroyed while the collecting handler is still installed, so anything it
    // reports on the way out is still counted. Only then is the earlier handler put back and the
    // list checked.
    ~ModelChecks() {
        tester_.reset();
        qInstallMessageHandler(previous_);
        EXPECT_TRUE(found_.isEmpty()) << found_.join(u'\n').toStdString();
    }

private:
    // The handler has to be a plain function, which is why the list it fills is static. Only
    // messages whose category begins with qt.modeltest are kept.
    static void Collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (QByteArray(context.category).startsWith("qt.modeltest"))
            found_.append(message);
    }
    static inline QStringList found_;
    QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

class MemTableModelTest : public testing::Test {
protected:
    // The sample is loaded before the tester is attached, so the tester starts from a model that
    // already has four rows and five columns.
    void SetUp() override {
        LoadSample(table);
        checks = std::make_unique<ModelChecks>(&model);
    }
    // The checks are released before the model. Members are destroyed in reverse order, so the
    // model also goes before the table it was built over.
    void TearDown() override { checks.reset(); }

    QString Cell(int row, int column) const { return model.index(row, column).data().toString(); }
    QStringList Column(int column) const {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << Cell(r, column);
        return texts;
    }

    TMemTable table;
    TMemTableModel model{table};
    std::unique_ptr<ModelChecks> checks;
};

TEST_F(MemTableModelTest, ShowsVisibleFieldsWithTheirDisplayText) {
    // With ADATE hidden, four columns remain: VAA01, VAA05, VAE44 and AMOUNT. A display label
    // replaces the header text, and AMOUNT, which has no label, shows its field name.
    table.FieldByName("ADATE").SetVisible(false);
    table.FieldByName("VAA05").SetDisplayLabel(QStringLiteral("姓名"));
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), "AMOUNT");
    // Money is shown with at least two decimals and more when the value needs them: 12.5 becomes
    // "12.50", while 0.0001 is kept whole.
    EXPECT_EQ(Column(3), QStringList({"12.50", "100.00", "0.0001", "-3.00"}));
    EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // Only the money column is right-aligned; a text column gives no alignment value at all.
    EXPECT_FALSE(model.index(0, 1).data(Qt::TextAlignmentRole).isValid());
}

TEST_F(MemTableModelTest, BoundColumnsTakeCaptionsAndMayNameMissingFields) {
    // Bound column names are matched regardless of case ("vaa05" finds VAA05). A name that matches
    // no field still gets a column, headed by the name as given.
    model.SetColumns({{"vaa05", QStringLiteral("姓名")}, {"VAA99", ""}, {"ADATE", ""}});
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "VAA99");
    EXPECT_EQ(model.FieldIndexOf(1), -1);
    EXPECT_FALSE(model.index(0, 1).data().isValid());
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // A date-time is shown without milliseconds, and a null date-time shows as empty text.
    EXPECT_EQ(Cell(0, 2), "2024-01-02 08:00:00");
    EXPECT_EQ(Cell(1, 2), "");
}

TEST_F(MemTableModelTest, FollowsRowsEditsAndTheFilter) {
    QSignalSpy current(&model, &TMemTableModel::CurrentRowChanged);
    // RecNo counts from 1 and model rows from 0, so record 2 is reported as row 1.
    table.SetRecNo(2);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toInt(), 1);
    // Insert puts the new row at the current position, row 1, so it appears in the model before it
    // is posted.
    table.Insert();
    EXPECT_EQ(model.rowCount(), 5);
    table.FieldByName("VAA05").SetAsString("N");
    EXPECT_EQ(Cell(1, 1), "N"); // the pending row shows what is typed
    table.Post();
    table.Last();
    // Last followed by Delete removes 赵六, the last sample row.
    table.Delete();
    EXPECT_EQ(Column(1),
              QStringList({QStringLiteral("张三"), "N", QStringLiteral("李四"), QStringLiteral("王五")}));
    table.SetFilter("VAE44 is null or VAE44 > 2");
    table.SetFiltered(true);
    // The filter keeps N because its VAE44 is null, keeps 李四 (3) and 王五 (5), and drops 张三 (1).
    EXPECT_EQ(Column(1), QStringList({"N", QStringLiteral("李四"), QStringLiteral("王五")}));
    table.DisableControls();
    table.EmptyTable();
    table.AppendRows({{9, "Z", 3}});
    EXPECT_EQ(model.rowCount(), 3); // held until controls are enabled
    table.EnableControls();
    // After EnableControls the model sees only the appended row, whose VAE44 of 3 passes the
    // filter.
    EXPECT_EQ(Column(1), QStringList({"Z"}));
    table.Close();
    EXPECT_EQ(model.rowCount(), 0);
    LoadSample(table); // the filter stays on through a new load
    // The reload rebuilds the fields, so ADATE is visible again. Three rows pass: 李四 (3), 王五 (5)
    // and 赵六 (4).
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
}

TEST_F(MemTableModelTest, AnEditInBrowseIsPostedAtOnce) {
    int posts = 0;
    table.AfterPost = [&](TMemTable&) { ++posts; };
    // A browse edit moves the table to the row, edits the field and posts it, all within setData.
    EXPECT_TRUE(model.setData(model.index(2, 3), "8.5"));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(table.State(), dsBrowse);
    // Model row 2 is record 3.
    EXPECT_EQ(table.RecNo(), 3);
    // 8.5 is stored as 85000 units, which gives four decimal places and fits the 0.0001 sample
    // value.
    EXPECT_EQ(table.FieldByName("AMOUNT").AsMoney(), qn::Money::FromUnits(85000));
    EXPECT_EQ(Cell(2, 3), "8.50");
    EXPECT_EQ(table.UpdateStatus(), usModified);
}

TEST_F(MemTableModelTest, AnEditOfTheRowBeingInsertedStaysPending) {
    table.Append();
    // Row 4 is the appended row. Editing it keeps the table in insert state instead of posting.
    EXPECT_TRUE(model.setData(model.index(4, 1), "New"));
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_EQ(Cell(4, 1), "New");
    // Another row: the new one is posted first.
    EXPECT_TRUE(model.setData(model.index(0, 1), "First"));
    // Editing a different row posts the pending one first, so the table has five records and the
    // new row stays last.
    EXPECT_EQ(table.RecordCount(), 5);
    EXPECT_EQ(Column(1).first(), "First");
    EXPECT_EQ(Column(1).last(), "New");
}

TEST_F(MemTableModelTest, AnUntouchedNewRowBeforeTheTargetDoesNotShiftTheEdit) {
    table.SetRecNo(1);
    // The inserted row is empty. It is dropped when the edit moves away, and index 3 still lands
    // on 王五, the row the view showed at that index.
    table.Insert(); // row 0 is new and empty; the sample rows are 1..4 now
    EXPECT_TRUE(model.setData(model.index(3, 1), "Edited"));
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(Column(1), QStringList({QStringLiteral("张三"), QStringLiteral("李四"), "Edited",
                                      QStringLiteral("赵六")}));
}

TEST_F(MemTableModelTest, ARefusedEditIsReportedAndDropped) {
    QSignalSpy failed(&model, &TMemTableModel::EditFailed);
    // A value the field cannot parse is reported through EditFailed and LastError. The table goes
    // back to browse with the old value.
    EXPECT_FALSE(model.setData(model.index(0, 3), "abc"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), QStringLiteral("'abc' 不是字段 AMOUNT 的有效金额."));
    EXPECT_EQ(model.LastError(), failed[0][0].toString());
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Cell(0, 3), "12.50");

    // An exception from BeforePost is caught by setData. Its message becomes LastError, and the
    // edit is dropped.
    table.BeforePost = [](TMemTable&) { throw EQnError(QStringLiteral("不允许修改")); };
    EXPECT_FALSE(model.setData(model.index(1, 1), "X"));
    EXPECT_EQ(model.LastError(), QStringLiteral("不允许修改"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("李四"));
}

TEST_F(MemTableModelTest, ReadOnlyFieldsAndModelsAreNotEditable) {
    // A read-only field blocks both the editable flag and setData for its column only. SetReadOnly
    // on the model then blocks every column.
    table.FieldByName("VAA01").SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 0), 9));
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    model.SetReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), "x"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("张三"));
}

TEST_F(MemTableModelTest, MovingToARowMovesTheTable) {
    EXPECT_TRUE(model.MoveToRow(3));
    EXPECT_EQ(table.RecNo(), 4);
    // Row 4 is past the last row, so the move is refused and the current row stays 3.
    EXPECT_FALSE(model.MoveToRow(4));
    EXPECT_EQ(model.CurrentRow(), 3);
}

TEST(MemTableModelLifetime, ATableThatGoesAwayLeavesAnEmptyModel) {
    auto table = std::make_unique<TMemTable>();
    LoadSample(*table);
    TMemTableModel model(*table);
    // The checks are declared after the model, so they are destroyed first and the tester never
    // outlives the model.
    ModelChecks checks(&model);
    // Destroying the table while the model still refers to it leaves a model with no rows, no
    // columns and a null table.
    table.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.Table(), nullptr);
}

} // namespace
