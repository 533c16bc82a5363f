/*
 * Paints one text under each column of a QTableView. SetTexts stores the texts and asks for a
 * repaint, and header resizes, column moves and horizontal scrolling repaint as well, so the cells
 * follow the columns. Positions are read from the view's header at paint time. The bar holds a
 * reference to the view, so the view must outlive it.
 */
#include "package/ui/grids/gridfooterbar.h"

#include "package/ui/grids/gridstyles.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

TQnGridFooterBar::TQnGridFooterBar(QTableView& view, QWidget* parent) : QWidget(parent), view_(view) {
    auto repaint = [this] { update(); };
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view.horizontalHeader(), &QHeaderView::sectionMoved, this, repaint);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TQnGridFooterBar::SetTexts(const QStringList& texts) {
    texts_ = texts;
    update();
}

QSize TQnGridFooterBar::sizeHint() const {
    // The height is one text line plus 8 pixels, and the fixed vertical size policy keeps it.
    return {100, fontMetrics().height() + 8};
}

void TQnGridFooterBar::paintEvent(QPaintEvent*) {
    const TQnGridStyle& style = QnGridStyles().S_Footer;
    QPainter painter(this);
    painter.fillRect(rect(), style.Background);
    painter.setPen(style.Text);
    const QHeaderView* header = view_.horizontalHeader();
    // The cells start where the view's viewport does: after the frame and the row indicator.
    const int left = view_.viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - pos().x();
    for (int column = 0; column < texts_.size(); ++column) {
        // Texts are indexed by logical column, and sectionViewportPosition gives each column's
        // current visual place after moves and scrolling.
        if (texts_[column].isEmpty() || header->isSectionHidden(column))
            continue;
        const QRect cell(left + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         height());
        // The frame is inset by one pixel at the top and two at the bottom, so adjacent cells do
        // not share a line.
        painter.drawRect(cell.adjusted(0, 1, -1, -2));
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, texts_[column]);
    }
}
