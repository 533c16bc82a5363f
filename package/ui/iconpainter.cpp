/*
 * Draws one icon into a transparent square pixmap. PaintIcon scales the painter so that all
 * drawing is laid out on a 16 by 16 grid. It fills a rounded tile in the definition's colour, then
 * sets a white round-capped pen and hands off to DrawSymbol. Arrow and Gear build their symbols by
 * rotating about the grid centre (8, 8). Because the coordinates and the pen width are all in grid
 * units, the same drawing serves any requested size.
 */
#include "package/ui/iconpainter.h"

#include <QPainter>
#include <QPainterPath>

namespace qn {

namespace {

// Symbols are drawn on a 16 by 16 grid and scaled to the tile.
void Arrow(QPainter& p, qreal angle) {
    p.save();
    p.translate(8, 8);
    // With y pointing down, positive angles turn clockwise: 0 points right, 90 down, 180 left and
    // -90 up. Before rotation the head's tip is at (4, 0).
    p.rotate(angle);
    p.drawLine(QPointF(-4, 0), QPointF(4, 0));
    p.drawPolyline(QPolygonF({QPointF(1, -3), QPointF(4, 0), QPointF(1, 3)}));
    p.restore();
}

void Gear(QPainter& p) {
    p.drawEllipse(QPointF(8, 8), 3, 3);
    // Eight short spokes, one every 45 degrees, run from radius 3.5 to radius 5, just outside the
    // hub circle of radius 3.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(i * 45);
        p.drawLine(QPointF(3.5, 0), QPointF(5, 0));
        p.restore();
    }
}

void DrawSymbol(QPainter& p, TIconSymbol symbol) {
    switch (symbol) {
    case TIconSymbol::Plus:
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    case TIconSymbol::Pencil:
        p.drawLine(QPointF(4.5, 11.5), QPointF(11, 5));
        p.drawLine(QPointF(4, 12), QPointF(6, 12));
        break;
    case TIconSymbol::Cross:
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    case TIconSymbol::Check:
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 5)}));
        break;
    case TIconSymbol::Disk:
        p.drawRect(QRectF(4, 4, 8, 8));
        p.drawLine(QPointF(6, 4), QPointF(6, 7));
        p.drawLine(QPointF(6, 7), QPointF(10, 7));
        p.drawLine(QPointF(10, 7), QPointF(10, 4));
        break;
    case TIconSymbol::Refresh:
        // Arc angles are in sixteenths of a degree. The arc starts at 30 degrees and spans 280,
        // leaving an 80-degree gap on the right; the head is drawn near the arc's start, at the
        // gap's upper end.
        p.drawArc(QRectF(4, 4, 8, 8), 30 * 16, 280 * 16);
        p.drawPolyline(QPolygonF({QPointF(12, 3.5), QPointF(11.5, 6.5), QPointF(8.8, 5.5)}));
        break;
    case TIconSymbol::Search:
        p.drawEllipse(QRectF(4, 4, 5.5, 5.5));
        p.drawLine(QPointF(9, 9), QPointF(12, 12));
        break;
    case TIconSymbol::Printer:
        p.drawRect(QRectF(4, 7, 8, 4));
        p.drawRect(QRectF(5.5, 4, 5, 3));
        p.drawRect(QRectF(5.5, 10, 5, 2.5));
        break;
    case TIconSymbol::Exit:
        p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(4.5, 4), QPointF(4.5, 12), QPointF(9, 12)}));
        p.drawLine(QPointF(7, 8), QPointF(12, 8));
        p.drawPolyline(QPolygonF({QPointF(10, 6), QPointF(12, 8), QPointF(10, 10)}));
        break;
    case TIconSymbol::ArrowLeft:
        Arrow(p, 180);
        break;
    case TIconSymbol::ArrowRight:
        Arrow(p, 0);
        break;
    case TIconSymbol::ArrowUp:
        Arrow(p, -90);
        break;
    case TIconSymbol::ArrowDown:
        Arrow(p, 90);
        break;
    case TIconSymbol::Document:
        p.drawPolygon(QPolygonF(
            {QPointF(5, 3.5), QPointF(9.5, 3.5), QPointF(11.5, 5.5), QPointF(11.5, 12.5), QPointF(5, 12.5)}));
        p.drawLine(QPointF(6.5, 8), QPointF(10, 8));
        p.drawLine(QPointF(6.5, 10.5), QPointF(10, 10.5));
        break;
    case TIconSymbol::Folder:
        p.drawPolygon(QPolygonF({QPointF(3.5, 5), QPointF(7, 5), QPointF(8, 6.5), QPointF(12.5, 6.5),
                                 QPointF(12.5, 12), QPointF(3.5, 12)}));
        break;
    case TIconSymbol::Person:
        p.drawEllipse(QPointF(8, 6), 2.2, 2.2);
        // A span of 180 degrees from 0 draws only the top half of the 8 by 7 ellipse, so the
        // shoulders stop at its centre line, y 12.5.
        p.drawArc(QRectF(4, 9, 8, 7), 0, 180 * 16);
        break;
    case TIconSymbol::Card:
        p.drawRoundedRect(QRectF(3.5, 5, 9, 6.5), 1, 1);
        p.drawLine(QPointF(3.5, 7.2), QPointF(12.5, 7.2));
        break;
    case TIconSymbol::Money:
        p.drawPolyline(QPolygonF({QPointF(5, 4), QPointF(8, 8), QPointF(11, 4)}));
        p.drawLine(QPointF(8, 8), QPointF(8, 12.5));
        p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
        p.drawLine(QPointF(5.5, 10.5), QPointF(10.5, 10.5));
        break;
    case TIconSymbol::Gear:
        Gear(p);
        break;
    case TIconSymbol::Filter:
        p.drawPolygon(QPolygonF({QPointF(4, 4.5), QPointF(12, 4.5), QPointF(9, 8.5), QPointF(9, 12),
                                 QPointF(7, 11), QPointF(7, 8.5)}));
        break;
    case TIconSymbol::Undo:
        // Starting at -90 and spanning 180 draws the circle's right half from bottom to top,
        // ending at (8.5, 5), where the leftward stroke to the arrow head begins.
        p.drawArc(QRectF(5, 5, 7, 7), -90 * 16, 180 * 16);
        p.drawLine(QPointF(8.5, 5), QPointF(4.5, 5));
        p.drawPolyline(QPolygonF({QPointF(6.5, 3), QPointF(4.5, 5), QPointF(6.5, 7)}));
        break;
    case TIconSymbol::Lock:
        p.drawRect(QRectF(4.5, 7.5, 7, 5));
        // Only the top half of the shackle's ellipse is drawn, ending at y 7, just above the
        // body's top edge at 7.5.
        p.drawArc(QRectF(5.5, 3.5, 5, 7), 0, 180 * 16);
        break;
    case TIconSymbol::Info:
        p.drawPoint(QPointF(8, 4.5));
        p.drawLine(QPointF(8, 7), QPointF(8, 12));
        break;
    case TIconSymbol::Window:
        p.drawRect(QRectF(3.5, 4, 9, 8));
        p.drawLine(QPointF(3.5, 6.5), QPointF(12.5, 6.5));
        break;
    }
}

} // namespace

QPixmap PaintIcon(const TIconDef& def, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A size of 32 gives a factor of 2, so the tile spans 1 to 31 pixels and the 1.4 pen draws 2.8
    // pixels wide.
    p.scale(size / 16.0, size / 16.0);
    p.setPen(Qt::NoPen);
    p.setBrush(def.Colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QPen pen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    DrawSymbol(p, def.Symbol);
    return pixmap;
}

} // namespace qn
