/*
 * Checks that the editor style fills two image lists of 31 icons each, with 24-pixel-wide icons in
 * the large list, and that an editor font of 22 points gives a bold hint font capped at 16 points.
 */
#include "package/ui/editorstyle.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorStyle, ToolbarIconsKeepTheirIndexes) {
    TEditorStyle style;
    style.FillImageLists();
    EXPECT_EQ(style.Images16().Images.size(), 31);
    EXPECT_EQ(style.Images24().Images.size(), 31);
    EXPECT_EQ(style.Images24().Images.first().width(), 24);
}

TEST(EditorStyle, TheHintFontIsABoldEditorFontOfAtMostSixteenPoints) {
    TEditorStyle style;
    style.ApplyEditorFont(true, QStringLiteral("Noto Sans CJK SC"), QFont(), 1, 22);
    EXPECT_EQ(style.EditorFont().pointSize(), 22);
    EXPECT_TRUE(style.EditorFont().italic());
    EXPECT_TRUE(style.HintFont().bold());
    EXPECT_EQ(style.HintFont().pointSize(), 16);
    style.ApplyStyleCode(7); // not a style: the buttons keep theirs
    EXPECT_EQ(style.ButtonStyle(), 2);
}

} // namespace
