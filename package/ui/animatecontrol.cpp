/*
 * Blinking attention ring. A timer toggles visibility every BlinkMs; Attach stops any blinking,
 * sizes the control over the target's area in its own parent's coordinates, and starts again.
 */
#include "package/ui/animatecontrol.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int RingWidth = 2;
constexpr int CornerRadius = 4;
} // namespace

TAnimateControl::TAnimateControl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    timer_ = new QTimer(this);
    timer_->setInterval(BlinkMs);
    connect(timer_, &QTimer::timeout, this, [this] { setVisible(!isVisible()); });
}

bool TAnimateControl::Active() const {
    return timer_->isActive();
}

void TAnimateControl::SetActive(bool value) {
    if (value) {
        show();
        raise();
        timer_->start();
    } else {
        timer_->stop();
        hide();
    }
}

// The holder's rectangle is expressed in target coordinates and intersected with the target, so
// parts scrolled out of the parent are not framed. The result is then mapped through global
// coordinates into this control's parent.
QRect TAnimateControl::AreaOf(QWidget* target, const QRect& cellRect) const {
    QRect area = cellRect.isEmpty() ? target->rect() : cellRect;
    if (cellRect.isEmpty() && target->parentWidget()) {
        // The part of the target its parent shows.
        const QWidget* holder = target->parentWidget();
        const QRect shown(target->mapFrom(holder, QPoint(0, 0)), holder->size());
        area &= shown;
    }
    QWidget* parent = parentWidget();
    return QRect(parent->mapFromGlobal(target->mapToGlobal(area.topLeft())), area.size());
}

void TAnimateControl::Attach(QWidget* target, const QRect& cellRect) {
    SetActive(false);
    if (!target)
        return;
    setGeometry(AreaOf(target, cellRect));
    SetActive(true);
}

void TAnimateControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, RingWidth));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the 2-pixel ring fully inside the widget instead of
    // half clipped at its edges.
    const qreal inset = RingWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), CornerRadius,
                            CornerRadius);
}
