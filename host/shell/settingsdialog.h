#pragma once
// 设置: how package windows are shown, the font, the work folder and the time-out.

#include "host/services/config/hostconfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace quinel {

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // What ApplyTo changed; the package hears of font changes and of display changes apart.
    struct Changes {
        bool font = false;
        bool display = false;
        bool other = false;
        bool Any() const { return font || display || other; }
    };

    explicit SettingsDialog(const qnhost::HostConfig& config, QWidget* parent = nullptr);

    Changes ApplyTo(qnhost::HostConfig& config) const;

    void SetChosenFont(const IQNFontInfo& font);
    const IQNFontInfo& ChosenFont() const { return font_; }

private:
    void ChooseFont();
    void ChooseWorkFolder();
    void ShowFont();

    IQNFontInfo font_;
    QComboBox* windowMode_;
    QCheckBox* customFont_;
    QLabel* fontLabel_;
    QLineEdit* workFolder_;
    QSpinBox* timeOut_;
};

} // namespace quinel
