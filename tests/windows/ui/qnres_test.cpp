// The package's icons by name and number, and image lists that keep their indexes.
#include "package/ui/qnres.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Returns true only when every pixel has zero alpha, so a fully transparent pixmap counts as
// blank; a pixmap with no pixels is blank too, since neither loop runs.
bool Blank(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// Number 1100 loads by name at size 16 and by number at size 24; an unknown number or name returns
// false.
TEST(QnRes, IconsByNameAndNumber) {
    QIcon icon;
    EXPECT_TRUE(QnRes().LoadIcon(icon, "I1100", 16));
    EXPECT_FALSE(icon.isNull());
    QIcon other;
    EXPECT_TRUE(QnRes().LoadIconByNo(other, 1100, 24));
    EXPECT_FALSE(QnRes().LoadIconByNo(other, 4242, 16));
    EXPECT_FALSE(QnRes().LoadIcon(other, "Busy", 16));
}

TEST(QnRes, TheToolbarNumbersAreAllInTheSet) {
    const QList<int> toolbar{1116, 1100, 1101, 1102, 1105, 1106, 1115, 1113, 1107, 1139, 1109,
                             1110, 1112, 1013, 1118, 1117, 1128, 1129, 1131, 1130, 1119, 1103,
                             1122, 1123, 1125, 1126, 1132, 1137, 1104, 1127, 1140};
    // The list is built with image size 24 and no images; FillImageList appends one pixmap per
    // number, in the given order.
    TImageList list{24, {}};
    QnRes().FillImageList(list, toolbar);
    ASSERT_EQ(list.Images.size(), 31);
    for (const QPixmap& image : list.Images) {
        EXPECT_EQ(image.size(), QSize(24, 24));
        EXPECT_FALSE(Blank(image));
    }
    // A strip of the set for the eye, beside the other pictures of the run.
    QPixmap strip(31 * 28, 28);
    strip.fill(Qt::white);
    QPainter painter(&strip);
    // Each 24-pixel icon sits in a 28-pixel cell with a 2-pixel margin, so icon 3 lands at x = 3 *
    // 28 + 2 = 86.
    for (int i = 0; i < list.Images.size(); ++i)
        painter.drawPixmap(i * 28 + 2, 2, list.Images[i]);
    painter.end();
    // The artifacts folder is made first, since saving into a missing folder fails.
    QDir().mkpath(QStringLiteral(QN_TEST_BIN_DIR "/../artifacts"));
    EXPECT_TRUE(strip.save(QStringLiteral(QN_TEST_BIN_DIR "/../artifacts/toolbar_icons.png")));
}

// Number 4242 loads nothing, so with fallback 1000 its slot holds the fallback's picture and
// without one a blank pixmap, while the third slot still holds 1102.
TEST(QnRes, MissingIconsTakeTheFallbackOrABlankSoIndexesStayAligned) {
    TImageList withFallback{16, {}};
    QnRes().FillImageList(withFallback, {1100, 4242, 1102}, 1000);
    ASSERT_EQ(withFallback.Images.size(), 3);
    TImageList fallback{16, {}};
    QnRes().FillImageList(fallback, {1000});
    EXPECT_EQ(withFallback.Images[1].toImage(), fallback.Images[0].toImage());

    TImageList blank{16, {}};
    QnRes().FillImageList(blank, {1100, 4242, 1102});
    ASSERT_EQ(blank.Images.size(), 3);
    EXPECT_TRUE(Blank(blank.Images[1]));
    EXPECT_FALSE(Blank(blank.Images[2]));
}

} // namespace
