// The message box's rules without a widget: icons and buttons of the flags, the layout, the report.
#include "package/ui/msgboxrules.h"

#include <gtest/gtest.h>

namespace {

using qn::TMsgIcon;

// One flags value with the icon, button captions, button results and default button index the
// rules are expected to give.
struct FlagCase {
    int flags;
    TMsgIcon icon;
    QStringList captions;
    QList<int> results;
    int defaultButton;
};

class MsgBoxFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(MsgBoxFlags, IconButtonsAndAnswers) {
    const FlagCase& c = GetParam();
    // MsgBoxChoice gives button indices, and captions and results are looked up separately for
    // each index, so the order of the list is the order of the buttons.
    const qn::TMsgBoxChoice choice = qn::MsgBoxChoice(c.flags);
    EXPECT_EQ(choice.Icon, c.icon);
    QStringList captions;
    QList<int> results;
    for (int index : choice.Buttons) {
        captions << qn::MsgButtonCaption(index);
        results << qn::MsgButtonResult(index);
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(choice.DefaultButton, c.defaultButton);
}

// The table shows that 16 gives the error icon, 32 the question icon, 48 the warning icon, and 0
// or 64 the information icon. Low values 1 to 5 choose the button set; 6 falls back to a single OK
// button with the information icon even with 16 added. 256 and 512 move the default to the second
// and third button, but 512 with a single button keeps 0.
INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxFlags,
    ::testing::Values(FlagCase{0, TMsgIcon::Information, {"确定(&O)"}, {1}, 0},
                      FlagCase{64, TMsgIcon::Information, {"确定(&O)"}, {1}, 0},
                      FlagCase{16, TMsgIcon::Error, {"确定(&O)"}, {1}, 0},
                      FlagCase{48, TMsgIcon::Warning, {"确定(&O)"}, {1}, 0},
                      FlagCase{1, TMsgIcon::Application, {"确定(&O)", "取消(&C)"}, {1, 2}, 0},
                      FlagCase{16 + 2, TMsgIcon::Error, {"终止(&A)", "重试(&R)", "忽略(&I)"}, {3, 4, 5}, 0},
                      FlagCase{32 + 3, TMsgIcon::Question, {"是(&Y)", "否(&N)", "取消(&C)"}, {6, 7, 2}, 0},
                      FlagCase{4, TMsgIcon::Application, {"是(&Y)", "否(&N)"}, {6, 7}, 0},
                      FlagCase{48 + 5, TMsgIcon::Warning, {"重试(&R)", "取消(&C)"}, {4, 2}, 0},
                      FlagCase{128 + 4, TMsgIcon::Application, {"是(&Y)", "否(&N)"}, {6, 7}, 0},
                      FlagCase{64 + 1, TMsgIcon::Information, {"确定(&O)", "取消(&C)"}, {1, 2}, 0},
                      FlagCase{16 + 6, TMsgIcon::Information, {"确定(&O)"}, {1}, 0},
                      FlagCase{6, TMsgIcon::Information, {"确定(&O)"}, {1}, 0},
                      FlagCase{48 + 4 + 256, TMsgIcon::Warning, {"是(&Y)", "否(&N)"}, {6, 7}, 1},
                      FlagCase{
                          32 + 3 + 512, TMsgIcon::Question, {"是(&Y)", "否(&N)", "取消(&C)"}, {6, 7, 2}, 2},
                      FlagCase{64 + 512, TMsgIcon::Information, {"确定(&O)"}, {1}, 0}));

// Bottom edge at 47 and right edge at 47, so text placed beside it starts at 62 (47 plus a
// 15-pixel gap).
const QRect Picture(15, 15, 32, 32);

TEST(MsgBoxGeometry, ShortTextIsCentredOnThePictureAndTheBoxKeepsItsMinimumWidth) {
    // The box keeps its minimum width of 320. Its height is 47 + 40 + 7 + 10 = 104. The 16-pixel
    // text is centred on the 32-pixel picture at top 15 + (32 - 16) / 2 = 23. The single button is
    // centred at (320 - 75) / 2 = 122, 40 above the bottom, at 64.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(Picture, QSize(100, 16), 1, false);
    EXPECT_EQ(g.Client, QSize(320, 47 + 40 + 7 + 10));
    EXPECT_EQ(g.Text.topLeft(), QPoint(62, 15 + 8));
    ASSERT_EQ(g.Buttons.size(), 1);
    EXPECT_EQ(g.Buttons[0], QRect((320 - 75) / 2, 104 - 40, 75, 25));
    EXPECT_TRUE(g.Details.isEmpty());
}

TEST(MsgBoxGeometry, TallTextStartsAtTheTopAndSetsTheHeight) {
    // The 120-pixel text starts at the top margin, 15. The width is 62 + 500 + 15 = 577 and the
    // height is 207. The buttons are 90 apart and their row is centred, so the middle of the row
    // equals half the client width.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(Picture, QSize(500, 120), 2, false);
    EXPECT_EQ(g.Client, QSize(62 + 500 + 15, 120 + 40 + 37 + 10));
    EXPECT_EQ(g.Text, QRect(62, 15, 500, 120));
    ASSERT_EQ(g.Buttons.size(), 2);
    EXPECT_EQ(g.Buttons[1].left() - g.Buttons[0].left(), 90);
    const int rowCentre = (g.Buttons[0].left() + g.Buttons[1].right() + 1) / 2;
    EXPECT_EQ(rowCentre, g.Client.width() / 2);
    EXPECT_EQ(g.Buttons[0].top(), g.Client.height() - 40);
}

TEST(MsgBoxGeometry, DetailsWithOneButtonRightAlignItAndWidenTheBoxTo400) {
    // Details raise the width to 400 and the height to 184. The details box runs from 15 to 385 at
    // top 184 - 10 - 120 = 54 and is 80 high, ending at 133. The single button moves to 400 - 90 =
    // 310 with its top at 151, below the details.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(Picture, QSize(100, 16), 1, true);
    EXPECT_EQ(g.Client, QSize(400, 47 + 120 + 7 + 10));
    EXPECT_EQ(g.Details, QRect(15, 184 - 10 - 120, 400 - 30, 80));
    ASSERT_EQ(g.Buttons.size(), 1);
    EXPECT_EQ(g.Buttons[0].left(), 400 - 90);
    EXPECT_EQ(g.Buttons[0].top(), 184 - 40 + 7);
    EXPECT_GT(g.Buttons[0].top(), g.Details.bottom());
}

TEST(MsgBoxGeometry, DetailsWithSeveralButtonsCentreThem) {
    // Three buttons make a row 90 + 90 + 75 = 255 wide, centred at (400 - 255) / 2 = 72.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(Picture, QSize(100, 16), 3, true);
    EXPECT_EQ(g.Client.width(), 400);
    EXPECT_EQ(g.Buttons[0].left(), (400 - (180 + 75)) / 2);
}

TEST(MsgBoxGeometry, ARowWiderThanTheTextWidensTheBox) {
    // Three buttons need 255 pixels plus 15 on either side; a narrow text leaves 320, enough;
    // a picture far to the right leaves less room before the row.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(QRect(15, 15, 32, 32), QSize(10, 16), 3, false);
    EXPECT_GE(g.Buttons.first().left(), 15);
    EXPECT_LE(g.Buttons.last().right() + 1 + 15, g.Client.width());
}

TEST(MsgBoxGeometry, WithoutButtonsThereIsNoBottomArea) {
    // With no buttons the 40-pixel bottom area goes away, giving a height of 40 + 37 + 10 = 87.
    // The details are not laid out even though they were asked for.
    const qn::TMsgBoxGeometry g = qn::MsgBoxGeometry(Picture, QSize(100, 40), 0, true);
    EXPECT_EQ(g.Client.height(), 40 + 37 + 10);
    EXPECT_TRUE(g.Buttons.isEmpty());
    EXPECT_TRUE(g.Details.isEmpty());
}

TEST(MsgBoxGeometry, TextLimitLeavesRoomForPictureMarginsAndBottomArea) {
    // The width limit removes the picture width and 45 in both calls: 800 - 32 - 45 = 723. The
    // height limit removes 120 only when there are buttons, giving 450, or 570 without buttons.
    EXPECT_EQ(qn::MsgTextLimit(QSize(800, 600), 32, 2, true), QSize(800 - 32 - 45, 600 - 120 - 30));
    EXPECT_EQ(qn::MsgTextLimit(QSize(800, 600), 32, 0, true), QSize(800 - 32 - 45, 600 - 30));
}

TEST(MsgBoxReport, FramesCaptionTextDetailsTimeAndButtons) {
    qn::TMsgReport report;
    report.Caption = "提示";
    report.Text = "保存失败.";
    report.CreatedAt = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10));
    report.ButtonCaptions = {"是(&Y)", "否(&N)"};
    report.RuleLength = 4;
    // A RuleLength of 4 gives rules of four dashes. Every section ends in CRLF, and the time is
    // written year first with two-digit fields. "&" is removed from the captions and three spaces
    // follow each one.
    EXPECT_EQ(qn::MsgBoxReport(report),
              "----\r\n提示\r\n----\r\n保存失败.\r\n----\r\n无详细信息\r\n----\r\n"
              "消息创建时间：2024-03-05 08:09:10\r\n----\r\n是(Y)   否(N)   \r\n----\r\n");
    report.Details = "SQL错误";
    // Once details are set, they take the place of the fixed no-details text between two rules.
    EXPECT_TRUE(qn::MsgBoxReport(report).contains("\r\n----\r\nSQL错误\r\n----\r\n"));
}

} // namespace
