// The message box as a widget: buttons and answers, Escape, Ctrl+C, the details box, the log.
#include "package/ui/msgboxanswers.h"
#include "package/ui/msgboxex.h"
#include "package/ui/showmsg.h"
#include "tests/windows/packagefixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

class MsgBoxTest : public PackageFixture {
protected:
    // The answer queue is cleared both before and after each test, so a scripted answer that was
    // never used cannot answer another test's box.
    void SetUp() override {
        PackageFixture::SetUp();
        state.System.Title = QStringLiteral("医院信息系统");
        CreatePackage();
        TMsgBoxAnswers::Clear();
    }
    void TearDown() override {
        TMsgBoxAnswers::Clear();
        PackageFixture::TearDown();
    }

    // Looks at the box while it is up, then answers it.
    void Inspect(std::function<void(TMsgBoxEx&)> look, int answer) {
        // The callback runs while the box is up, and done(answer) ends it. The tests expect
        // ShowMsg to return that answer.
        TMsgBoxAnswers::Queue([look, answer](TMsgBoxEx& box) {
            look(box);
            box.done(answer);
        });
    }
};

QStringList Captions(const TMsgBoxEx& box) {
    QStringList captions;
    for (const QPushButton* button : box.Buttons())
        captions << button->text();
    return captions;
}

TEST_F(MsgBoxTest, YesNoQuestionWithTheApplicationTitleAnswersTheButtonPressed) {
    // Flags 4 shows two buttons, whose results are 6 and 7. Clicking either button returns that
    // button's result, and ShowMsgApp takes its title from the system title set in SetUp.
    for (int answer : {6, 7}) {
        SCOPED_TRACE(answer);
        QStringList captions;
        QString title;
        TMsgBoxAnswers::Queue([&](TMsgBoxEx& box) {
            captions = Captions(box);
            title = box.windowTitle();
            EXPECT_EQ(box.IconKind(), qn::TMsgIcon::Application);
            EXPECT_TRUE(box.isVisible());
            EXPECT_TRUE(box.isModal());
            box.ButtonFor(answer)->click();
        });
        EXPECT_EQ(ShowMsgApp("确实要删除此条记录吗？", 4), answer);
        EXPECT_EQ(captions, QStringList({"是(&Y)", "否(&N)"}));
        EXPECT_EQ(title, "医院信息系统");
    }
}

TEST_F(MsgBoxTest, EscapeAnswersCancelWhateverTheButtons) {
    // Escape returns 2 even for flags 0 and 4, where the buttons shown do not include one with
    // result 2.
    for (int flags : {0, 4, 32 + 3, 16 + 2}) {
        SCOPED_TRACE(flags);
        TMsgBoxAnswers::QueueKey(Qt::Key_Escape);
        EXPECT_EQ(ShowMsg("是否继续？", "提示", flags), 2);
    }
}

TEST_F(MsgBoxTest, ClosingWithoutAButtonAnswersCancel) {
    TMsgBoxAnswers::Queue([](TMsgBoxEx& box) { box.close(); });
    EXPECT_EQ(ShowMsg("提示内容", "提示", 1), 2);
}

TEST_F(MsgBoxTest, ScriptedResultsPressTheMatchingButton) {
    // Each pair is {low flags, result}. QueueResult presses the button with that result, and 48 is
    // added to each flags value to choose the icon. The trace value is flags * 10 + result, so the
    // case {2, 4} shows as 24.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 6}, {5, 4}};
    for (const auto& [flags, result] : cases) {
        SCOPED_TRACE(flags * 10 + result);
        TMsgBoxAnswers::QueueResult(result);
        EXPECT_EQ(ShowMsg("内容", "提示", 48 + flags), result);
    }
}

TEST_F(MsgBoxTest, FlagsZeroShowOneOkButtonWithTheInformationIcon) {
    QStringList captions;
    qn::TMsgIcon icon = qn::TMsgIcon::Error;
    Inspect(
        [&](TMsgBoxEx& box) {
            captions = Captions(box);
            icon = box.IconKind();
            EXPECT_TRUE(box.Buttons().first()->isDefault());
            EXPECT_FALSE(box.DetailsBox()->isVisible());
        },
        1);
    EXPECT_EQ(ShowMsg("保存成功！", "提示", 0), 1);
    EXPECT_EQ(captions, QStringList{"确定(&O)"});
    EXPECT_EQ(icon, qn::TMsgIcon::Information);
}

