// Grid layouts: the XML written, layouts applied (order, hiding, footers, Fixed) and the
// operations over the host's grid-settings service.
#include "package/ui/grids/gridlayout.h"

#include "package/ui/grids/datagrid.h"
#include "tests/support/fakegridconfig.h"
#include "tests/windows/packagefixture.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Sets the host and module name, so the key a grid uses with the settings service reads
// "Qn.Patient|TQnDataGrid|gvPatient": module, grid class, then the grid's object name. There are
// two rows, and the Sum footer case expects 5.0025 for their two VBL13 amounts.
class GridLayoutTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        QnApplication().SetHost(host.App());
        QnApplication().SetModuleName(QStringLiteral("Qn.Patient"));
        table.LoadFrom({{"VAA01", ftInteger}, {"VAA05", ftString, 32}, {"VBL13", ftCurrency}},
                       {{1, QStringLiteral("张三"), QVariant::fromValue(qn::Money::FromInteger(5))},
                        {2, QStringLiteral("欧阳明月"), QVariant::fromValue(qn::Money::FromUnits(25))}});
        grid = std::make_unique<TQnDataGrid>(table);
        grid->setObjectName(QStringLiteral("gvPatient"));
        grid->SetColumns({{"VAA01", QStringLiteral("病人ID")},
                          {"VAA05", QStringLiteral("姓名")},
                          {"VBL13", QStringLiteral("金额")}});
    }
    QStringList Fields() const {
        QStringList names;
        for (const TQnGridColumn& c : grid->Columns())
            names.append(c.FieldName);
        return names;
    }
    // With an empty root this gives "<Root ><CustomFilter/>…</Root>", and ApplyGridLayout takes
    // that as a root with no attributes.
    static QString Layout(const QString& root, const QString& items) {
        return QStringLiteral("<Root %1><CustomFilter/>%2</Root>").arg(root, items);
    }

    TMemTable table;
    std::unique_ptr<TQnDataGrid> grid;
};

TEST_F(GridLayoutTest, BuildWritesTheRootAndOneElementPerColumnInOrder) {
    grid->SetFooterVisible(true);
    grid->AddFooter({"VBL13", TFooterKind::Sum, QString()});
    grid->SetColumnWidth(1, 120);
    // The filter text is escaped, so ">" is written as "&gt;". The width set on column 1 shows up
    // on VAA05's element, and the Sum footer gives VBL13 F_Sum="1". Attributes come out in a fixed
    // order, so whole strings can be compared.
    const QString xml = BuildGridLayout(*grid, true, QStringLiteral("VAA01>0"));
    EXPECT_TRUE(xml.startsWith(QStringLiteral(
        "<Root Indicator=\"1\" Indicator_Serial=\"0\" Footer=\"1\" GroupBox=\"0\" Fixed=\"1\" ReadOnly=\"1\">"
        "<CustomFilter>VAA01&gt;0</CustomFilter>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Ie ByBox=\"-1\" Name=\"VAA05\" Caption=\"姓名\" Visible=\"1\" "
                                            "Editing=\"1\" Sizing=\"1\" Width=\"120\" "
                                            "Filter=\"1\" Sort=\"1\" Move=\"1\" CellMerg=\"0\" F_Sum=\"0\" "
                                            "F_Average=\"0\" F_Max=\"0\" F_Min=\"0\" "
                                            "F_Count=\"0\"/>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("Name=\"VBL13\" Caption=\"金额\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("F_Sum=\"1\"")));
}

// A round trip: after moving VBL13 to the front and hiding VAA05, the layout is applied to a grid
// with blank captions. Building from that grid must give the same text back, so order, visibility,
// captions and widths must all be restored.
TEST_F(GridLayoutTest, WhatIsBuiltAppliesBackUnchanged) {
    grid->MoveColumn(2, 0);
    grid->SetColumnVisible(1, false);
    const QString xml = BuildGridLayout(*grid, true);
    TQnDataGrid other(table);
    other.SetColumns({{"VAA01", QString()}, {"VAA05", QString()}, {"VBL13", QString()}});
    ApplyGridLayout(other, xml);
    EXPECT_EQ(BuildGridLayout(other, true), xml);
}

