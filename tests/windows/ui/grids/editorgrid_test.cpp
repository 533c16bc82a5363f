// The editor-row grid over one working row: keys, cursor modes, writing values back, editors.
#include "package/ui/grids/editorgrid.h"

#include "package/core/qnerror.h"
#include "package/data/memtable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A two-record table and an editor grid of three categories whose rows bind to its fields.
class EditorGridTest : public testing::Test {
protected:
    void SetUp() override {
        // Record 1 has a birth date, BDP02 set and VAA55 = 0; record 2 has no date or BDP02 and
        // VAA55 = 1, which the follow, check box and empty-required tests rely on.
        table.LoadFrom({{"VAA03", ftString, 20},
                        {"VAA05", ftString, 32},
                        {"VAA10", ftInteger},
                        {"ABW01", ftString, 4},
                        {"VBM04", ftCurrency},
                        {"VAA12", ftDate},
                        {"BDP02", ftString, 32},
                        {"VAA36", ftString, 64},
                        {"VAA55", ftInteger},
                        {"VAA64", ftMemo}},
                       {{QStringLiteral("M001"), QStringLiteral("张三"), 30, QStringLiteral("1"), QVariant(),
                         QDate(1994, 5, 6), QStringLiteral("普通"), QVariant(), 0, QVariant()},
                        {QStringLiteral("M002"), QStringLiteral("李四"), 40, QStringLiteral("2"), QVariant(),
                         QVariant(), QVariant(), QVariant(), 1, QVariant()}});
        // AddCategory returns an item index that rows are added under; categories and rows share
        // one index space, as IsShown(home) and RowOf show.
        personal = grid.AddCategory(QStringLiteral("个人信息"));
        // VAA03 is read-only and not required, so Enter never stops on it and its caption gets no
        // style.
        Add(personal, "VAA03", "门诊号", TEditorKind::Text, false, true);
        Add(personal, "VAA05", "姓名", TEditorKind::Text, true);
        Add(personal, "VAA10", "年龄", TEditorKind::Integer, true);
        // The list stores 1 and 2 and shows 男 and 女.
        TEditorRowDef sex = Def("ABW01", "性别", TEditorKind::ValueList);
        sex.Values.items = {{QStringLiteral("1"), QStringLiteral("男")},
                            {QStringLiteral("2"), QStringLiteral("女")}};
        grid.AddRow(personal, sex);
        TEditorRowDef birth = Def("VAA12", "出生日期", TEditorKind::Date);
        // Compares as strings, so 2200-01-01 sorts above 2100 and is rejected; the thrown message
        // is what EditRejected carries.
        birth.Validate = [](const QVariant& value) {
            if (value.toString() > QStringLiteral("2100"))
                throw EQnError(QStringLiteral("日期[") + value.toString() + QStringLiteral("]格式有误！"));
        };
        grid.AddRow(personal, birth);
        // BDP02 is required; with ButtonTextEditable false its line is read-only, and only the
        // button's handler, which writes the table directly, changes the value.
        TEditorRowDef kind = Def("BDP02", "病人类别", TEditorKind::Button, true);
        kind.ButtonTextEditable = false;
        kind.OnButton = [this] {
            table.Edit();
            table.FieldByName("BDP02").SetAsString(QStringLiteral("医保"));
        };
        grid.AddRow(personal, kind);
        home = grid.AddCategory(QStringLiteral("家庭信息 "));
        TEditorRowDef mail = Def("VAA36", "电子邮箱", TEditorKind::Text);
        mail.Mask = QStringLiteral("\\w+@\\w+\\.\\w+");
        grid.AddRow(home, mail);
        Add(home, "VAA55", "临时担保", TEditorKind::Check);
        Add(home, "VAA64", "备注", TEditorKind::Memo);
        vip = grid.AddCategory(QStringLiteral("VIP卡信息"));
        Add(vip, "VBM04", "预存金额", TEditorKind::Money);
        // The data set is bound after all rows exist, and the editors then show record 1.
        grid.SetDataSet(&table);
        grid.resize(360, 420);
    }

