/*
 * Sends every message box through ShowMsgEx, which builds a TMsgBoxEx, sets its text, caption,
 * flags and optional picture, logs its report, and runs it modally. The result is the modal result
 * of the button pressed.
 */
#include "package/ui/showmsg.h"

#include "package/core/qnapplication.h"
#include "package/ui/msgboxex.h"

#include <QApplication>
#include <memory>

int ShowMsg(const QString& text, const QString& caption, int flags) {
    return ShowMsgEx(text, QString(), caption, flags);
}

int ShowMsgApp(const QString& text, int flags) {
    return ShowMsgEx(text, QString(), QApplication::applicationDisplayName(), flags);
}

int ShowMsgDetails(const QString& text, const QString& details, const QString& caption, int flags) {
    return ShowMsgEx(text, details, caption, flags);
}

int ShowMsgEx(const QString& text, const QString& details, const QString& caption, int flags,
              const QIcon& iconSource) {
    // The unique_ptr frees the box when ShowModal returns.
    auto box = std::make_unique<TMsgBoxEx>();
    box->SetText(text);
    box->SetDetails(details);
    QString title = caption;
    // Line breaks are stripped from the caption. "Error\r\nSave" becomes "ErrorSave", and a
    // caption made only of line breaks counts as empty.
    title.remove(u'\r').remove(u'\n');
    if (!title.isEmpty()) // an empty caption keeps the application title
        box->setWindowTitle(title);
    box->SetFlags(flags);
    if (!iconSource.isNull())
        box->SetPicture(iconSource.pixmap(32, 32));
    // The box's report is logged before ShowModal blocks, so the entry exists even while the user
    // has not yet answered.
    QnApplication().WriteLog(7, QStringLiteral("消息窗口"), QStringLiteral("对话框"), box->CopyReport());
    return box->ShowModal();
}
