// The in-memory table: structure, loading, navigation, editing with its handlers, Locate, the
// change log and the notifications views rely on.
#include "package/core/qnerror.h"
#include "tests/domain/data/sampletable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Covers TMemTable, the in-memory dataset: field definitions found without regard to case, loading
// with conversion, and cursor moves bounded by Bof and Eof. It also covers the browse, edit and
// insert states with their Before and After handlers, Locate, the change log read through Changes,
// CopyFrom, and the Qt signals views receive. Each test starts from the five-column sample given
// by LoadSample, and watches order through handler traces and QSignalSpy. Refusals arrive as
// EQnError; ErrorOf turns them into their message so they compare as strings, and a call that
// returns normally yields a marker text.
QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EQnError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

class MemTableTest : public testing::Test {
protected:
    void SetUp() override { LoadSample(table); }

    // The sample's key column; the tests name rows by it.
    int Key() const { return table.FieldByName("VAA01").AsInteger(); }
    // Records the handlers in the order they run.
    void Trace(QStringList& log) {
        // The handlers write into the caller's log by reference, so that list must live as long as
        // the table keeps moving. Scroll entries carry RecNo, which shows where the cursor stood
        // before and after each move.
        table.BeforeScroll = [&](TMemTable& t) { log << QStringLiteral("before-scroll %1").arg(t.RecNo()); };
        table.AfterScroll = [&](TMemTable& t) { log << QStringLiteral("after-scroll %1").arg(t.RecNo()); };
        table.BeforePost = [&](TMemTable&) { log << "before-post"; };
        table.AfterPost = [&](TMemTable&) { log << "after-post"; };
        table.BeforeDelete = [&](TMemTable&) { log << "before-delete"; };
        table.AfterDelete = [&](TMemTable&) { log << "after-delete"; };
    }

    TMemTable table;
};

TEST_F(MemTableTest, FieldsAreFoundWithoutRegardToCase) {
    // Lookup by name ignores case and returns the same object as access by index. Indexes start at
    // zero, while FieldNo counts from one.
    EXPECT_EQ(&table.FieldByName("vaa05"), &table.Field(1));
    EXPECT_EQ(table.FindField("VAA99"), nullptr);
    EXPECT_EQ(ErrorOf([&] { table.FieldByName("VAA99"); }), QStringLiteral("字段名称 VAA99 不存在."));
    EXPECT_EQ(table.Field(3).FieldNo(), 4);
    // Structure changes are refused while the table is open, so it is closed first.
    EXPECT_EQ(ErrorOf([&] { table.AddField("X", ftString); }),
              QStringLiteral("不能对已打开的数据集执行此操作."));
    table.Close();
    EXPECT_EQ(ErrorOf([&] { table.AddField("vaa01", ftString); }), QStringLiteral("字段名称 vaa01 重复."));
    EXPECT_EQ(ErrorOf([&] {
                  // Duplicates within the new list are also found without regard to case, and the
                  // whole list is refused, leaving the five fields.
                  table.SetFieldDefs({{"A", ftString}, {"a", ftInteger}});
              }),
              QStringLiteral("字段名称 a 重复."));
    EXPECT_EQ(table.FieldCount(), 5); // a refused definition list changes nothing
}

TEST_F(MemTableTest, LoadingConvertsValuesAndOpensOnTheFirstRow) {
    int scrolls = 0;
    table.AfterScroll = [&](TMemTable& t) {
        ++scrolls;
        // AfterScroll already sees both rows, so loading is complete before the cursor is placed;
        // it runs once for the whole load.
        EXPECT_EQ(t.RecordCount(), 2);
    };
    table.LoadFrom({{"VAA01", ftInteger}, {"AMOUNT", ftCurrency}}, {{"7", "12.5"}, {8, 3}});
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(table.RecNo(), 1);
    EXPECT_TRUE(table.Bof());
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(Key(), 7);
    EXPECT_EQ(table.FieldByName("AMOUNT").AsMoney(), qn::Money::FromUnits(125000));
    // Loaded rows count as the original state, not as inserts, so the change log starts empty.
    EXPECT_EQ(table.UpdateStatus(), usUnmodified);
    EXPECT_FALSE(table.HasChanges());
}