    // Builds a row definition from a Latin-1 field name and a UTF-8 caption.
    static TEditorRowDef Def(const char* field, const char* caption, TEditorKind kind, bool required = false,
                             bool readOnly = false) {
        TEditorRowDef def;
        def.FieldName = QString::fromLatin1(field);
        def.Caption = QString::fromUtf8(caption);
        def.Kind = kind;
        def.Required = required;
        def.ReadOnly = readOnly;
        return def;
    }
    void Add(int category, const char* field, const char* caption, TEditorKind kind, bool required = false,
             bool readOnly = false) {
        grid.AddRow(category, Def(field, caption, kind, required, readOnly));
    }
    // Line finds the line edit inside a composite editor such as the button row; PlainLine is for
    // editors that are themselves line edits and gives null otherwise.
    QLineEdit* Line(const char* field) {
        return grid.Editor(QString::fromLatin1(field))->findChild<QLineEdit*>();
    }
    QLineEdit* PlainLine(const char* field) {
        return qobject_cast<QLineEdit*>(grid.Editor(QString::fromLatin1(field)));
    }
    // Focuses the row first so its editor is current, then replaces its text key by key; only for
    // fields whose editor is a plain line edit.
    void Type(const char* field, const QString& text) {
        grid.FocusRow(QString::fromLatin1(field));
        QLineEdit* line = PlainLine(field);
        line->clear();
        QTest::keyClicks(line, text);
    }
    void Enter() {
        QTest::keyClick(grid.focusWidget() ? grid.focusWidget() : PlainLine("VAA05"), Qt::Key_Return);
    }
    // Sends Return to the editor's line edit when it is one or holds one, otherwise to the editor
    // itself, e.g. a combo box or check box.
    void EnterOn(const char* field) {
        QWidget* editor = grid.Editor(QString::fromLatin1(field));
        QLineEdit* line = qobject_cast<QLineEdit*>(editor) ? qobject_cast<QLineEdit*>(editor)
                                                           : editor->findChild<QLineEdit*>();
        QTest::keyClick(line ? static_cast<QWidget*>(line) : editor, Qt::Key_Return);
    }

    TMemTable table;
    TQnEditorGrid grid;
    // Item indexes of the three categories, set in SetUp.
    int personal = -1, home = -1, vip = -1;
};

TEST_F(EditorGridTest, EditorsShowTheCurrentRowAndFollowIt) {
    EXPECT_EQ(PlainLine("VAA05")->text(), QStringLiteral("张三"));
    // The combo box shows the caption 男 for the stored 1, and the date shows as yyyy-MM-dd.
    EXPECT_EQ(qobject_cast<QComboBox*>(grid.Editor("ABW01"))->currentText(), QStringLiteral("男"));
    EXPECT_EQ(PlainLine("VAA12")->text(), QStringLiteral("1994-05-06"));
    // Moving the table refreshes every editor: 女 for 2, the check box on for 1, an empty date for
    // a null.
    table.Next();
    EXPECT_EQ(PlainLine("VAA05")->text(), QStringLiteral("李四"));
    EXPECT_EQ(qobject_cast<QComboBox*>(grid.Editor("ABW01"))->currentText(), QStringLiteral("女"));
    EXPECT_TRUE(qobject_cast<QCheckBox*>(grid.Editor("VAA55"))->isChecked());
    EXPECT_TRUE(PlainLine("VAA12")->text().isEmpty());
}

TEST_F(EditorGridTest, EnterWalksTheRowsPassingReadOnlyOnesAndReportsTheLast) {
    QSignalSpy last(&grid, &TQnEditorGrid::LastRowPassed);
    grid.FocusRow("VAA05");
    // From VAA05 each Enter stops on the next editable row in order, crossing the category
    // headers; read-only VAA03 lies before the start and is never reached.
    const QStringList expected = {"VAA10", "ABW01", "VAA12", "BDP02", "VAA36", "VAA55", "VAA64", "VBM04"};
    for (const QString& field : expected) {
        EnterOn(grid.CurrentField().toLatin1().constData());
        EXPECT_EQ(grid.CurrentField(), field);
    }
    EXPECT_EQ(last.count(), 0);
    // Enter on the last row reports LastRowPassed once and keeps the cursor there.
    EnterOn("VBM04");
    EXPECT_EQ(last.count(), 1);
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("VBM04"));
}

