/*
 * Turns the host's font info into QFonts, and keeps the current look in a file-level variable that
 * starts as Standard. ApplyHostDisplay sets that variable and CurrentLook reads it.
 */
#include "package/ui/hostdisplay.h"

#include "package/core/qnapplication.h"

#include <QApplication>
#include <QFontDatabase>
#include <QToolTip>
#include <QWidget>

namespace qn {

namespace {
TQnLook g_look = TQnLook::Standard;
} // namespace

QFont FontOf(const IQNFontInfo& info) {
    QFont font(info.FontName);
    if (info.Size > 0)
        font.setPointSize(info.Size);
    // Style code 3 sets both flags and so gives bold italic; 0 or any other code gives neither.
    font.setItalic(info.StyleCode == 1 || info.StyleCode == 3);
    font.setBold(info.StyleCode == 2 || info.StyleCode == 3);
    return font;
}

TQnLook CurrentLook() {
    return g_look;
}

QFont SystemFont() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
}

quintptr ActiveWindowHandle() {
    QWidget* active = QApplication::activeWindow();
    return active ? active->winId() : 0;
}

QFont HostWindowFont() {
    TQnApplication& gateway = QnApplication();
    if (!gateway.HostSet())
        return QApplication::font();
    const IQNFontInfo info = gateway.GetFontInfo();
    return info.CustomFont ? FontOf(info) : SystemFont();
}

} // namespace qn

void ApplyHostDisplay(int styleCode) {
    QToolTip::setFont(qn::HostWindowFont());
    if (styleCode < 0 || styleCode > 3)
        return;
    const auto look = static_cast<qn::TQnLook>(styleCode);
    // An unchanged look returns before repainting every top-level window; the tool-tip font has
    // already been refreshed above.
    if (look == qn::g_look)
        return;
    qn::g_look = look;
    // Windows repaint their background and bands for the new look.
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->update();
}