TEST_F(MemTableTest, ABadRowFailsTheLoadOrIsLeftOutWhenAsked) {
    // The second row has x for an integer field. The third is short, and its missing value is left
    // null.
    const QList<QVariantList> rows = {{1, "1.5"}, {"x", "2"}, {3}};
    EXPECT_EQ(ErrorOf([&] {
                  table.LoadFrom({{"A", ftInteger}, {"B", ftCurrency}}, rows);
              }),
              QStringLiteral("'x' 不是字段 A 的有效整数."));
    // The trailing true leaves out rows that fail to convert instead of refusing the whole load.
    table.LoadFrom({{"A", ftInteger}, {"B", ftCurrency}}, rows, true);
    EXPECT_EQ(ShownKeys(table), QList<int>({1, 3}));
    EXPECT_EQ(ErrorOf([&] {
                  // Too many values is refused on a later append too, and the two loaded rows
                  // remain.
                  table.AppendRows({{1, 2, 3}});
              }),
              QStringLiteral("数据行有 3 个值, 多于 2 个字段."));
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(MemTableTest, AppendRowsMatchesColumnsByNameWithoutHandlers) {
    table.EmptyTable();
    QStringList log;
    Trace(log);
    // Columns match fields by name without regard to case, and EXTRA, which has no field, is
    // ignored. The result counts the appended rows, and no handler runs.
    EXPECT_EQ(table.AppendRows({"VAE44", "EXTRA", "vaa01"}, {{2, "x", 10}, {3, "y", 11}}), 2);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(ShownKeys(table), QList<int>({10, 11}));
    EXPECT_EQ(Key(), 10); // an empty table comes to stand on its first row
    EXPECT_TRUE(table.FieldByName("VAA05").IsNull());
    EXPECT_EQ(table.FieldByName("VAE44").AsInteger(), 2);
}

TEST_F(MemTableTest, NavigationWalksTheRowsAndStopsAtTheEnds) {
    QList<int> forward;
    for (table.First(); !table.Eof(); table.Next())
        forward << Key();
    EXPECT_EQ(forward, QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(table.RecNo(), 4);

    QList<int> backward;
    for (table.Last(); !table.Bof(); table.Prior())
        backward << Key();
    EXPECT_EQ(backward, QList<int>({4, 3, 2, 1}));

    // MoveBy returns the distance actually moved. From row 1, +2 reaches row 3, +5 stops after one
    // step at row 4 with Eof set, and -10 stops after three steps at row 1 with Bof set.
    EXPECT_EQ(table.MoveBy(2), 2);
    EXPECT_EQ(table.MoveBy(5), 1);
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.MoveBy(-10), -3);
    EXPECT_TRUE(table.Bof());
    table.SetRecNo(3);
    EXPECT_EQ(Key(), 3);
    table.SetRecNo(9); // outside the rows: stays
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(MemTableTest, AnEmptyTableHasNoCurrentRow) {
    table.EmptyTable();
    table.First();
    // With no rows, Bof and Eof are both true and RecNo is 0. Fields read as null, and money reads
    // as a default Money.
    EXPECT_TRUE(table.Bof());
    EXPECT_TRUE(table.Eof());
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.RecNo(), 0);
    EXPECT_TRUE(table.FieldByName("VAA01").IsNull());
    EXPECT_EQ(table.FieldByName("AMOUNT").AsMoney(), qn::Money());
    EXPECT_EQ(ErrorOf([&] { table.Delete(); }), QStringLiteral("不能对空数据集执行此操作."));
    table.Edit(); // on an empty table: a new row
    EXPECT_EQ(table.State(), dsInsert);
    EXPECT_FALSE(table.IsEmpty());
}

TEST_F(MemTableTest, ScrollHandlersRunAroundEveryMove) {
    QStringList log;
    Trace(log);
    table.Next();
    table.Last();
    table.Next(); // at the end: nothing moves, the handlers still run
    // Each move runs before-scroll at the old position and after-scroll at the new one: Next goes
    // from 1 to 2, Last from 2 to 4, and the final Next stays on 4.
    EXPECT_EQ(log, QStringList({"before-scroll 1", "after-scroll 2", "before-scroll 2", "after-scroll 4",
                                "before-scroll 4", "after-scroll 4"}));
}

TEST_F(MemTableTest, FieldsAreWrittenOnlyWhileEditing) {
    TMemField& name = table.FieldByName("VAA05");
    // The field reference stays valid across state changes; writing before Edit throws.
    EXPECT_EQ(ErrorOf([&] { name.SetAsString("x"); }), QStringLiteral("数据集不在编辑或插入状态."));
    table.Edit();
    name.SetAsString(QStringLiteral("张三丰"));
    EXPECT_TRUE(table.Modified());
    EXPECT_EQ(name.AsString(), QStringLiteral("张三丰"));
    // Cancel restores the values the row had before Edit.
    table.Cancel();
    EXPECT_EQ(name.AsString(), QStringLiteral("张三"));

    // ReadOnly blocks writes even while editing, until SetAllWritable lifts it.
    table.FieldByName("VAA01").SetReadOnly(true);
    table.Edit();
    EXPECT_EQ(ErrorOf([&] { table.FieldByName("VAA01").SetAsInteger(9); }),
              QStringLiteral("字段 VAA01 不能修改."));
    table.SetAllWritable();
    table.FieldByName("VAA01").SetAsInteger(9);
    // The text 0.125 is kept exactly as 1250 units, and the grid text keeps its third decimal
    // rather than rounding to two.
    table.FieldByName("AMOUNT").SetAsString("0.125");
    table.Post();
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Key(), 9);
    EXPECT_EQ(table.FieldByName("AMOUNT").AsMoney(), qn::Money::FromUnits(1250));
    EXPECT_EQ(table.FieldByName("AMOUNT").DisplayText(), "0.125");
}