TEST_F(EditorGridTest, CursorThroughRequiredRowsOnlySkipsTheOthersWithEnterAndTab) {
    // Only VAA05, VAA10 and BDP02 are required, so Enter goes from VAA05 to VAA10, Tab jumps past
    // ABW01 and VAA12 to BDP02, and Backtab returns to VAA10.
    grid.SetCursorMode(TEditorCursorMode::RequiredRows);
    grid.FocusRow("VAA05");
    EnterOn("VAA05");
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("VAA10"));
    QTest::keyClick(PlainLine("VAA10"), Qt::Key_Tab);
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("BDP02"));
    // BDP02's editor is the button composite, so the key goes to its inner line edit.
    QTest::keyClick(Line("BDP02"), Qt::Key_Backtab);
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("VAA10"));
}

TEST_F(EditorGridTest, ShowingRequiredRowsOnlyHidesTheOthersAndEmptyCategories) {
    // The home and VIP categories hold no required row, so with required rows only they are hidden
    // along with VAA03.
    grid.SetShowMode(TEditorShowMode::RequiredRows);
    EXPECT_TRUE(grid.IsShown(grid.RowOf("VAA05")));
    EXPECT_FALSE(grid.IsShown(grid.RowOf("VAA03")));
    EXPECT_FALSE(grid.IsShown(home));
    EXPECT_FALSE(grid.IsShown(vip));
    grid.SetShowMode(TEditorShowMode::AllRows);
    EXPECT_TRUE(grid.IsShown(grid.RowOf("VBM04")));
}

TEST_F(EditorGridTest, ACollapsedOrHiddenCategoryHidesItsRows) {
    // A collapsed category keeps its header but hides its rows.
    grid.SetCategoryExpanded(home, false);
    EXPECT_TRUE(grid.IsShown(home));
    EXPECT_FALSE(grid.IsShown(grid.RowOf("VAA36")));
    grid.SetItemVisible(vip, false);
    EXPECT_FALSE(grid.IsShown(grid.RowOf("VBM04")));
    // Every row after BDP02 is in the collapsed home category or the hidden VIP one.
    grid.FocusRow("BDP02");
    EnterOn("BDP02");
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("BDP02")); // nothing further to stop on
}

TEST_F(EditorGridTest, LeavingARowWritesTheValueInEditState) {
    QSignalSpy changed(&grid, &TQnEditorGrid::ValueChanged);
    QSignalSpy left(&grid, &TQnEditorGrid::RowLeft);
    Type("VAA10", QStringLiteral("31"));
    EXPECT_EQ(table.FieldByName("VAA10").AsInteger(), 30); // not yet: the row is still current
    // Leaving the row by Enter writes 31, puts the table in edit state and emits ValueChanged once
    // and RowLeft with the field name; Post then returns the table to browse.
    EnterOn("VAA10");
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_EQ(table.FieldByName("VAA10").AsInteger(), 31);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("VAA10"));
    EXPECT_EQ(left.last()[0].toString(), QStringLiteral("VAA10"));
    grid.Post();
    EXPECT_EQ(table.State(), dsBrowse);
}

TEST_F(EditorGridTest, MoneyIsWrittenExactly) {
    // 1234.5678 is stored as 12345678 ten-thousandths, with no floating-point rounding.
    Type("VBM04", QStringLiteral("1234.5678"));
    ASSERT_TRUE(grid.PostEditor());
    EXPECT_EQ(table.FieldByName("VBM04").AsMoney(), qn::Money::FromUnits(12345678));
}

