/*
 * Builds the shell's icon at run time: for each of three sizes it paints a blue rounded square
 * with a white cross and adds that picture to one QIcon, which then has three sizes to choose
 * from.
 */
#include "host/shell/appicon.h"

#include <QPainter>
#include <QPixmap>

namespace quinel {

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x6f, 0xb5));
        p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
        p.setBrush(Qt::white);
        const qreal arm = size / 5.0;
        // Each arm is a fifth of the side thick and three fifths long, centred: at 32 pixels the
        // upright spans x 12.8 to 19.2 and y 6.4 to 25.6.
        p.drawRect(QRectF((size - arm) / 2, size / 5.0, arm, size * 3 / 5.0));
        p.drawRect(QRectF(size / 5.0, (size - arm) / 2, size * 3 / 5.0, arm));
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace quinel