TEST_F(MemTableTest, ARaisingBeforePostKeepsTheEdit) {
    // A throwing BeforePost aborts the Post: the state stays dsEdit, AfterPost does not run, and
    // the edit stays open for a retry.
    table.BeforePost = [](TMemTable& t) {
        if (t.FieldByName("VAA05").IsNull())
            throw EQnError(QStringLiteral("姓名不能为空"));
    };
    int posted = 0;
    table.AfterPost = [&](TMemTable&) { ++posted; };
    table.Edit();
    table.FieldByName("VAA05").Clear();
    EXPECT_EQ(ErrorOf([&] { table.Post(); }), QStringLiteral("姓名不能为空"));
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(posted, 0);
    table.FieldByName("VAA05").SetAsString("A");
    table.Post();
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(table.FieldByName("VAA05").AsString(), "A");
}

TEST_F(MemTableTest, AppendAndInsertPlaceTheNewRow) {
    QStringList log;
    table.SetRecNo(2);
    Trace(log);
    // Insert places the new row at the cursor, pushing the old second row down; after Post the
    // cursor stays at position 2, now the new row.
    table.Insert();
    table.FieldByName("VAA01").SetAsInteger(20);
    table.Post();
    EXPECT_EQ(ShownKeys(table), QList<int>({1, 20, 2, 3, 4}));
    EXPECT_EQ(table.RecNo(), 2);
    table.Append();
    EXPECT_EQ(table.RecordCount(), 5); // the new row counts once it is posted
    table.FieldByName("VAA01").SetAsInteger(30);
    table.First(); // moving on posts a changed new row
    EXPECT_EQ(ShownKeys(table), QList<int>({1, 20, 2, 3, 4, 30}));
    // Insert scrolls in place at 2 and Post runs its handlers. Append scrolls from 2 to the new
    // sixth position. First posts the changed row before it scrolls from 6 to 1.
    EXPECT_EQ(log, QStringList({"before-scroll 2", "after-scroll 2", "before-post", "after-post",
                                "before-scroll 2", "after-scroll 6", "before-post", "after-post",
                                "before-scroll 6", "after-scroll 1"}));
}

