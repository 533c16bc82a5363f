#pragma once
// The plain records the host fills for the package and takes from it.

#include <QDateTime>
#include <QString>
#include <QVariant>

struct IQnUserInfo {
    int UserId = 0;
    QDateTime LoginTime;
    QString UserCode;
    QString UserName;
    QString Spare;
};

// Window handles are native window ids of this process's widgets (QWidget::winId).
struct IQnSystemInfo {
    QString Title;
    quintptr AppHandle = 0;
    QVariant AppIcon; // a QIcon; the interfaces themselves carry no user interface types
    quintptr MainWindow = 0;
    quintptr ClientWindow = 0;
};

struct IQnPathInfo {
    QString Path1;
    QString ProgramFolder;
    QString WorkFolder;
    QString Path4;
};

struct IQnConfigInfo {
    bool WindowFrame = true;
    bool UseColourScheme = false;
    QString ImeName;
    QString Spare1;
    QString Spare2;
    int WindowMode = 0; // 2 = child windows are not embedded in the host
    int StyleCode = 0;  // 0 to 3, the look of editors
    int ColourScheme = 0;
};

struct IQNFontInfo {
    QString FontName;
    bool CustomFont = false;
    int Size = 9;
    int StyleCode = 0; // 1 italic, 2 bold, 3 bold italic, other plain
};

struct IQNMsgInfo {
    quintptr Owner = 0; // 0 = the active window
    int Reserved1 = 0;
    int Flags = 0; // standard message-box flags: buttons plus icon
    int Reserved2 = 0;
    QString Caption;
    QString Text;
    QString Spare1;
    QString Spare2;
    QString Spare3;
};

struct IQNFormInfo {
    enum Kinds { Shown = 0, Activated = 1, Closed = 2 };
    int Kind = Shown;
    quintptr Handle = 0;
    QVariant Icon; // a QIcon, or none
    QString Caption;
};

// Modal results of message boxes and dialogs.
namespace qn {
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
} // namespace qn
