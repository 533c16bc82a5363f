/*
 * Turns the desk's display messages (an XML Send element with attributes and PatientInfo or Rate
 * sections) into the screen the patient sees. PatientDisplay gates every call on a known view
 * being selected and then opened while the shared device is online. Send then hands the text to
 * the device, which records it, refuses it when off, failing or unreadable, and otherwise updates
 * the screen and tells every listener to repaint.
 */
#include "host/services/devices/patientdisplay.h"

#include <QXmlStreamReader>

namespace qnhost {

namespace {

// The message's command and numbers, and the patient's rows when it has them; false when the text
// is no display message.
bool ReadMessage(const QString& text, QString& command, DisplayScreen& screen) {
    // The root must be a Send element; other roots, or text that is not XML, are no display
    // message.
    QXmlStreamReader xml(text);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Send"))
        return false;
    const QXmlStreamAttributes a = xml.attributes();
    command = a.value(QLatin1String("Command")).toString();
    // Missing attributes read as an empty command and 0, so a Send without ShowQRCode carries no
    // payment code.
    screen.event = a.value(QLatin1String("Event")).toInt();
    screen.status = a.value(QLatin1String("Status")).toInt();
    screen.qrCode = a.value(QLatin1String("ShowQRCode")).toInt();
    // Holds the last PatientInfo or Rate start seen; it changes only at the next such start, not
    // at an end tag, and either section marks the screen as shown.
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("PatientInfo") || name == QLatin1String("Rate")) {
            section = name;
            screen.shown = true;
            continue;
        }
        // Elements before any section, and those under Rate, are skipped.
        if (section != QLatin1String("PatientInfo"))
            continue;
        // Reads to the element's end; text under names not listed below is read and dropped.
        const QString value = xml.readElementText();
        if (name == QStringLiteral("住院号"))
            screen.inpatientNo = value;
        else if (name == QStringLiteral("姓名"))
            screen.name = value;
        else if (name == QStringLiteral("年龄"))
            screen.age = value;
        else if (name == QStringLiteral("费别"))
            screen.category = value;
        else if (name == QStringLiteral("应付"))
            screen.amount = value;
    }
    // A parse error anywhere refuses the whole message even after fields were filled; Receive then
    // keeps its old screen because these fields went into a fresh copy.
    return !xml.hasError();
}

} // namespace

QString DisplayScreen::PaymentCodeText() const {
    // Only a shown screen with qrCode 1 or 2 has a code: qrCode 1, inpatientNo 123 and amount
    // 45.60 give QNPAY:WXPAY;NO=123;AMT=45.60.
    if (!shown || (qrCode != 1 && qrCode != 2))
        return QString();
    // What the patient's phone opens: the hospital's payment page for this stay and amount.
    return QStringLiteral("QNPAY:%1;NO=%2;AMT=%3")
        .arg(qrCode == 1 ? QStringLiteral("WXPAY") : QStringLiteral("ALIPAY"), inpatientNo, amount);
}

bool PatientDisplayDevice::KnownView(const QString& view) {
    return view == QLatin1String("RegistrationView") || view == QLatin1String("ClinicalView") ||
           view == QLatin1String("DSView");
}

int PatientDisplayDevice::Receive(const QString& text) {
    // Kept before any check, so Sent also lists the messages that were refused or failed.
    sent_.append(text);
    if (!online)
        return 0;
    // Each send uses up one failure: with failSends 2, the next two messages are answered 0 and
    // not shown, whatever they hold.
    if (failSends > 0) {
        --failSends;
        return 0;
    }
    QString command;
    DisplayScreen next;
    if (!ReadMessage(text, command, next))
        return 0;
    // Display replaces the whole screen and Leave blanks it; OnLine keeps the screen but is still
    // answered 1 and repaints; any other command is refused.
    if (command == QLatin1String("Display"))
        screen_ = next;
    else if (command == QLatin1String("Leave"))
        screen_ = DisplayScreen();
    else if (command != QLatin1String("OnLine"))
        return 0;
    // Listeners run in the order they were added, after screen_ already holds the new content.
    for (const auto& changed : changed_)
        changed();
    return 1;
}

qn::HResult PatientDisplay::SelectView(const QString& view) noexcept {
    if (!PatientDisplayDevice::KnownView(view))
        return qn::QN_FAIL;
    view_ = view;
    // Choosing a view closes the client, so Open must follow every SelectView.
    opened_ = false;
    return qn::QN_OK;
}

qn::HResult PatientDisplay::Open(bool& opened) noexcept {
    // Open fails without a selected view or while the device is off; it never reports an error
    // code.
    opened_ = !view_.isEmpty() && device_->online;
    opened = opened_;
    return qn::QN_OK;
}

qn::HResult PatientDisplay::State(int& state) noexcept {
    // The device going off after Open reads as 0 without closing the client; it reads 1 again once
    // the device is back.
    state = opened_ && device_->online ? 1 : 0;
    return qn::QN_OK;
}

qn::HResult PatientDisplay::GetOption(const QString& name, QString& value) noexcept {
    // Only ".AppMode=" is answered, and only while open; any other name gives an empty value.
    value = opened_ && name == QLatin1String(".AppMode=") ? device_->appMode : QString();
    return qn::QN_OK;
}

qn::HResult PatientDisplay::Send(const QString& text, int& result) noexcept {
    try {
        // Sends before Open, or after Close or SelectView, answer 0 without reaching the device,
        // so Sent does not list them.
        result = opened_ ? device_->Receive(text) : 0;
    } catch (...) {
        // The window's repaint failing is the display's business, not the desk's.
        result = 0;
    }
    return qn::QN_OK;
}

qn::HResult PatientDisplay::Close() noexcept {
    opened_ = false;
    return qn::QN_OK;
}

} // namespace qnhost