TEST_F(MemTableTest, AnUntouchedNewRowGoesAwayWhenLeft) {
    table.SetRecNo(3);
    table.Insert();
    // The untouched inserted row is dropped when the cursor leaves it, and Next lands on the row
    // with key 4.
    table.Next();
    EXPECT_EQ(ShownKeys(table), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(Key(), 4);
    table.Append();
    // Cancel removes the appended row, and the cursor returns to the row it stood on before.
    table.Cancel();
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(Key(), 4);
    table.Append();
    table.Delete(); // deleting a row being inserted cancels it
    EXPECT_EQ(table.RecordCount(), 4);
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(MemTableTest, DeleteMovesToTheNextRowAndSetsEofAfterTheLast) {
    QStringList log;
    table.SetRecNo(2);
    Trace(log);
    // After the delete the cursor stands on the row that took the deleted row's place, so Eof
    // stays false. The handlers run before-delete, before-scroll, after-delete, after-scroll.
    table.Delete();
    EXPECT_EQ(Key(), 3);
    EXPECT_FALSE(table.Eof());
    EXPECT_EQ(log, QStringList({"before-delete", "before-scroll 2", "after-delete", "after-scroll 2"}));
    table.Last();
    // Deleting the last row moves the cursor to the new last row and sets Eof.
    table.Delete();
    EXPECT_EQ(Key(), 3);
    EXPECT_TRUE(table.Eof());
}

TEST_F(MemTableTest, ADeletingLoopEnds) {
    table.First();
    // Delete already advances the cursor, so the loop calls Next only when it keeps a row. Only
    // key 1, whose VAE44 is below 3, survives.
    while (!table.Eof()) {
        if (table.FieldByName("VAE44").AsInteger() >= 3)
            table.Delete();
        else
            table.Next();
    }
    EXPECT_EQ(ShownKeys(table), QList<int>({1}));
}

TEST_F(MemTableTest, ARaisingBeforeDeleteKeepsTheRow) {
    // The thrown error reaches the caller, and the row stays.
    table.BeforeDelete = [](TMemTable&) { throw EQnError(QStringLiteral("已结算, 不能删除")); };
    EXPECT_EQ(ErrorOf([&] { table.Delete(); }), QStringLiteral("已结算, 不能删除"));
    EXPECT_EQ(table.RecordCount(), 4);
}

TEST_F(MemTableTest, AppendRecordSetsFieldsInOrder) {
    // Values fill fields by position, and a null QVariant leaves its field null. The row is posted
    // at once, so the state is browse again.
    table.AppendRecord({5, QStringLiteral("钱七"), QVariant(), "8.8"});
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Key(), 5);
    EXPECT_TRUE(table.FieldByName("VAE44").IsNull());
    EXPECT_EQ(table.FieldByName("AMOUNT").AsString(), "8.8");
    EXPECT_EQ(ErrorOf([&] {
                  // A value that fails to convert throws, and the partly filled row is dropped.
                  table.AppendRecord({1, "x", 1, "y"});
              }),
              QStringLiteral("'y' 不是字段 AMOUNT 的有效金额."));
    EXPECT_EQ(table.RecordCount(), 5); // the refused row is not kept
    EXPECT_EQ(ErrorOf([&] {
                  table.AppendRecord({1, 2, 3, 4, 5, 6});
              }),
              QStringLiteral("数据行有 6 个值, 多于 5 个字段."));
}

struct LocateCase {
    QString fields;
    QVariant values;
    TLocateOptions options;
    int found; // key of the row found, 0 when none
};

TEST_F(MemTableTest, LocateFindsTheFirstMatchingRow) {
    // The fifth row shares VAE44 3 and amount 100 with row 2, so a multi-field case matching both
    // shows that the first row wins.
    table.AppendRecord({5, "Smith", 3, "100.00"});
    // Values compare as in filters: text against money is read as a number, and 12.5 finds 12.50.
    // A null QVariant finds the first row with a null ADATE, and 3.5 matches no integer. Text must
    // match exactly unless loCaseInsensitive is given, and loPartialKey also accepts a prefix.
    const LocateCase cases[] = {
        {"VAA01", 3, {}, 3},
        {"vaa01", "4", {}, 4},
        {"AMOUNT", "100.00", {}, 2},
        {"AMOUNT", 12.5, {}, 1},
        {"VAE44;AMOUNT", QVariantList{3, "100"}, {}, 2},
        {"VAE44;VAA05", QVariantList{3, "Smith"}, {}, 5},
        {"VAA05", "smith", {}, 0},
        {"VAA05", "smith", loCaseInsensitive, 5},
        {"VAA05", "Smi", {}, 0},
        {"VAA05", "smi", loCaseInsensitive | loPartialKey, 5},
        {"ADATE", QVariant(), {}, 2},
        {"ADATE", "2024-03-05 12:00:00", {}, 3},
        {"VAE44", 3.5, {}, 0},
    };
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(c.fields.toStdString() + " " + c.values.toString().toStdString());
        // Each case starts on row 4, so a failed Locate is seen to leave the cursor where it was.
        table.SetRecNo(4);
        EXPECT_EQ(table.Locate(c.fields, c.values, c.options), c.found != 0);
        EXPECT_EQ(Key(), c.found ? c.found : 4);
    }
    // The semicolon-separated field list must have exactly as many entries as there are values.
    EXPECT_EQ(ErrorOf([&] { table.Locate("VAA01;VAE44", 1); }),
              QStringLiteral("定位字段 VAA01;VAE44 与定位值的个数不一致."));
}