// With details and one button, the box is at least 400 wide, the details box is 80 high and
// read-only, and the button sits 90 pixels from the right edge, inside the box.
TEST_F(MsgBoxTest, DetailsWithOneButtonRightAlignItInABoxAtLeast400Wide) {
    Inspect(
        [](TMsgBoxEx& box) {
            EXPECT_GE(box.width(), 400);
            ASSERT_TRUE(box.DetailsBox()->isVisible());
            EXPECT_EQ(box.DetailsBox()->height(), 80);
            EXPECT_TRUE(box.DetailsBox()->isReadOnly());
            EXPECT_EQ(box.Buttons().first()->geometry().left(), box.width() - 90);
            EXPECT_TRUE(box.rect().contains(box.Buttons().first()->geometry()));
        },
        1);
    EXPECT_EQ(ShowMsgDetails("操作失败.", "违反唯一约束", "提示", 16), 1);
}

TEST_F(MsgBoxTest, CtrlCCopiesTheFramedReportOrTheFocusedDetails) {
    QString expected;
    // With no other focus, Ctrl+C copies the whole report: ruled with dashes, with the caption on
    // its own line, a fixed text when there are no details, the creation time, and each button
    // caption without its "&" followed by three spaces.
    TMsgBoxAnswers::Queue([&](TMsgBoxEx& box) {
        expected = box.CopyReport();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(box.focusWidget(), &press);
        box.done(1);
    });
    ShowMsg("保存失败.", "提示", 0);
    const QString report = QApplication::clipboard()->text();
    EXPECT_EQ(report, expected);
    EXPECT_TRUE(report.contains("\r\n提示\r\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("\r\n无详细信息\r\n"));
    EXPECT_TRUE(report.contains("消息创建时间："));
    EXPECT_TRUE(report.contains("确定(O)   \r\n"));
    EXPECT_TRUE(report.startsWith("---"));

    // With the details box focused, Ctrl+C copies only the details text.
    TMsgBoxAnswers::Queue([](TMsgBoxEx& box) {
        box.DetailsBox()->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
        QApplication::sendEvent(box.DetailsBox(), &press);
        box.done(1);
    });
    ShowMsgDetails("保存失败.", "第1行：金额不能为空", "提示", 16);
    EXPECT_EQ(QApplication::clipboard()->text(), "第1行：金额不能为空");
}

TEST_F(MsgBoxTest, EveryBoxIsLoggedWithItsReport) {
    QString report;
    // Each box adds one log entry, and its detail is the same text CopyReport gives.
    Inspect([&](TMsgBoxEx& box) { report = box.CopyReport(); }, 1);
    ShowMsg("第一行\r\n第二行", "提\r\n示", 64);
    const auto entries = state.LogOf("对话框");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Level, 7);
    EXPECT_EQ(entries[0].Category, "消息窗口");
    EXPECT_EQ(entries[0].Detail, report);
    EXPECT_TRUE(report.contains("\r\n提示\r\n")); // line breaks leave the caption
}

TEST_F(MsgBoxTest, ALongTextWrapsAndGrowsTheBox) {
    // The text repeated 12 times must wrap into more than one line. The box grows below the text
    // but stays no wider than the screen's available width.
    const QString text = QString("病人信息保存失败，请检查必填项目。").repeated(12);
    Inspect(
        [](TMsgBoxEx& box) {
            EXPECT_GT(box.TextRect().height(), box.fontMetrics().height());
            EXPECT_GT(box.height(), box.TextRect().bottom());
            EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
        },
        1);
    ShowMsg(text, "提示", 48);
}

TEST_F(MsgBoxTest, ScreenshotOfABoxWithDetails) {
    // The picture goes to an artifacts folder next to the test binaries. Answer 2 closes the box,
    // and the test only checks that saving succeeded.
    const QString folder = QStringLiteral(QN_TEST_BIN_DIR "/../artifacts");
    QDir().mkpath(folder);
    bool saved = false;
    Inspect([&](TMsgBoxEx& box) { saved = box.grab().save(folder + "/msgbox_details.png"); }, 2);
    ShowMsgDetails("病人[张三]的预交款保存失败，是否重试？",
                   "数据库错误：违反了主键约束\r\n语句：Exec QNPatient_PrePay_Entry", "提示", 32 + 1);
    EXPECT_TRUE(saved);
}

} // namespace
