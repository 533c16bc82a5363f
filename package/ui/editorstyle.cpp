/*
 * Holds the one style object that the package's windows share, reached through EditorStyle. Host
 * settings update the editor font, the hint font and the button style, and FillImageLists loads
 * the toolbar icons into the 16- and 24-pixel lists.
 */
#include "package/ui/editorstyle.h"

#include "package/ui/hostdisplay.h"

TEditorStyle& EditorStyle() {
    static TEditorStyle style;
    return style;
}

void TEditorStyle::ApplyEditorFont(bool custom, const QString& name, const QFont& systemFont, int style,
                                   int size) {
    editorFont_ = custom ? qn::FontOf({name, true, size, style}) : systemFont;
    // The hint font is the editor font in bold, capped at 16 points; a pixel-sized font reports
    // pointSize -1 and is left as it is.
    hintFont_ = editorFont_;
    hintFont_.setBold(true);
    if (hintFont_.pointSize() > 16)
        hintFont_.setPointSize(16);
}

void TEditorStyle::ApplyStyleCode(int code) {
    ApplyHostDisplay(code);
    // Codes outside 0..3 still reach the host display but leave the button style unchanged.
    if (code >= 0 && code <= 3)
        buttonStyle_ = code;
}

void TEditorStyle::FillImageLists() {
    // Image index i is the i-th of these icons; the windows' toolbars count on the order.
    static const QList<int> numbers = {1116, 1100, 1101, 1102, 1105, 1106, 1115, 1113, 1107, 1139, 1109,
                                       1110, 1112, 1013, 1118, 1117, 1128, 1129, 1131, 1130, 1119, 1103,
                                       1122, 1123, 1125, 1126, 1132, 1137, 1104, 1127, 1140};
    // Only an empty list is filled, so repeated calls do not load the icons twice.
    if (images16_.Images.isEmpty())
        QnRes().FillImageList(images16_, numbers);
    if (images24_.Images.isEmpty())
        QnRes().FillImageList(images24_, numbers);
}