TEST_F(MemTableTest, TheChangeLogKeepsWhatAWriterNeeds) {
    table.SetRecNo(2);
    table.Edit();
    table.FieldByName("VAA05").SetAsString("X");
    // During an edit, OldValue gives the value from before any change to the row.
    EXPECT_EQ(table.FieldByName("VAA05").OldValue().toString(), QStringLiteral("李四"));
    table.Post();
    table.Edit();
    table.FieldByName("VAA05").SetAsString("Y"); // a second edit keeps the first original
    table.Post();
    EXPECT_EQ(table.UpdateStatus(), usModified);
    EXPECT_EQ(table.FieldByName("VAA05").OldValue().toString(), QStringLiteral("李四"));
    table.AppendRecord({5});
    // A row added by AppendRecord is an insert and has no original values.
    EXPECT_EQ(table.UpdateStatus(), usInserted);
    EXPECT_FALSE(table.FieldByName("VAA01").OldValue().isValid());
    table.Delete(); // a new row deleted leaves no trace
    table.SetRecNo(1);
    table.Delete();
    table.Append(); // pending, not a change yet

    // Changes lists the modified and the deleted row, each with its current values and its
    // originals indexed by field position. The row that was appended and then deleted leaves no
    // entry, and neither does the pending append.
    const QList<TMemRow> changes = table.Changes();
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].status, usModified);
    EXPECT_EQ(changes[0].values[1].toString(), "Y");
    EXPECT_EQ(changes[0].original[1].toString(), QStringLiteral("李四"));
    EXPECT_EQ(changes[1].status, usDeleted);
    EXPECT_EQ(changes[1].original[0].toInt(), 1);

    // Cancel drops the pending append before the log is merged.
    table.Cancel();
    // Merging makes the current values the new originals and clears every status, so OldValue now
    // reads Y.
    table.MergeChangeLog();
    EXPECT_FALSE(table.HasChanges());
    table.First();
    EXPECT_EQ(table.UpdateStatus(), usUnmodified);
    EXPECT_EQ(table.FieldByName("VAA05").OldValue().toString(), "Y");
}

