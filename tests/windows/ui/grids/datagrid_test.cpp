// The data grid over a table: columns, current row both ways, keys, sorting, grouping, footers.
#include "package/ui/grids/datagrid.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Wraps an amount written as text in a QVariant holding a Money value; the text must parse,
// because Parse's result is dereferenced directly.
QVariant Yuan(const char* text) {
    return QVariant::fromValue(*qn::Money::Parse(QString::fromUtf8(text)));
}

class DataGridTest : public testing::Test {
protected:
    void SetUp() override {
        // Four records whose VAA01 equals their record number, two per ward; the amounts 100.5 +
        // 20 + 0.0001 - 3 give the 117.5001 the footer test expects, and 0.0001 keeps a fourth
        // decimal in play.
        table.LoadFrom(
            {{"VAA01", ftInteger}, {"VAA05", ftString, 32}, {"InWard", ftString, 16}, {"VBL13", ftCurrency}},
            {{1, QStringLiteral("张三"), QStringLiteral("内科病区"), Yuan("100.5")},
             {2, QStringLiteral("李四"), QStringLiteral("外科病区"), Yuan("20")},
             {3, QStringLiteral("王五"), QStringLiteral("内科病区"), Yuan("0.0001")},
             {4, QStringLiteral("赵六"), QStringLiteral("外科病区"), Yuan("-3")}});
        // The grid holds the table by reference; table is declared before grid, so the fixture
        // destroys the grid first.
        grid = std::make_unique<TQnDataGrid>(table);
        grid->SetColumns({{"VAA01", QStringLiteral("病人ID")},
                          {"VAA05", QStringLiteral("姓名")},
                          {"InWard", QStringLiteral("住院病区")},
                          {"VBL13", QStringLiteral("金额")}});
        grid->resize(480, 260);
    }
    QTableView* view() { return grid->View(); }
    // Reads the text the view's model shows, so it follows the grid's sorted or grouped line
    // order, not the table's.
    QString Cell(int line, int column) { return view()->model()->index(line, column).data().toString(); }
    void Key(Qt::Key key) { QTest::keyClick(view(), key); }

    TMemTable table;
    std::unique_ptr<TQnDataGrid> grid;
};

TEST_F(DataGridTest, ColumnsShowTheirCaptionsAndHidingKeepsTheRest) {
    EXPECT_EQ(grid->ColumnCaption(1), QStringLiteral("姓名"));
    // The amount 100.5 is shown with two decimals.
    EXPECT_EQ(Cell(0, 3), QStringLiteral("100.50"));
    grid->SetColumnVisible(2, false);
    EXPECT_TRUE(view()->isColumnHidden(2));
    // Moving the amount column to the front shifts the others right (VBL13, VAA01, VAA05, InWard),
    // so the hidden ward column is now index 3 and is still hidden.
    grid->MoveColumn(3, 0);
    EXPECT_EQ(grid->Column(0).FieldName, QStringLiteral("VBL13"));
    EXPECT_EQ(grid->ColumnCaption(0), QStringLiteral("金额"));
    EXPECT_TRUE(view()->isColumnHidden(3));
}

TEST_F(DataGridTest, ACodedColumnShowsCaptionsAndIsEditedInADropDown) {
    TValueList wards;
    wards.items = {{QStringLiteral("内科病区"), QStringLiteral("内科")},
                   {QStringLiteral("外科病区"), QStringLiteral("外科")}};
    // The field name is given in lower case yet the list attaches to InWard, so the field lookup
    // ignores case.
    grid->SetColumnValues(QStringLiteral("inward"), wards);
    grid->MoveColumn(2, 0); // the list follows its field
    grid->SetEditing(true);
    // After the move the ward column is at 0, so the value list's delegate sits there and column 1
    // (VAA01) has none.
    QAbstractItemDelegate* delegate = view()->itemDelegateForColumn(0);
    ASSERT_NE(delegate, nullptr);
    const auto shown = [&](int line) {
        QStyleOptionViewItem option;
        option.index = view()->model()->index(line, 0);
        // displayText turns the stored ward into its caption, e.g. 内科病区 into 内科.
        return static_cast<QStyledItemDelegate*>(delegate)->displayText(option.index.data(), QLocale());
    };
    EXPECT_EQ(shown(0), QStringLiteral("内科"));
    EXPECT_EQ(shown(1), QStringLiteral("外科"));
    EXPECT_EQ(view()->itemDelegateForColumn(1), nullptr);

    const QModelIndex cell = view()->model()->index(0, 0);
    // The editor is made outside the view's own editing, so the test owns and deletes it.
    std::unique_ptr<QWidget> editor(delegate->createEditor(view()->viewport(), QStyleOptionViewItem(), cell));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    ASSERT_NE(box, nullptr);
    delegate->setEditorData(box, cell);
    EXPECT_EQ(box->currentText(), QStringLiteral("内科"));
    box->setCurrentIndex(box->findText(QStringLiteral("外科")));
    // Choosing the caption 外科 writes its stored value 外科病区 into record 1; First() moves back to
    // that record before reading it.
    delegate->setModelData(box, view()->model(), cell);
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("InWard")).AsString(), QStringLiteral("外科病区"));
}

