#pragma once
// The message box's rules without a widget: which icon and buttons the standard flags ask for,
// what each button says and answers, where everything sits, and the report Ctrl+C copies.

#include <QDateTime>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace qn {

enum class TMsgIcon { Error, Question, Warning, Information, Application };

// Buttons by index: 0 Yes, 1 No, 2 OK, 3 Cancel, 4 Abort, 5 Retry, 6 Ignore.
inline constexpr int MsgButtonCount = 7;
QString MsgButtonCaption(int index);
int MsgButtonResult(int index);

struct TMsgBoxChoice {
    TMsgIcon Icon = TMsgIcon::Information;
    QList<int> Buttons;    // indexes into the button table, in the order shown
    int DefaultButton = 0; // position within Buttons
};

// Flags are the standard message-box values: an icon group (16 error, 32 question, 48 warning,
// 64 information, 128 or none the application's own) plus a button set (0 OK, 1 OK/Cancel,
// 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel). The default-button bits
// 256 and 512 make the second or third button the default; without them it is the first.
TMsgBoxChoice MsgBoxChoice(int flags);

struct TMsgBoxGeometry {
    QSize Client;
    QRect Text;
    QRect Details; // empty when the details box is hidden
    QList<QRect> Buttons;
};

inline constexpr int MsgDetailsHeight = 80;
inline constexpr QSize MsgButtonSize{75, 25};
inline constexpr int MsgButtonStep = 90;

// Places text, details and buttons around a picture (at 15,15 sized to the icon) for a text of
// the measured size.
TMsgBoxGeometry MsgBoxGeometry(const QRect& picture, const QSize& text, int buttonCount, bool details);

// The largest text the box may show on a work area, word-wrapped: what the measuring gets.
QSize MsgTextLimit(const QSize& workArea, int pictureWidth, int buttonCount, bool details);

struct TMsgReport {
    QString Caption;
    QString Text;
    QString Details;
    QDateTime CreatedAt;
    QStringList ButtonCaptions;
    int RuleLength = 1; // the number of "-" in each rule
};

// The framed report of a message box, as it is logged and copied.
QString MsgBoxReport(const TMsgReport& report);

} // namespace qn