TEST_F(MemTableTest, CopyFromTakesTheStructureAndTheShownRows) {
    // The display label, visibility, read-only flag and data type all travel with the copy, and
    // only the rows the filter shows are copied.
    table.FieldByName("VAA05").SetDisplayLabel(QStringLiteral("姓名"));
    table.FieldByName("ADATE").SetVisible(false);
    table.FieldByName("VAA01").SetReadOnly(true);
    table.SetFilter("VAE44 >= 4");
    table.SetFiltered(true);

    TMemTable copy;
    copy.CopyFrom(table, false);
    EXPECT_EQ(ShownKeys(copy), QList<int>({3, 4}));
    EXPECT_EQ(copy.FieldByName("VAA05").DisplayLabel(), QStringLiteral("姓名"));
    EXPECT_FALSE(copy.FieldByName("ADATE").Visible());
    EXPECT_TRUE(copy.FieldByName("VAA01").ReadOnly());
    EXPECT_EQ(copy.FieldByName("AMOUNT").DataType(), ftCurrency);

    // With true, only the structure is copied, and the copy comes out open and empty.
    copy.CopyFrom(table, true);
    EXPECT_TRUE(copy.Active());
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(copy.FieldCount(), 5);
}

TEST_F(MemTableTest, AClosedTableRefusesWorkAndReopensEmpty) {
    table.Close();
    EXPECT_FALSE(table.Active());
    // Work on a closed table throws; Open then keeps the fields but not the rows.
    EXPECT_EQ(ErrorOf([&] { table.First(); }), QStringLiteral("不能对已关闭的数据集执行此操作."));
    EXPECT_EQ(ErrorOf([&] { table.Append(); }), QStringLiteral("不能对已关闭的数据集执行此操作."));
    table.Open();
    EXPECT_TRUE(table.IsEmpty());
    EXPECT_EQ(table.FieldCount(), 5);
}

TEST_F(MemTableTest, DisabledControlsHoldNotificationsUntilTheLastEnable) {
    QSignalSpy resets(&table, &TMemTable::ResetDone);
    QSignalSpy inserts(&table, &TMemTable::RowsInserted);
    QSignalSpy current(&table, &TMemTable::CurrentRowChanged);
    // Disable calls nest, so nothing is sent until every disable is matched by an enable. The held
    // changes then arrive as one reset and one current-row change, not as a signal for each
    // insert.
    table.DisableControls();
    table.DisableControls();
    table.AppendRecord({5});
    table.First();
    table.EnableControls();
    EXPECT_EQ(resets.count() + inserts.count() + current.count(), 0);
    table.EnableControls();
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(current.count(), 1);
    // The current row is reported from zero, so the row First moves to arrives as 0.
    EXPECT_EQ(current[0][0].toInt(), 0);

    table.DisableControls(); // only moving: the current row is reported, the rows are not reset
    table.Last();
    table.EnableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(current.count(), 2);
    table.EnableControls(); // one too many does nothing
    EXPECT_FALSE(table.ControlsDisabled());
}

TEST_F(MemTableTest, FieldReadersConvertAndRefuse) {
    TMemField& name = table.FieldByName("VAA05");
    TMemField& amount = table.FieldByName("AMOUNT");
    // The amount reads as 12.5 in floating point and rounds to 13 as an integer. AsString gives
    // its short text, and the grid text shows two decimals.
    EXPECT_EQ(amount.AsFloat(), 12.5);
    EXPECT_EQ(amount.AsInteger(), 13);
    EXPECT_EQ(amount.AsString(), "12.5");
    EXPECT_EQ(amount.DisplayText(), "12.50");
    EXPECT_EQ(table.FieldByName("ADATE").AsString(), "2024-01-02 08:00:00");
    // Reading text that is no number as an integer throws a conversion error naming the field.
    EXPECT_EQ(ErrorOf([&] { name.AsInteger(); }), QStringLiteral("'张三' 不是字段 VAA05 的有效整数."));
    table.SetRecNo(2);
    // A null date-time reads as an invalid QDateTime rather than throwing.
    EXPECT_FALSE(table.FieldByName("ADATE").AsDateTime().isValid());
    EXPECT_TRUE(table.FieldByName("ADATE").IsNull());
}

} // namespace
