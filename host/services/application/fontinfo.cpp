/*
 * Converts between a QFont and the IQNFontInfo record: the family, a custom flag, the point size
 * and a style code with italic as 1 and bold as 2 (3 for both).
 */
#include "host/services/application/fontinfo.h"

#include <QGuiApplication>

namespace qnhost {

int FontStyleCode(const QFont& font) {
    return (font.italic() ? 1 : 0) | (font.bold() ? 2 : 0);
}

IQNFontInfo FontInfoOf(const QFont& font, bool custom) {
    IQNFontInfo info;
    info.FontName = font.family();
    info.CustomFont = custom;
    // A font sized in pixels has no point size, so 9 is used instead.
    info.Size = font.pointSize() > 0 ? font.pointSize() : 9;
    info.StyleCode = FontStyleCode(font);
    return info;
}

QFont FontOf(const IQNFontInfo& info) {
    QFont font = QGuiApplication::font();
    // Without a custom font or a name, the application font is returned unchanged.
    if (!info.CustomFont || info.FontName.isEmpty())
        return font;
    font.setFamily(info.FontName);
    // A size of 0 or below keeps the application font's size.
    if (info.Size > 0)
        font.setPointSize(info.Size);
    font.setItalic(info.StyleCode == 1 || info.StyleCode == 3);
    font.setBold(info.StyleCode == 2 || info.StyleCode == 3);
    return font;
}

} // namespace qnhost
