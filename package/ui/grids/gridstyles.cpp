/*
 * Builds the shared style table once, on the first call to QnGridStyles, as a function-local
 * static, and hands out references to it from then on. StyleSheetOf turns one style into a style
 * sheet fragment.
 */
#include "package/ui/grids/gridstyles.h"

namespace {

TQnGridStyle Style(const QColor& background, const QColor& text) {
    return {background, text};
}

TQnGridStyles MakeStyles() {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor navy(0x00, 0x00, 0x80);
    TQnGridStyles s;
    s.S_Content = Style(white, black);
    s.S_ContentEven = Style(QColor(0xF8, 0xF8, 0xFF), black);
    s.S_ContentOdd = Style(QColor(0xD3, 0xE1, 0xEB), black);
    s.S_Footer = Style(QColor(0x00, 0x6B, 0x6F), black);
    s.S_Group = Style(QColor(0xB0, 0xC4, 0xDE), black);
    s.S_GroupByBox = Style(QColor(0x05, 0x60, 0x8B), QColor(0xFF, 0xF8, 0xDC));
    s.S_Header = Style(QColor(0x00, 0xCE, 0xD1), black);
    s.S_Inactive = Style(navy, white);
    s.S_Indicator = Style(QColor(0x00, 0xCE, 0xD1), black);
    s.S_Preview = Style(white, QColor(Qt::blue));
    s.S_Selection = Style(navy, white);
    // Only the text colour is set and the background stays invalid, so StyleSheetOf writes only
    // the colour.
    s.S_MustInput = Style(QColor(), QColor(Qt::red));
    // Money green, the classic pale green of amount fields.
    s.S_MoneyBackground = Style(QColor(0xC0, 0xDC, 0xC0), QColor());
    return s;
}

} // namespace

const TQnGridStyles& QnGridStyles() {
    static const TQnGridStyles styles = MakeStyles();
    return styles;
}

QString StyleSheetOf(const TQnGridStyle& style) {
    // Invalid colours are left out, so a style with neither colour set gives an empty string.
    QString sheet;
    if (style.Background.isValid())
        sheet += QStringLiteral("background-color: %1;").arg(style.Background.name());
    if (style.Text.isValid())
        sheet += QStringLiteral("color: %1;").arg(style.Text.name());
    return sheet;
}