TEST_F(DataGridTest, TheCurrentRowFollowsTheTableBothWays) {
    table.SetRecNo(3);
    EXPECT_EQ(view()->currentIndex().row(), 2);
    view()->setCurrentIndex(view()->model()->index(1, 1));
    EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(DataGridTest, KeysMoveTheTableRow) {
    struct Step {
        Qt::Key key;
        int recNo;
    };
    // From record 1: Down to 2, Return also steps down to 3, End to 4, Up to 3, Home to 1,
    // PageDown to the last record 4, and Enter on the last record stays at 4.
    const QList<Step> steps = {{Qt::Key_Down, 2}, {Qt::Key_Return, 3},   {Qt::Key_End, 4},  {Qt::Key_Up, 3},
                               {Qt::Key_Home, 1}, {Qt::Key_PageDown, 4}, {Qt::Key_Enter, 4}};
    grid->show();
    view()->setFocus();
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(table.RecNo(), s.recNo) << "key " << s.key;
    }
}

TEST_F(DataGridTest, ClickingACaptionSortsAndKeepsTheCurrentRow) {
    table.SetRecNo(2); // 李四
    // Sorting by amount ascending orders -3 (赵六), 0.0001, 20, 100.5 (张三); the current line follows
    // 李四 to its new place instead of keeping its line number.
    view()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("赵六"));
    EXPECT_EQ(Cell(3, 1), QStringLiteral("张三"));
    EXPECT_EQ(Cell(view()->currentIndex().row(), 1), QStringLiteral("李四"));
    // A second click on the same caption reverses the order.
    view()->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(grid->SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("张三"));
    // Home moves the table to the first line as shown, so the table position follows the view's
    // order.
    Key(Qt::Key_Home);
    EXPECT_EQ(table.FieldByName("VAA05").AsString(), QStringLiteral("张三"));
}

