/*
 * Turns standard message-box flags into an icon, an ordered list of buttons and a default
 * position, then lays out the picture, text, details and buttons and builds the framed text
 * report. MsgBoxChoice splits the low byte into an icon group and a button set, and takes the
 * default from bits 8 and 9. MsgTextLimit bounds the text before it is measured. MsgBoxGeometry
 * then places everything around the measured text, and PlaceButtons may widen the client while
 * doing so. No state is kept between calls.
 */
#include "package/ui/msgboxrules.h"

#include <array>

namespace qn {

namespace {

struct TButtonDef {
    const char16_t* Caption;
    int Result;
};

// Captions and modal results of the seven buttons.
constexpr std::array<TButtonDef, MsgButtonCount> ButtonTable{{
    {u"是(&Y)", 6},
    {u"否(&N)", 7},
    {u"确定(&O)", 1},
    {u"取消(&C)", 2},
    {u"终止(&A)", 3},
    {u"重试(&R)", 4},
    {u"忽略(&I)", 5},
}};

// These indexes follow the order of ButtonTable, so ButtonSet's lists can be passed straight to
// MsgButtonCaption and MsgButtonResult.
enum : int { Yes = 0, No = 1, Ok = 2, Cancel = 3, Abort = 4, Retry = 5, Ignore = 6 };

// Any set outside 1..5 gives OK alone. That includes 0 and 6..15.
QList<int> ButtonSet(int set) {
    switch (set) {
    case 1:
        return {Ok, Cancel};
    case 2:
        return {Abort, Retry, Ignore};
    case 3:
        return {Yes, No, Cancel};
    case 4:
        return {Yes, No};
    case 5:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

// The icon of the flags and the base of their group; the button set is what lies above it.
std::pair<TMsgIcon, int> IconGroup(int flags) {
    // Each range covers sets 0..5 of one group. For example, flags 36 give Question with base 32,
    // so set 4 gives Yes/No.
    if (flags >= 16 && flags <= 21)
        return {TMsgIcon::Error, 16};
    if (flags >= 32 && flags <= 37)
        return {TMsgIcon::Question, 32};
    if (flags >= 48 && flags <= 53)
        return {TMsgIcon::Warning, 48};
    if (flags >= 128 && flags <= 133)
        return {TMsgIcon::Application, 128};
    // Values 1..5 carry no icon bits and take the application's icon with base 0. Flags 0 fall
    // through to Information.
    if (flags >= 1 && flags <= 5)
        return {TMsgIcon::Application, 0};
    // Any other value keeps its high bits as the base. For example, 67 gives Information with base
    // 64 and set 3; 54 gives base 48 but set 6, so only OK.
    return {TMsgIcon::Information, flags & ~0x0F};
}

} // namespace

QString MsgButtonCaption(int index) {
    // std::array::at throws std::out_of_range for an index outside 0..6.
    return QString::fromUtf16(ButtonTable.at(index).Caption);
}

int MsgButtonResult(int index) {
    return ButtonTable.at(index).Result;
}

TMsgBoxChoice MsgBoxChoice(int flags) {
    // 256 gives 1, 512 gives 2 and 768 gives 3. A position past the list falls back to 0: for
    // example, 0x204 (Yes/No with 512) gives 2, which is not below 2, so the default is 0.
    const int defaultBits = (flags >> 8) & 0x3;
    const auto [icon, base] = IconGroup(flags & 0xFF);
    TMsgBoxChoice choice;
    choice.Icon = icon;
    choice.Buttons = ButtonSet((flags & 0xFF) - base);
    choice.DefaultButton = defaultBits < choice.Buttons.size() ? defaultBits : 0;
    return choice;
}

QSize MsgTextLimit(const QSize& workArea, int pictureWidth, int buttonCount, bool details) {
    // A 40-pixel button row, plus 80 for details, is reserved only when there are buttons. For
    // example, a 1024x768 work area with a 32-wide picture, buttons and details gives 947x618.
    const int bottomArea = buttonCount > 0 ? (details ? MsgDetailsHeight : 0) + 40 : 0;
    return {workArea.width() - pictureWidth - 45, workArea.height() - bottomArea - 30};
}

namespace {

// The row of buttons: 90 pixels apart and centred, never closer than 15 to the left edge; with
// details a lone button goes to the right. Widens the client when the row does not fit.
QList<QRect> PlaceButtons(QSize& client, int count, bool details) {
    QList<QRect> buttons;
    if (count == 0)
        return buttons;
    // For example, 3 buttons give 90*2+75 = 255. In a 320-wide client, left = 32, and 32+255+15 =
    // 302 fits without widening.
    const int rowWidth = MsgButtonStep * (count - 1) + MsgButtonSize.width();
    int left = qMax(15, (client.width() - rowWidth) / 2);
    if (left + rowWidth + 15 > client.width())
        client.setWidth(left + rowWidth + 15);
    // The lone button's right edge ends 15 pixels from the right edge, beside the details box.
    if (details && count == 1)
        left = client.width() - MsgButtonStep;
    // The row sits 40 pixels above the bottom, or 33 when details are shown.
    const int top = client.height() - 40 + (details ? 7 : 0);
    for (int i = 0; i < count; ++i)
        buttons.append(QRect(QPoint(left + i * MsgButtonStep, top), MsgButtonSize));
    return buttons;
}

} // namespace

TMsgBoxGeometry MsgBoxGeometry(const QRect& picture, const QSize& text, int buttonCount, bool details) {
    const bool detailsShown = details && buttonCount > 0;
    const int bottomArea = buttonCount > 0 ? (detailsShown ? MsgDetailsHeight : 0) + 40 : 0;
    TMsgBoxGeometry g;
    const int textLeft = picture.left() + picture.width() + 15;
    int textTop = 15;
    int height = 0;
    // A text shorter than the picture is centred on it, and the height counts from the picture's
    // bottom. For example, a picture at 15,15 of 32x32 with text 20 high gives top 21 and, with
    // buttons and no details, height 15+32+40+17 = 104.
    if (text.height() < picture.height()) {
        textTop = picture.top() + (picture.height() - text.height()) / 2;
        height = picture.top() + picture.height() + bottomArea + 7 + 10;
    } else {
        height = text.height() + bottomArea + 37 + 10;
    }
    // The text's extent counts from the picture's left edge: picture, gap and text, then 15
    // pixels of margin on either side of it.
    const int width = qMax(textLeft + text.width() + 15, details ? 400 : 320);
    // The minimum width follows the details flag even when no buttons hide the details box.
    g.Client = QSize(width, height);
    g.Buttons = PlaceButtons(g.Client, buttonCount, detailsShown);
    // The text width is taken after PlaceButtons, so it spans any widening.
    g.Text = QRect(textLeft, textTop, g.Client.width() - textLeft - 15, text.height());
    if (detailsShown)
        g.Details = QRect(15, g.Client.height() - 10 - bottomArea, g.Client.width() - 30, MsgDetailsHeight);
    return g;
}

QString MsgBoxReport(const TMsgReport& report) {
    const QString crlf = QStringLiteral("\r\n");
    // At least one dash, even when RuleLength is zero or negative.
    const QString sep = QString(qMax(1, report.RuleLength), u'-') + crlf;
    QString buttons;
    for (const QString& caption : report.ButtonCaptions)
        buttons += QString(caption).remove(u'&') + QStringLiteral("   ");
    const QString details = report.Details.isEmpty() ? QStringLiteral("无详细信息") : report.Details;
    // Caption, text, details, creation time and buttons each sit between rules, with CRLF line
    // ends.
    return sep + report.Caption + crlf + sep + report.Text + crlf + sep + details + crlf + sep +
           QStringLiteral("消息创建时间：") +
           report.CreatedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + crlf + sep + buttons + crlf +
           sep;
}

} // namespace qn
