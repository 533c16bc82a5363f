/*
 * Builds a dialog from a copy of the configuration's window mode, font, work folder and time-out,
 * lets the user edit them without touching the configuration, and writes back only through
 * ApplyTo. ChooseFont and SetChosenFont keep font_ and its label in step, while the custom-font
 * checkbox is read separately. ApplyTo compares each field with the configuration and reports
 * which groups changed, so the caller can tell the package only what it needs.
 */
#include "host/shell/settingsdialog.h"

#include "host/services/application/fontinfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace quinel {

SettingsDialog::SettingsDialog(const qnhost::HostConfig& config, QWidget* parent)
    : QDialog(parent), font_(config.FontInfo()) {
    setWindowTitle(QStringLiteral("设置"));

    windowMode_ = new QComboBox;
    // Each item carries the mode value as its data. A configured mode of 2 selects 独立窗口, and any
    // other value selects 嵌入主窗口.
    windowMode_->addItem(QStringLiteral("嵌入主窗口"), 0);
    windowMode_->addItem(QStringLiteral("独立窗口"), 2);
    windowMode_->setCurrentIndex(config.WindowMode() == 2 ? 1 : 0);

    customFont_ = new QCheckBox(QStringLiteral("使用自定义字体(&U)"));
    // ApplyTo reads this checkbox rather than font_.CustomFont, so the box decides whether the
    // font is custom.
    customFont_->setChecked(font_.CustomFont);
    fontLabel_ = new QLabel;
    auto* fontButton = new QPushButton(QStringLiteral("选择字体(&F)..."));
    connect(fontButton, &QPushButton::clicked, this, &SettingsDialog::ChooseFont);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(customFont_);
    fontRow->addWidget(fontLabel_, 1);
    fontRow->addWidget(fontButton);

    workFolder_ = new QLineEdit(config.WorkFolder());
    auto* browse = new QPushButton(QStringLiteral("浏览(&B)..."));
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::ChooseWorkFolder);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(workFolder_, 1);
    folderRow->addWidget(browse);

    timeOut_ = new QSpinBox;
    // QSpinBox clamps setValue to this range, so a configured value of 0 shows as 1 秒.
    timeOut_->setRange(1, 3600);
    timeOut_->setSuffix(QStringLiteral(" 秒"));
    timeOut_->setValue(config.TimeOut());

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("窗口方式(&W):"), windowMode_);
    form->addRow(QStringLiteral("字体:"), fontRow);
    form->addRow(QStringLiteral("工作目录(&D):"), folderRow);
    form->addRow(QStringLiteral("超时(&T):"), timeOut_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Called last because fontLabel_ must exist before its text is set.
    ShowFont();
}

void SettingsDialog::SetChosenFont(const IQNFontInfo& font) {
    font_ = font;
    // The checkbox follows the font passed in, so a later ApplyTo keeps that font's CustomFont
    // unless the user unticks the box.
    customFont_->setChecked(font.CustomFont);
    ShowFont();
}

void SettingsDialog::ShowFont() {
    // An empty FontName reads "(系统字体)". Otherwise, for example, name Arial with size 12 reads
    // "Arial, 12 磅".
    fontLabel_->setText(font_.FontName.isEmpty()
                            ? QStringLiteral("(系统字体)")
                            : QStringLiteral("%1, %2 磅").arg(font_.FontName).arg(font_.Size));
}

void SettingsDialog::ChooseFont() {
    // The dialog starts from a copy marked custom. font_ changes only when the user presses OK.
    IQNFontInfo custom = font_;
    custom.CustomFont = true;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, qnhost::FontOf(custom), this, QStringLiteral("选择字体"));
    if (ok)
        SetChosenFont(qnhost::FontInfoOf(font, true));
}

void SettingsDialog::ChooseWorkFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("工作目录"), workFolder_->text());
    // A cancelled folder dialog returns an empty string, which leaves the typed text as it was.
    if (!folder.isEmpty())
        workFolder_->setText(folder);
}

SettingsDialog::Changes SettingsDialog::ApplyTo(qnhost::HostConfig& config) const {
    Changes changes;
    IQNFontInfo font = font_;
    font.CustomFont = customFont_->isChecked();
    const IQNFontInfo old = config.FontInfo();
    // A difference in any of the four fields writes the whole font, including the checkbox state.
    if (font.FontName != old.FontName || font.CustomFont != old.CustomFont || font.Size != old.Size ||
        font.StyleCode != old.StyleCode) {
        config.SetFontInfo(font);
        changes.font = true;
    }
    const int mode = windowMode_->currentData().toInt();
    if (mode != config.WindowMode()) {
        config.SetWindowMode(mode);
        changes.display = true;
    }
    // Surrounding spaces are dropped, and a blank field never clears the configured folder.
    const QString folder = workFolder_->text().trimmed();
    if (!folder.isEmpty() && folder != config.WorkFolder()) {
        config.SetWorkFolder(folder);
        changes.other = true;
    }
    // Both the folder and the time-out set the same other flag.
    if (timeOut_->value() != config.TimeOut()) {
        config.SetTimeOut(timeOut_->value());
        changes.other = true;
    }
    return changes;
}

} // namespace quinel