TEST_F(DataGridTest, GroupingShowsHeaderLinesThatTheCursorPasses) {
    grid->SetGroupByBoxVisible(true);
    // Grouping by the ward column inserts a header line with caption, value and row count before
    // each ward: header 内科病区, 张三, 王五, header 外科病区, 李四, 赵六.
    grid->SetGroupColumn(2);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("住院病区: 内科病区 (2)"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("张三"));
    EXPECT_EQ(Cell(3, 0), QStringLiteral("住院病区: 外科病区 (2)"));
    table.SetRecNo(3); // 王五, the second of 内科病区
    EXPECT_EQ(view()->currentIndex().row(), 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(table.RecNo(), 2); // 李四, past the header line
}

TEST_F(DataGridTest, FootersTotalTheShownRowsAndFollowChanges) {
    grid->SetFooterVisible(true);
    // The 0 in the count's format 0位 is replaced by the count.
    EXPECT_TRUE(grid->AddFooter({"VAA01", TFooterKind::Count, QStringLiteral("0位")}));
    EXPECT_TRUE(grid->AddFooter({"VBL13", TFooterKind::Sum, QString()}));
    // A sum over a text column is refused.
    EXPECT_FALSE(grid->AddFooter({"VAA05", TFooterKind::Sum, QString()}));
    EXPECT_EQ(grid->FooterText(0), QStringLiteral("4位"));
    EXPECT_EQ(grid->FooterText(3), QStringLiteral("117.5001"));
    // With the footer format on, the sum is shown inside 合计(...).
    grid->SetFooterFormat(true);
    EXPECT_EQ(grid->FooterText(3), QStringLiteral("合计(117.5001)"));
    table.SetRecNo(4);
    table.Edit();
    // Changing 赵六's -3 to 7 adds 10, so once posted the total becomes 127.5001.
    table.FieldByName("VBL13").SetAsMoney(qn::Money::FromInteger(7));
    table.Post();
    EXPECT_EQ(grid->FooterText(3), QStringLiteral("合计(127.5001)"));
    // Deleting that record drops the count from 4 to 3.
    table.Delete();
    EXPECT_EQ(grid->FooterText(0), QStringLiteral("3位"));
}

// A window sets its totals before its list is loaded; a list fetched a page at a time gives the
// total of the whole list, and reaching its last row asks for the next page.
TEST(DataGridLoadedLater, TotalsSetBeforeTheListLoadsShowOnceItHas) {
    TMemTable later;
    TQnDataGrid grid(later);
    grid.SetColumns({{"VAA05", QStringLiteral("姓名")}, {"VBL13", QStringLiteral("金额")}});
    grid.SetFooterVisible(true);
    EXPECT_TRUE(grid.AddFooter({"VBL13", TFooterKind::Sum, QString()}));
    EXPECT_TRUE(grid.AddFooter({"VAA05", TFooterKind::Sum, QString()})); // its type is not known yet
    // Counts EndReached signals.
    int ends = 0;
    QObject::connect(&grid, &TQnDataGrid::EndReached, [&ends] { ++ends; });
    later.LoadFrom({{"VAA05", ftString, 32}, {"VBL13", ftCurrency}},
                   {{QStringLiteral("张三"), Yuan("100.5")}, {QStringLiteral("李四"), Yuan("20")}});
    // Once loaded, the footers read the new fields: 100.5 + 20.
    EXPECT_EQ(grid.FooterText(1), QStringLiteral("120.5"));
    EXPECT_EQ(grid.FooterText(0), QString()) << "a sum of names is not shown";
    // An explicit total replaces the computed sum; an invalid QVariant removes it, and the
    // computed 120.5 comes back.
    grid.SetFooterTotal(QStringLiteral("VBL13"), Yuan("9000.25"));
    EXPECT_EQ(grid.FooterText(1), QStringLiteral("9000.25"));
    grid.SetFooterTotal(QStringLiteral("VBL13"), QVariant());
    EXPECT_EQ(grid.FooterText(1), QStringLiteral("120.5"));

    const int before = ends;
    // Moving to the last record emits EndReached once.
    later.Last();
    EXPECT_EQ(ends, before + 1);
}

// A window's record may go before its grid (members are destroyed before child widgets): the
// grid then reads nothing of it and shows no rows.
TEST(DataGridLoadedLater, ATableGoingBeforeItsGridIsNotReadAnyMore) {
    auto table = std::make_unique<TMemTable>();
    table->LoadFrom({{"VAA05", ftString, 32}, {"VBL13", ftCurrency}},
                    {{QStringLiteral("张三"), Yuan("100.5")}, {QStringLiteral("李四"), Yuan("20")}});
    TQnDataGrid grid(*table);
    grid.SetColumns({{"VAA05", QStringLiteral("姓名")}, {"VBL13", QStringLiteral("金额")}});
    grid.SetFooterVisible(true);
    grid.AddFooter({"VBL13", TFooterKind::Sum, QString()});
    // The table is destroyed while the grid still exists.
    table.reset();
    EXPECT_EQ(grid.View()->model()->rowCount(), 0);
    EXPECT_EQ(grid.CurrentLine(), -1);
}

TEST_F(DataGridTest, RowColourRulesColourTheCells) {
    grid->RowColors().AddFieldEquals(QStringLiteral("VAA01"), 2, {QColor(Qt::yellow), QColor(Qt::red)});
    const QModelIndex marked = view()->model()->index(1, 0);
    EXPECT_EQ(marked.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(marked.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(view()->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              QColor(Qt::white));
}

TEST_F(DataGridTest, EditingGoesToTheTableUnlessTheColumnIsReadOnly) {
    // The column is changed as a local value and only takes effect once SetColumn stores it back.
    TQnGridColumn name = grid->Column(1);
    name.ReadOnly = true;
    grid->SetColumn(1, name);
    // setData on the read-only name column is refused, while the amount column accepts text: 8.25
    // is stored as 82500 units, i.e. ten-thousandths.
    EXPECT_FALSE(view()->model()->setData(view()->model()->index(0, 1), QStringLiteral("x")));
    EXPECT_TRUE(view()->model()->setData(view()->model()->index(0, 3), QStringLiteral("8.25")));
    table.First();
    EXPECT_EQ(table.FieldByName("VBL13").AsMoney(), qn::Money::FromUnits(82500));
}

// Saves an image of the grid with a serial indicator, a count shown as plain label text, a count
// with a format and a sum.
TEST_F(DataGridTest, ScreenshotWithFooter) {
    grid->SetFooterVisible(true);
    grid->SetFooterFormat(true);
    grid->SetIndicatorSerial(true);
    grid->AddFooter({"VAA01", TFooterKind::Count, QStringLiteral("共有病人:")});
    grid->AddFooter({"VAA05", TFooterKind::Count, QStringLiteral("0位")});
    grid->AddFooter({"VBL13", TFooterKind::Sum, QString()});
    grid->SetColumnWidth(3, 140);
    grid->show();
    table.SetRecNo(2);
    // Handles pending events so the shown grid is laid out and painted before grab().
    QApplication::processEvents();
    // The image goes to an artifacts directory beside the test binaries, which is created if
    // missing.
    const QString dir = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(grid->grab().save(dir + QStringLiteral("/datagrid.png")));
}

} // namespace
