// The attention frame: where it sits, that it blinks, and that it can be put away.
#include "package/ui/animatecontrol.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Attaching to an editor covers the editor's rect in window coordinates and lets mouse events pass
// through to it.
TEST(AnimateControl, FramesTheEditorAndBlinks) {
    QWidget window;
    window.resize(300, 200);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(20, 30, 120, 24);
    TAnimateControl marker(&window);
    window.show();

    marker.Attach(edit);
    EXPECT_EQ(marker.geometry(), QRect(20, 30, 120, 24));
    EXPECT_TRUE(marker.Active());
    EXPECT_TRUE(marker.isVisible());
    EXPECT_TRUE(marker.testAttribute(Qt::WA_TransparentForMouseEvents));
    // After one blink period plus a margin, the frame has toggled to hidden.
    QTest::qWait(TAnimateControl::BlinkMs + 150);
    EXPECT_FALSE(marker.isVisible());

    // Deactivating hides the frame and keeps it hidden.
    marker.SetActive(false);
    EXPECT_FALSE(marker.Active());
    EXPECT_FALSE(marker.isVisible());
}

TEST(AnimateControl, FramesACellOrTheVisiblePartOfTheGrid) {
    QWidget window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    panel->setGeometry(10, 10, 200, 100);
    auto* grid = new QWidget(panel);
    grid->setGeometry(50, 20, 400, 300); // runs past the panel
    TAnimateControl marker(&window);
    window.show();

    marker.Attach(grid);
    // The grid's origin in the window is (10+50, 10+20) = (60, 30); clipped to the panel, the
    // width is 210−60 = 150 and the height is 110−30 = 80.
    EXPECT_EQ(marker.geometry(), QRect(60, 30, 150, 80));
    marker.Attach(grid, QRect(5, 6, 70, 18));
    // The cell rect is offset by the grid's origin: 60+5 = 65 and 30+6 = 36, with its size kept.
    EXPECT_EQ(marker.geometry(), QRect(65, 36, 70, 18));
}

} // namespace
