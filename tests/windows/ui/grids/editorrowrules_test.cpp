// Which rows of an editor-row grid are shown and where the cursor goes, without widgets.
#include "package/ui/grids/editorrowrules.h"

#include <gtest/gtest.h>

namespace {

// 0 category A; 1 a1 (required); 2 a2; 3 a3 (read-only, required); 4 category B (inside A);
// 5 b1; 6 b2 (required); 7 category C; 8 c1.
TEditorRowRules Sample() {
    // Items form a flat list, each holding its parent's index, -1 for top level.
    TEditorRowRules rules;
    auto row = [](int parent, bool required, bool readOnly = false) {
        TEditorRowState s;
        s.Parent = parent;
        s.Required = required;
        s.ReadOnly = readOnly;
        return s;
    };
    auto category = [](int parent) {
        TEditorRowState s;
        s.Category = true;
        s.Parent = parent;
        return s;
    };
    rules.Items = {category(-1),  row(0, true), row(0, false), row(0, true, true), category(0),
                   row(4, false), row(4, true), category(-1),  row(7, false)};
    return rules;
}

// One Next query: an optional hidden item and collapsed category, the start index (-1 starts
// before the first item), the direction, and the expected item or -1 for none.
struct NextCase {
    const char* name;
    TEditorCursorMode cursor;
    TEditorShowMode show;
    int hiddenItem;    // made invisible, -1 none
    int collapsedItem; // collapsed category, -1 none
    int from;
    bool forward;
    int expected;
};

class EditorRowRulesNext : public testing::TestWithParam<NextCase> {};

TEST_P(EditorRowRulesNext, FindsTheRowTheCursorStopsOn) {
    const NextCase& c = GetParam();
    TEditorRowRules rules = Sample();
    rules.CursorMode = c.cursor;
    rules.ShowMode = c.show;
    if (c.hiddenItem >= 0)
        rules.Items[c.hiddenItem].Visible = false;
    if (c.collapsedItem >= 0)
        rules.Items[c.collapsedItem].Expanded = false;
    EXPECT_EQ(rules.Next(c.from, c.forward), c.expected);
}

constexpr auto All = TEditorCursorMode::AllRows;
constexpr auto Req = TEditorCursorMode::RequiredRows;
constexpr auto ShowAll = TEditorShowMode::AllRows;
constexpr auto ShowReq = TEditorShowMode::RequiredRows;

// Traces: from 2 forward, 3 is read-only and 4 a category, so 5; with required rows only, from 1
// the read-only 3 is passed to reach 6; hiding or collapsing B takes 5 and 6 with it, leaving 8
// past category C; collapsing A hides B's rows too; showing only required rows makes Next pass 2
// and 5 although the cursor mode takes all rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorRowRulesNext,
    testing::Values(NextCase{"FirstRow", All, ShowAll, -1, -1, -1, true, 1},
                    NextCase{"NextSkipsReadOnlyAndCategory", All, ShowAll, -1, -1, 2, true, 5},
                    NextCase{"RequiredOnly", Req, ShowAll, -1, -1, 1, true, 6},
                    NextCase{"RequiredOnlyAfterLast", Req, ShowAll, -1, -1, 6, true, -1},
                    NextCase{"LastRowHasNoNext", All, ShowAll, -1, -1, 8, true, -1},
                    NextCase{"Backwards", All, ShowAll, -1, -1, 5, false, 2},
                    NextCase{"BackwardsFromFirst", All, ShowAll, -1, -1, 1, false, -1},
                    NextCase{"HiddenRowSkipped", All, ShowAll, 5, -1, 2, true, 6},
                    NextCase{"HiddenCategorySkipsItsRows", All, ShowAll, 4, -1, 2, true, 8},
                    NextCase{"CollapsedCategorySkipsItsRows", All, ShowAll, -1, 4, 2, true, 8},
                    NextCase{"CollapsedOuterCategory", All, ShowAll, -1, 0, -1, true, 8},
                    NextCase{"ShowRequiredHidesOthers", All, ShowReq, -1, -1, 1, true, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditorRowRules, ShowingRequiredRowsOnlyKeepsCategoriesThatHoldOne) {
    TEditorRowRules rules = Sample();
    rules.ShowMode = TEditorShowMode::RequiredRows;
    // A holds required 1; 2, 5 and 8 are not required; read-only 3 stays shown because it is
    // required; B holds 6; C holds no required row, so it is hidden.
    const QVector<bool> expected = {true, true, false, true, true, false, true, false, false};
    for (int i = 0; i < rules.Items.size(); ++i)
        EXPECT_EQ(rules.Shown(i), expected[i]) << "item " << i;
}

// A category whose rows are all hidden is no empty header, whatever the show mode; one that holds a
// shown row inside a nested category stays.
TEST(EditorRowRules, ACategoryOfHiddenRowsIsHiddenToo) {
    TEditorRowRules rules = Sample();
    rules.Items[8].Visible = false; // C's only row
    EXPECT_FALSE(rules.Shown(7));
    rules.Items[1].Visible = rules.Items[2].Visible = rules.Items[3].Visible = false;
    EXPECT_TRUE(rules.Shown(0)); // A still holds B's rows
    // Hiding 5 and 6 empties B, and with it A.
    rules.Items[5].Visible = rules.Items[6].Visible = false;
    EXPECT_FALSE(rules.Shown(4));
    EXPECT_FALSE(rules.Shown(0));
}

TEST(EditorRowRules, ACollapsedCategoryStaysShownButNotItsRows) {
    TEditorRowRules rules = Sample();
    // Collapsing B hides 5 and 6 but leaves B's header and A's row 3 shown.
    rules.Items[4].Expanded = false;
    EXPECT_TRUE(rules.Shown(4));
    EXPECT_FALSE(rules.Shown(5));
    EXPECT_FALSE(rules.Shown(6));
    EXPECT_TRUE(rules.Shown(3));
}

} // namespace
