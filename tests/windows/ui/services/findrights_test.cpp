// The grid search behind the find dialog, and privileges hiding what is not granted.

#include "package/ui/findhelper.h"
#include "package/ui/localizer.h"
#include "package/ui/msgboxanswers.h"
#include "package/ui/privileges.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/packagefixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// A grid of texts with a focus, as the search sees it.
class TextGrid final : public TGridSearchView {
public:
    // A TGridSearchView over fixed rows of text, keeping the focus as a row and column that start
    // at 0, 0.
    explicit TextGrid(QList<QStringList> rows) : rows_(std::move(rows)) {}
    int RowCount() const override { return int(rows_.size()); }
    // Both columns are always visible, so every row must hold at least two texts, because
    // DisplayText indexes them directly.
    QList<int> VisibleColumns() const override { return {0, 1}; }
    QString DisplayText(int row, int column) const override { return rows_[row][column]; }
    int FocusedRow() const override { return row_; }
    int FocusedColumn() const override { return column_; }
    // The search moves the focus through this, and the tests read it back with FocusedRow and
    // FocusedColumn.
    void Focus(int row, int column) override {
        row_ = row;
        column_ = column;
    }

private:
    QList<QStringList> rows_;
    int row_ = 0;
    int column_ = 0;
};

// Find takes the grid, the text, exact case, downward and focused column only, and returns an
// empty string on a match or else the message to show. The first search also tests the focused row
// and the second moves on to row 2. The third finds nothing more and leaves Searched false, so the
// fourth starts at the focused row again.
TEST(GridSearchTest, DownTwiceThenPastTheLastMatch) {
    TextGrid grid({{"1", QStringLiteral("张三")},
                   {"2", QStringLiteral("李四")},
                   {"3", QStringLiteral("张三")},
                   {"4", QStringLiteral("王五")}});
    TGridSearch search;
    EXPECT_EQ(search.Find(grid, QStringLiteral("张三"), false, true, false), QString());
    EXPECT_EQ(grid.FocusedRow(), 0);
    EXPECT_EQ(grid.FocusedColumn(), 1); // the matching column takes the focus
    EXPECT_EQ(search.Find(grid, QStringLiteral("张三"), false, true, false), QString());
    EXPECT_EQ(grid.FocusedRow(), 2);
    EXPECT_EQ(search.Find(grid, QStringLiteral("张三"), false, true, false),
              QStringLiteral("没有找到内容 \"张三\""));
    EXPECT_FALSE(search.Searched());
    EXPECT_EQ(search.Find(grid, QStringLiteral("张三"), false, true, false),
              QString()); // from the focused row again
    EXPECT_EQ(grid.FocusedRow(), 2);
}

// An empty grid has its own message. After a match, a search stops at the last row with the end
// message when going down, and at the first row with the top message when going up.
TEST(GridSearchTest, MessagesAtTheEnds) {
    TextGrid empty({});
    TGridSearch search;
    EXPECT_EQ(search.Find(empty, "x", false, true, false), QStringLiteral("内容为空，查找失败。"));
    TextGrid grid({{"a", "b"}, {"c", "d"}});
    EXPECT_EQ(search.Find(grid, "d", false, true, false), QString());
    EXPECT_EQ(search.Find(grid, "d", false, true, false), QStringLiteral("已经到了末尾。"));
    grid.Focus(0, 0);
    EXPECT_EQ(search.Find(grid, "a", false, false, false), QString());
    EXPECT_EQ(search.Find(grid, "a", false, false, false), QStringLiteral("已经到了顶部。"));
}

