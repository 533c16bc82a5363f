#pragma once
// The attention frame: a red ring that blinks around the field the user has to see to, twice
// a second, until it is put away. Clicks pass through it to the field.

#include <QWidget>

class QTimer;

class TAnimateControl : public QWidget {
    Q_OBJECT
public:
    explicit TAnimateControl(QWidget* parent);

    // Frames the target's visible area (clipped to the target's parent), or the given cell
    // rectangle (in the target's coordinates) when it is not empty, and starts blinking.
    void Attach(QWidget* target, const QRect& cellRect = QRect());
    void SetActive(bool value);
    bool Active() const;

    static constexpr int BlinkMs = 500;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect AreaOf(QWidget* target, const QRect& cellRect) const;
    QTimer* timer_ = nullptr;
};
