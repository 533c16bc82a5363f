/*
 * Drives a patient display through the host's display client. The constructor selects the view for
 * the caller kind and opens the client. It counts the display online only when Open reports it
 * opened and State reports 1, and then it announces "OnLine". Every message goes through Send and
 * Message as a <Send> element that carries the current mode, and SendText drops the message while
 * offline. Process keeps one instance per kind in the package unit, and the destructor says
 * "Leave" and closes the client.
 */
#include "package/features/display/commonled.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"

namespace {

const QString kCategory = QStringLiteral("QNLEDClient");

} // namespace

TCommonLED::TCommonLED(int kind) : mode_(kind) {
    try {
        // Any exception in this block, including ViewName's exception for an unknown kind, is
        // caught below, so the display just stays offline.
        client_ = QnApplication().GetTypedService<IQNLEDClient>(QStringLiteral("IQNLEDClient"));
        const QString view = ViewName(kind);
        bool opened = false;
        int state = 0;
        // The && chain short-circuits: Open is called only after SelectView succeeds, and State
        // only after the display opened.
        online_ = qn::Succeeded(client_->SelectView(view)) && qn::Succeeded(client_->Open(opened)) &&
                  opened && qn::Succeeded(client_->State(state)) && state == 1;
        // This is sent even when offline; in that case SendText returns false without asking the
        // client.
        OnLine();
        if (online_)
            client_->GetOption(QStringLiteral(".AppMode="), appModeOption_);
    } catch (const std::exception& e) {
        // Offline: the desk works without its display; the reason is kept in the log.
        online_ = false;
        QnApplication().WriteLog(0, kCategory, QStringLiteral("Create"), QString::fromUtf8(e.what()));
    }
}

TCommonLED::~TCommonLED() {
    // If the client failed to load, client_ stays empty and there is nothing to say "Leave" to or
    // close.
    if (!client_)
        return;
    Leave();
    client_->Close();
}

QString TCommonLED::ViewName(int kind) {
    switch (kind) {
    case 0:
    case 1:
        return QStringLiteral("RegistrationView");
    case 2:
        return QStringLiteral("ClinicalView");
    case 3:
        return QStringLiteral("DSView");
    default:
        // For example, kind 4 throws here, and the constructor catches it and stays offline.
        throw EQnError(QStringLiteral("无效的调用者ID."));
    }
}

QString TCommonLED::Message(const QString& command, int event, int mode, int status, int qrCode,
                            const QString& content) {
    // For example, Message("Display", 2, 5, 1, 0, "Hi") gives <Send Command="Display" Event="2"
    // AppMode="5" Status="1" ShowQRCode="0">Hi</Send>.
    return QStringLiteral(
               "<Send Command=\"%1\" Event=\"%2\" AppMode=\"%3\" Status=\"%4\" ShowQRCode=\"%5\">%6</Send>")
        .arg(command)
        .arg(event)
        .arg(mode)
        .arg(status)
        .arg(qrCode)
        .arg(content);
}

bool TCommonLED::OnLine() {
    return Send(QStringLiteral("OnLine"), 0, 0, 0, QString());
}

bool TCommonLED::Leave() {
    return Send(QStringLiteral("Leave"), 0, 0, 0, QString());
}

bool TCommonLED::Display(int event, const QString& content, int status, int qrCode) {
    return Send(QStringLiteral("Display"), event, status, qrCode, content);
}

bool TCommonLED::Send(const QString& command, int event, int status, int qrCode, const QString& content) {
    return SendText(Message(command, event, mode_, status, qrCode, content));
}

bool TCommonLED::SendText(const QString& text) {
    if (!online_ || !client_)
        return false;
    int result = 0;
    // The message counts as taken only when the call succeeds and the display's result is 1.
    return qn::Succeeded(client_->Send(text, result)) && result == 1;
}

TCommonLED& TCommonLED::Process(int kind, bool* created) {
    // created is worked out before the display is made, so it tells whether this particular call
    // created it.
    std::shared_ptr<void>& object = QnApplication().UnitObject(QStringLiteral("LEDClient:%1").arg(kind));
    if (created)
        *created = !object;
    if (!object)
        object = std::make_shared<TCommonLED>(kind);
    return *std::static_pointer_cast<TCommonLED>(object);
}