// Each case calls SetUp to get a fresh table and grid and TearDown afterwards, so no case sees the
// columns the one before it moved.
TEST_F(GridLayoutTest, ApplyReordersHidesAndSetsFooters) {
    struct Case {
        const char* name;
        QString root;
        QString items;
        QStringList fields;
        QList<bool> visible;
        bool footer;
        QString footerText; // under VBL13, or the count under VAA05
    };
    // In UnknownNameSkipped an element's place in the list is its target index, and the unknown
    // name still uses up a place. XYZ takes slot 0 and moves nothing, VBL13 goes to index 1
    // (VAA01, VBL13, VAA05), and VAA01 goes to index 2 (VBL13, VAA05, VAA01). A column that is not
    // listed keeps its visibility. F_Sum on the text column VAA05 is dropped, and F_Count with
    // FooterFormat wraps the row count 2 in the format text.
    const QList<Case> cases = {
        {"Reorder",
         "Footer=\"1\"",
         "<Ie Name=\"VBL13\"/><Ie Name=\"VAA01\"/><Ie Name=\"VAA05\"/>",
         {"VBL13", "VAA01", "VAA05"},
         {true, true, true},
         true,
         ""},
        {"UnknownNameSkipped",
         "",
         "<Ie Name=\"XYZ\"/><Ie Name=\"VBL13\"/><Ie Name=\"VAA01\"/>",
         {"VBL13", "VAA05", "VAA01"},
         {true, true, true},
         false,
         ""},
        {"HiddenAndAbsentVisible",
         "",
         "<Ie Name=\"VAA01\" Visible=\"0\"/><Ie Name=\"VAA05\"/>",
         {"VAA01", "VAA05", "VBL13"},
         {false, true, true},
         false,
         ""},
        {"SumOnTextDropped",
         "Footer=\"1\"",
         "<Ie Name=\"VAA05\" F_Sum=\"1\"/><Ie Name=\"VBL13\" F_Sum=\"1\"/>",
         {"VAA05", "VBL13", "VAA01"},
         {true, true, true},
         true,
         "5.0025"},
        {"CountWithFooterFormat",
         "Footer=\"1\" FooterFormat=\"1\"",
         "<Ie Name=\"VAA05\" F_Count=\"1\"/>",
         {"VAA05", "VAA01", "VBL13"},
         {true, true, true},
         true,
         "共(2)条"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ApplyGridLayout(*grid, Layout(c.root, c.items));
        EXPECT_EQ(Fields(), c.fields);
        for (int i = 0; i < c.visible.size(); ++i)
            EXPECT_EQ(grid->Column(i).Visible, c.visible[i]) << i;
        EXPECT_EQ(grid->FooterVisible(), c.footer);
        if (!c.footerText.isEmpty()) {
            // The count case is told apart by its first character, so it reads under VAA05; every
            // other case reads under VBL13.
            const int column =
                c.footerText.startsWith(u'共') ? grid->ColumnOf("VAA05") : grid->ColumnOf("VBL13");
            EXPECT_EQ(grid->FooterText(column), c.footerText);
            EXPECT_FALSE(grid->HasFooter(grid->ColumnOf("VAA05"), TFooterKind::Sum));
        }
        TearDown();
    }
}

// With Fixed absent, placing follows the same positions. VAA05 goes to 0, VAA01 to 1 and XYZ takes
// 2, so VBL13's element falls at 3, past the last of the three columns. The test expects its Width
// of 77 to be ignored then. With Fixed="0" the width is applied, and both runs give the same
// order.
TEST_F(GridLayoutTest, FixedStopsAtTheLastColumnAndAbsentFixedCountsAsOn) {
    const QString items = QStringLiteral("<Ie Name=\"VAA05\"/><Ie Name=\"VAA01\"/><Ie Name=\"XYZ\"/>"
                                         "<Ie Name=\"VBL13\" Width=\"77\"/>");
    ApplyGridLayout(*grid, Layout(QString(), items));
    EXPECT_NE(grid->Column(grid->ColumnOf("VBL13")).Width, 77);
    ApplyGridLayout(*grid, Layout(QStringLiteral("Fixed=\"0\""), items));
    EXPECT_EQ(grid->Column(grid->ColumnOf("VBL13")).Width, 77);
    EXPECT_EQ(Fields(), (QStringList{"VAA05", "VAA01", "VBL13"}));
}

// Sorting is switched off and the footer is shown before applying. The layout sets
// Indicator_Serial and GroupBox but not Footer, so the footer goes off. ByBox="0" makes column 0
// the group column. The absent Sorting attribute leaves the flag off. An empty Caption is expected
// to show the field name.
TEST_F(GridLayoutTest, RootFlagsSwitchIndicatorGroupBoxAndFooterAndKeepAbsentColumnFlags) {
    TQnGridColumn id = grid->Column(0);
    id.Sorting = false;
    grid->SetColumn(0, id);
    grid->SetFooterVisible(true);
    ApplyGridLayout(*grid, Layout(QStringLiteral("Indicator_Serial=\"1\" GroupBox=\"1\""),
                                  QStringLiteral("<Ie Name=\"VAA01\" ByBox=\"0\" Caption=\"\"/>")));
    EXPECT_TRUE(grid->Indicator());
    EXPECT_TRUE(grid->IndicatorSerial());
    EXPECT_TRUE(grid->GroupByBoxVisible());
    EXPECT_FALSE(grid->FooterVisible());
    EXPECT_EQ(grid->GroupColumn(), 0);
    EXPECT_FALSE(grid->Column(0).Sorting);
    EXPECT_EQ(grid->ColumnCaption(0), QStringLiteral("VAA01"));
}

// Column 1's Sorting is turned off first. With rows, its expected width is the wider of its
// longest cell in the cell font and its caption in the header font, plus 10. With the table
// emptied, column 0, whose Sorting is left as it was, is expected to be its caption's width plus
// 30.
TEST_F(GridLayoutTest, AutoFitSizesByCaptionAndRows) {
    TQnGridColumn name = grid->Column(1);
    name.Sorting = false;
    grid->SetColumn(1, name);
    AutoFitColumns(*grid);
    const QFontMetrics cells(grid->View()->font());
    const QFontMetrics header(grid->View()->horizontalHeader()->font());
    EXPECT_EQ(grid->Column(1).Width, qMax(cells.horizontalAdvance(QStringLiteral("欧阳明月")),
                                          header.horizontalAdvance(QStringLiteral("姓名"))) +
                                         10);
    table.EmptyTable();
    AutoFitColumns(*grid);
    EXPECT_EQ(grid->Column(0).Width, header.horizontalAdvance(QStringLiteral("病人ID")) + 30);
}

TEST_F(GridLayoutTest, LoadWithoutAServiceOrALayoutAnswersFalseAndChangesNothing) {
    const QString before = BuildGridLayout(*grid, true);
    // No service is registered yet. After one is registered without a stored layout, the grid is
    // still opened under its key, Load still answers false, the layout is unchanged and no message
    // is shown.
    EXPECT_FALSE(LoadGridLayout(*grid));
    auto config = fakehost::RegisterGridConfig(state);
    EXPECT_FALSE(LoadGridLayout(*grid));
    EXPECT_EQ(config->Opened, QStringList{"Qn.Patient|TQnDataGrid|gvPatient"});
    EXPECT_EQ(BuildGridLayout(*grid, true), before);
    EXPECT_TRUE(state.Messages.isEmpty());
}

TEST_F(GridLayoutTest, EditAppliesWhatTheUserConfirmedAndLoadReadsItBack) {
    auto config = fakehost::RegisterGridConfig(state);
    // The fake confirms with a layout that lists only VBL13. The text it received carries
    // Fixed="1", and confirming moves VBL13 to the front.
    config->EditAnswers.enqueue({true, Layout(QString(), QStringLiteral("<Ie Name=\"VBL13\"/>"))});
    EditGridLayout(*grid);
    ASSERT_EQ(config->EditedLayouts.size(), 1);
    EXPECT_TRUE(config->EditedLayouts[0].contains(QStringLiteral("Fixed=\"1\"")));
    EXPECT_EQ(Fields().first(), QStringLiteral("VBL13"));

    // A fresh grid and fake, so the order read back comes from the stored layout alone.
    SetUp();
    config = fakehost::RegisterGridConfig(state);
    config->Layouts[QStringLiteral("Qn.Patient|TQnDataGrid|gvPatient")] =
        Layout(QString(), QStringLiteral("<Ie Name=\"VAA05\"/>"));
    EXPECT_TRUE(LoadGridLayout(*grid));
    EXPECT_EQ(Fields().first(), QStringLiteral("VAA05"));
}

TEST_F(GridLayoutTest, FailuresAreShownOrRaisedWithTheirTexts) {
    auto config = fakehost::RegisterGridConfig(state);
    // Malformed XML makes Load answer false and show one message, not throw.
    config->Layouts[QStringLiteral("Qn.Patient|TQnDataGrid|gvPatient")] = QStringLiteral("<Root");
    EXPECT_FALSE(LoadGridLayout(*grid));
    ASSERT_EQ(state.Messages.size(), 1);
    EXPECT_EQ(state.Messages[0].Text, QStringLiteral("加载表格设置失败."));

    // The two failures carry different texts: a failing Edit throws with its prefix followed by
    // the fake's error text, while a failing Delete throws with the prefix alone. Once the
    // failures are cleared, Delete reports success and records one deletion.
    config->FailingCalls.insert(QStringLiteral("Edit"));
    try {
        EditGridLayout(*grid);
        FAIL() << "no error";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("设置表格设置失败.Edit 失败"));
    }
    config->FailingCalls.insert(QStringLiteral("Delete"));
    try {
        DeleteGridLayout(*grid);
        FAIL() << "no error";
    } catch (const EQnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("删除表格设置失败."));
    }
    config->FailingCalls.clear();
    DeleteGridLayout(*grid);
    EXPECT_EQ(state.Messages.last().Text, QStringLiteral("删除表格设置成功."));
    EXPECT_EQ(config->Deleted.size(), 1);
}

TEST_F(GridLayoutTest, EditOnAClosedTableSaysSoAndStops) {
    auto config = fakehost::RegisterGridConfig(state);
    // With the table closed, Edit sends no layout to the service and only shows a message.
    table.Close();
    EditGridLayout(*grid);
    EXPECT_TRUE(config->EditedLayouts.isEmpty());
    EXPECT_EQ(state.Messages.last().Text, QStringLiteral("没有打开数据集, 加载表格设置失败."));
}

} // namespace