TEST_F(EditorGridTest, ValuesAreCheckedBeforeTheyReachTheField) {
    struct Case {
        const char* field;
        QString typed;
        QString message;
    };
    // One case each for the row validator, the mask message built from the caption, and a number
    // past the integer range that the field itself refuses, whose message is not checked.
    const QList<Case> cases = {
        {"VAA12", QStringLiteral("2200-01-01"), QStringLiteral("日期[2200-01-01]格式有误！")},
        {"VAA36", QStringLiteral("abc"), QStringLiteral("[电子邮箱]的格式不正确.")},
        {"VAA10", QStringLiteral("99999999999"), QString()}, // no integer: the field refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh spy per case, so each count starts at 0.
        QSignalSpy rejected(&grid, &TQnEditorGrid::EditRejected);
        const QVariant before = table.FieldByName(c.field).Value();
        Type(c.field, c.typed);
        // A rejected value leaves the field as it was and resets the editor to the field's display
        // text.
        EXPECT_FALSE(grid.PostEditor());
        ASSERT_EQ(rejected.count(), 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(rejected[0][1].toString(), c.message);
        }
        EXPECT_EQ(table.FieldByName(c.field).Value(), before);
        EXPECT_EQ(PlainLine(c.field)->text(), table.FieldByName(c.field).DisplayText());
    }
    // A value that matches the mask posts.
    Type("VAA36", QStringLiteral("a@b.cn"));
    EXPECT_TRUE(grid.PostEditor());
    EXPECT_EQ(table.FieldByName("VAA36").AsString(), QStringLiteral("a@b.cn"));
}

TEST_F(EditorGridTest, ListsAndCheckBoxesWriteOnEveryChoice) {
    auto* sex = qobject_cast<QComboBox*>(grid.Editor("ABW01"));
    sex->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the test emits it as a user's choice would;
    // index 1 writes the stored 2.
    emit sex->activated(1);
    EXPECT_EQ(table.FieldByName("ABW01").AsString(), QStringLiteral("2"));
    auto* check = qobject_cast<QCheckBox*>(grid.Editor("VAA55"));
    // Record 1 has VAA55 = 0; one click writes 1.
    check->click();
    EXPECT_EQ(table.FieldByName("VAA55").AsInteger(), 1);
}

TEST_F(EditorGridTest, TheButtonCallsItsHandlerAndTheRowShowsWhatItPicked) {
    QSignalSpy clicked(&grid, &TQnEditorGrid::ButtonClicked);
    EXPECT_TRUE(Line("BDP02")->isReadOnly());
    // The click emits ButtonClicked, makes BDP02 current and runs OnButton, which sets 医保 in the
    // table; the line then shows it.
    QTest::mouseClick(grid.Editor("BDP02")->findChild<QToolButton*>(), Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(grid.CurrentField(), QStringLiteral("BDP02"));
    EXPECT_EQ(Line("BDP02")->text(), QStringLiteral("医保"));
}

TEST_F(EditorGridTest, FindsTheFirstEmptyRequiredRowAndStylesRequiredCaptionsRed) {
    // Record 1 fills every required row, so -1 means none is empty; record 2 leaves BDP02 empty.
    EXPECT_EQ(grid.FirstEmptyRequiredRow(), -1);
    table.Next();
    EXPECT_EQ(grid.FirstEmptyRequiredRow(), grid.RowOf("BDP02"));
    // Required captions get a red style sheet; VAA03 is not required and has none.
    EXPECT_TRUE(grid.CaptionLabel("VAA05")->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(grid.CaptionLabel("VAA03")->styleSheet().isEmpty());
    // A row the window hides is not asked for; one in a collapsed category is.
    grid.SetRowVisible(QStringLiteral("BDP02"), false);
    // Only asserts that BDP02 is no longer the row returned.
    EXPECT_NE(grid.FirstEmptyRequiredRow(), grid.RowOf("BDP02"));
}

TEST_F(EditorGridTest, ScreenshotWithCategoriesAndRequiredRows) {
    grid.show();
    grid.FocusRow("VAA05");
    QApplication::processEvents();
    const QString dir = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
    QDir().mkpath(dir);
    EXPECT_TRUE(grid.grab().save(dir + QStringLiteral("/editorgrid.png")));
}

} // namespace