// A pattern must match the whole cell: % stands for any run of characters, including none, ?
// stands for one character, and dots and parentheses are literal.
TEST(GridSearchTest, PatternsCoverTheWholeCell) {
    struct Case {
        const char* cell;
        const char* pattern;
        bool match;
    } cases[] = {
        {"内科病区", "内科", false}, {"内科病区", "%内科%", true},
        {"内科", "内科", true},      {"ABC", "A?C", true},
        {"A.C", "A.C", true},        {"ABC", "A.C", false},
        {"a(b)", "a(b)", true},      {"", "%", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TGridSearch::Matches(QString::fromUtf8(c.cell), QString::fromUtf8(c.pattern)), c.match)
            << c.cell << " / " << c.pattern;
}

TEST(GridSearchTest, CaseAndColumnOnly) {
    TextGrid grid({{"abc", "xyz"}, {"XYZ", "abc"}});
    TGridSearch search;
    // With exact case, "ABC" matches neither "abc" nor "XYZ" in column 0, so a message comes back.
    EXPECT_NE(search.Find(grid, "ABC", true, true, true), QString()); // column 0 only, exact case
    grid.Focus(0, 0);
    // Column only keeps the search in the focused column 0, where a case-insensitive "xyz" matches
    // "XYZ" on row 1.
    EXPECT_EQ(search.Find(grid, "xyz", false, true, true), QString());
    EXPECT_EQ(grid.FocusedRow(), 1);
}

// The fake find dialog is registered as the "IQNFindDialog" provider before CreatePackage.
class FindAndRightsTest : public PackageFixture {
protected:
    void SetUp() override {
        PackageFixture::SetUp();
        find = QnRef<fakehost::FakeFindDialog>(new fakehost::FakeFindDialog);
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        state.Providers.insert(QStringLiteral("IQNFindDialog"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(find)));
        CreatePackage();
    }
    QnRef<fakehost::FakeFindDialog> find;
    QnRef<fakehost::FakePrivileges> rights;
};

TEST_F(FindAndRightsTest, FindDialogSearchesTheGridThroughTheHandler) {
    // The cells read R0C0 to R2C1, and column 1 is hidden before the dialog opens.
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("R%1C%2").arg(r).arg(c)));
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(1, true);
    // For a view, ShowFind clears the fake dialog once, gives it the caption and installs a
    // Handler that searches the grid; a match moves the view's current index.
    ShowFind(&view, QStringLiteral("查找病人"));
    ASSERT_TRUE(find->Handler);
    EXPECT_EQ(find->Clears, 1);
    EXPECT_EQ(find->Captions, QStringList{QStringLiteral("查找病人")});
    bool found = false;
    find->Handler->Find(QStringLiteral("r2c0"), false, true, false, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(view.currentIndex().row(), 2);
    TMsgBoxAnswers::QueueResult(1);
    // R1C1 exists only in the hidden column, so the search fails and the not-found message is
    // shown once through a message box.
    find->Handler->Find(QStringLiteral("R1C1"), false, false, false, found); // hidden column: not searched
    EXPECT_FALSE(found);
    EXPECT_FALSE(TMsgBoxAnswers::Pending());
    const auto shown = state.LogOf(QStringLiteral("对话框"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Detail.contains(QStringLiteral("没有找到内容 \"R1C1\"")))
        << shown[0].Detail.toStdString();
}

TEST_F(FindAndRightsTest, TablesAreSearchedByTheDialogItself) {
    TMemTable table;
    table.AddField(QStringLiteral("VAA05"), ftString);
    table.Open();
    // For a table, the dialog gets the data set and searches it itself, and no Handler is
    // installed.
    ShowFind(table, QStringLiteral("查找"));
    EXPECT_TRUE(find->DataSet);
    EXPECT_FALSE(find->Handler);
}

// Without the privileges service, the module right is 0, no action right is granted and
// ApplyRights hides the action.
TEST_F(FindAndRightsTest, WithoutTheServiceNothingIsGranted) {
    state.Providers.remove(QStringLiteral("IQNPrivileges"));
    EXPECT_EQ(Privileges().HasModuleRight(300), 0);
    EXPECT_FALSE(Privileges().HasRight(QStringLiteral("Action_Add")));
    QAction add(QStringLiteral("新增"));
    add.setObjectName(QStringLiteral("Action_Add"));
    Privileges().ApplyRights({&add});
    EXPECT_FALSE(add.isVisible());
}

class RightsTest : public PackageFixture {};

TEST_F(RightsTest, GrantedActionsStayAndOthersAreHidden) {
    auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
    // Module rights are keyed by "Qn.Patient;" and the function number; ModuleQuestions shows
    // HasModuleRight(300) asking once with "Qn.Patient;300".
    rights->ModuleRights.insert(QStringLiteral("Qn.Patient;300"), 1);
    rights->ActionRights.insert(QStringLiteral("Action_Add"), true);
    rights->ActionRights.insert(QStringLiteral("Act_BlackList"), false);
    state.Providers.insert(QStringLiteral("IQNPrivileges"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    // A ".PrivilegeTrace" setting of "1" makes ApplyRights log one "设置权限节点" entry per action,
    // three here.
    state.ConfigValues.insert(QStringLiteral(".PrivilegeTrace"), QStringLiteral("1"));
    CreatePackage();
    EXPECT_EQ(Privileges().HasModuleRight(300), 1);
    EXPECT_EQ(rights->ModuleQuestions, QStringList{QStringLiteral("Qn.Patient;300")});
    EXPECT_TRUE(Privileges().HasRight(QStringLiteral("Action_Add"), true));
    // A name the service does not list is not granted.
    EXPECT_FALSE(Privileges().HasRight(QStringLiteral("Action_Undefined"), true));
    QAction add, remove, hidden;
    add.setObjectName(QStringLiteral("Action_Add"));
    // Action_Delete is absent from ActionRights, so it gets hidden; hidden is granted but was
    // already hidden, and it stays that way.
    remove.setObjectName(QStringLiteral("Action_Delete"));
    hidden.setObjectName(QStringLiteral("Action_Add"));
    hidden.setVisible(false);
    Privileges().ApplyRights({&add, &remove, &hidden});
    EXPECT_TRUE(add.isVisible());
    EXPECT_FALSE(remove.isVisible());
    EXPECT_FALSE(hidden.isVisible()); // hidden stays hidden
    const auto trace = state.LogOf(QStringLiteral("设置权限节点"));
    ASSERT_EQ(trace.size(), 3);
    EXPECT_EQ(trace[1].Detail, QStringLiteral("Action_Delete:True -> False"));
}

// An action's right asked before any function's is the service's answer, not a refusal.
TEST_F(RightsTest, AnActionsRightNeedsNoFunctionAskedFirst) {
    // Only the action right is set, and HasRight is asked without HasModuleRight being called
    // first.
    auto rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
    rights->ActionRights.insert(QStringLiteral("Action_UndoMerge"), true);
    state.Providers.insert(QStringLiteral("IQNPrivileges"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    CreatePackage();
    EXPECT_TRUE(Privileges().HasRight(QStringLiteral("Action_UndoMerge")));
}

} // namespace

namespace {

class LocalizerTest : public PackageFixture {};

// The toolkit speaks Chinese while the package is attached, and stops when it is released.
TEST_F(LocalizerTest, ToolkitTextsFollowThePackage) {
    CreatePackage();
    if (!LocalizerActive())
        GTEST_SKIP() << "the toolkit's Chinese translation is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    // The extension is released and the unit unloaded before checking that the text is back in
    // English; the unit is loaded again at the end.
    extension.reset();
    UnloadPackageUnit();
    EXPECT_FALSE(LocalizerActive());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    LoadPackageUnit();
}

} // namespace
