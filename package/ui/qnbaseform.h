#pragma once
// The root of every window of the package: the host's font, a painted background with an
// optional bottom band, a size grip, and the first-show and first-activation hooks.

#include <QDateTime>
#include <QDialog>

class QPainter;

class TQnBaseForm : public QDialog {
    Q_OBJECT
public:
    explicit TQnBaseForm(QWidget* parent = nullptr);

    const QDateTime& CreatedAt() const { return createdAt_; }
    bool PaintBackground() const { return paintBackground_; }
    void SetPaintBackground(bool value);
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool value);
    int BandHeight() const { return bandHeight_; }
    void SetBandHeight(int value);
    bool GradientBand() const { return gradientBand_; }
    void SetGradientBand(bool value);
    bool BottomLine() const { return bottomLine_; }
    void SetBottomLine(bool value);
    bool FontSync() const { return fontSync_; }
    void SetFontSync(bool value) { fontSync_ = value; }

    // The host's font when running inside the host, else the application's main window font.
    void ApplyHostFontToForm();

protected:
    virtual void FirstShow() {}
    virtual void FirstActivate() {}
    // The look of the windows changed.
    virtual void Refresh() { update(); }
    // Drawn after the background.
    virtual void PaintExtra(QPainter& painter) { Q_UNUSED(painter); }
    virtual void FontChanged() {}

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintGradient(QPainter& painter);
    void UpdateSizeGrip();

    QDateTime createdAt_;
    bool paintBackground_ = true;
    bool sizeGrip_ = true;
    int bandHeight_ = 0;
    bool gradientBand_ = false;
    bool bottomLine_ = false;
    bool fontSync_ = false;
    bool shown_ = false;
    bool activated_ = false;
};
