/*
 * A base dialog that takes the host's font when built and paints an optional gradient with a band
 * below it, a dividing line and then the subclass's extras. It keeps the size grip in line with
 * whether the window can be resized. changeEvent routes font, style, palette, state and activation
 * changes to the virtual hooks, and FirstShow and FirstActivate each fire once. Property setters
 * store the value and repaint.
 */
#include "package/ui/qnbaseform.h"

#include "package/core/qnapplication.h"
#include "package/ui/hostdisplay.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

TQnBaseForm::TQnBaseForm(QWidget* parent) : QDialog(parent), createdAt_(QDateTime::currentDateTime()) {
    // The host font is applied only when a host is set. Font syncing is switched on either way.
    if (QnApplication().HostSet())
        setFont(qn::HostWindowFont());
    fontSync_ = true;
}

void TQnBaseForm::SetPaintBackground(bool value) {
    paintBackground_ = value;
    update();
}

void TQnBaseForm::SetSizeGrip(bool value) {
    sizeGrip_ = value;
    UpdateSizeGrip();
}

void TQnBaseForm::SetBandHeight(int value) {
    // A negative height is clamped to 0, so no band is drawn.
    bandHeight_ = qMax(0, value);
    update();
}

void TQnBaseForm::SetGradientBand(bool value) {
    gradientBand_ = value;
    update();
}

void TQnBaseForm::SetBottomLine(bool value) {
    bottomLine_ = value;
    update();
}

void TQnBaseForm::ApplyHostFontToForm() {
    // With no active window outside the host the font is left as it is, but FontChanged still
    // runs.
    if (QnApplication().RunsInsideHost())
        setFont(qn::HostWindowFont());
    else if (QWidget* main = QApplication::activeWindow())
        setFont(main->font());
    FontChanged();
}

void TQnBaseForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grip is rechecked on every show; FirstShow runs only on the first.
    UpdateSizeGrip();
    if (shown_)
        return;
    shown_ = true;
    FirstShow();
}

void TQnBaseForm::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        FontChanged();
        break;
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        Refresh();
        break;
    case QEvent::WindowStateChange:
        UpdateSizeGrip();
        break;
    case QEvent::ActivationChange:
        // Only the first activation counts; later activations do nothing.
        if (isActiveWindow() && !activated_) {
            activated_ = true;
            FirstActivate();
        }
        break;
    default:
        break;
    }
}

// The grip sits in the bottom-right corner only while the window can be sized there.
void TQnBaseForm::UpdateSizeGrip() {
    // Fixed-size (minimum equals maximum), frameless or maximised windows get no grip.
    const bool resizable = minimumSize() != maximumSize() && !windowFlags().testFlag(Qt::FramelessWindowHint);
    setSizeGripEnabled(sizeGrip_ && resizable && !isMaximized());
}

void TQnBaseForm::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The gradient is painted only under the Office2003 look.
    if (paintBackground_ && qn::CurrentLook() == qn::TQnLook::Office2003)
        PaintGradient(painter);
    // The line marks the top of the band in the Mid colour, whether or not the band is a gradient.
    if (bottomLine_ && bandHeight_ > 0) {
        const int y = height() - bandHeight_;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, y, width(), y);
    }
    PaintExtra(painter);
}

void TQnBaseForm::PaintGradient(QPainter& painter) {
    const QColor light = palette().color(QPalette::Window).lighter(108);
    const QColor dark = palette().color(QPalette::Window).darker(106);
    // For example, height 300 with a 40-pixel gradient band: the body fills 0..260 from light to
    // dark, and the band fills 260..300 from dark to darker. Without gradientBand the body fills
    // the whole height.
    const int bodyHeight = gradientBand_ ? height() - bandHeight_ : height();
    QLinearGradient body(0, 0, 0, bodyHeight);
    body.setColorAt(0, light);
    body.setColorAt(1, dark);
    painter.fillRect(QRect(0, 0, width(), bodyHeight), body);
    if (!gradientBand_ || bandHeight_ <= 0)
        return;
    QLinearGradient band(0, bodyHeight, 0, height());
    band.setColorAt(0, dark);
    band.setColorAt(1, dark.darker(110));
    painter.fillRect(QRect(0, bodyHeight, width(), bandHeight_), band);
}
