/*
 * Builds the deposit bill's patient display documents and sends them. Shown runs script 505 for
 * this workstation's registration view and, when its mode has bit 8 set, takes the process's
 * registration display from TCommonLED::Process; it says OnLine only to a display that already
 * existed. Show, ShowPatient and Closed each check enabled_ and led_ first, so until Shown has
 * enabled the display they do nothing. Each sent document is built by BillDisplayDocument and
 * written to PrePayLed.xml in the work folder.
 */
#include "package/features/display/billdisplay.h"

#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/features/display/commonled.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

namespace {

const QString kRegistrationView = QStringLiteral("RegistrationView");
constexpr int kBillDisplayBit = 8; // 256
constexpr int kRegistrationKind = 1;
constexpr int kDocumentAppMode = 2; // the bill's documents speak as the registration desk

// An empty account, or one without the field, gives empty text, so a bill without an account row
// shows blank fields instead of failing.
QString AccountText(const TMemTable& account, const char* field) {
    if (account.IsEmpty())
        return QString();
    const TMemField* found = account.FindField(QString::fromLatin1(field));
    return found ? found->AsString() : QString();
}

// A copy of the last document sent, beside the other diagnostic copies in the work folder.
void KeepCopy(const QString& document) {
    // Truncate keeps only the latest document. With no work folder there is no copy.
    try {
        const QString folder = QnApplication().GetPathInfo().WorkFolder;
        if (folder.isEmpty())
            return;
        QFile file(QDir(folder).filePath(QStringLiteral("PrePayLed.xml")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(document.toUtf8());
    } catch (const std::exception&) {
        // The copy is for diagnosis only; the display was served.
    }
}

} // namespace

TBillDisplayInfo TBillDisplayInfo::FromAccount(const TMemTable& account, const QString& amountText) {
    TBillDisplayInfo info;
    info.InpatientNo = AccountText(account, "VAA04");
    info.Name = AccountText(account, "VAA05");
    info.Age = AccountText(account, "VAA10");
    info.Category = AccountText(account, "ABC02");
    info.Amount = amountText;
    return info;
}

// The one typed amount fills all four PatientInfo amounts and Rate/基本账户. For example, "500" shows
// as the basic account, total, due and received. AppMode is the fixed kDocumentAppMode, not the
// workstation's mode read in HasDisplayMode.
QString BillDisplayDocument(const TBillDisplayInfo& info, int event, int status, int qrCode) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(QStringLiteral("Send"));
    xml.writeAttribute(QStringLiteral("Command"), QStringLiteral("Display"));
    xml.writeAttribute(QStringLiteral("Event"), QString::number(event));
    xml.writeAttribute(QStringLiteral("AppMode"), QString::number(kDocumentAppMode));
    xml.writeAttribute(QStringLiteral("Status"), QString::number(status));
    xml.writeAttribute(QStringLiteral("ShowQRCode"), QString::number(qrCode));
    xml.writeStartElement(QStringLiteral("PatientInfo"));
    xml.writeTextElement(QStringLiteral("住院号"), info.InpatientNo);
    xml.writeTextElement(QStringLiteral("姓名"), info.Name);
    xml.writeTextElement(QStringLiteral("年龄"), info.Age);
    xml.writeTextElement(QStringLiteral("费别"), info.Category);
    for (const char* amount : {"基本账户", "合计", "应付", "实收"})
        xml.writeTextElement(QString::fromUtf8(amount), info.Amount);
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Rate"));
    xml.writeTextElement(QStringLiteral("基本账户"), info.Amount);
    xml.writeEndElement();
    xml.writeEndElement();
    return text;
}

bool DisplayModeHasBit(qint64 appMode, int bit) {
    // The mode's last ten binary digits; a negative mode is no set of bits.
    if (appMode < 0 || bit < 0 || bit > 9)
        return false;
    // Mode 256: (256 >> 8) & 1 = 1, so bit 8 is set. Mode 255: (255 >> 8) & 1 = 0, so it is not.
    return ((appMode >> bit) & 1) != 0;
}

bool HasDisplayMode(const QString& view, int bit) {
    QString host, ip, mac;
    QnApplication().GetWorkstation(host, ip, mac);
    QString mode;
    RequireCoreDM().QueryScriptValue(505, {qn::QuotedStr(host), qn::QuotedStr(view)},
                                     QStringLiteral("AppMode"), false, mode);
    bool number = false;
    // Empty text from a missing row, or text that is not a whole number, fails toLongLong, and the
    // display counts as off.
    const qint64 value = mode.trimmed().toLongLong(&number);
    return number && DisplayModeHasBit(value, bit);
}

void TBillDisplay::Shown() {
    try {
        // Runs on every Shown, so a changed mode takes effect the next time the bill is shown.
        enabled_ = HasDisplayMode(kRegistrationView, kBillDisplayBit);
    } catch (const std::exception& e) {
        // A display mode that cannot be read is no display; the bill goes on without it.
        enabled_ = false;
        QnApplication().WriteLog(5, QStringLiteral("QNLEDClient"), QStringLiteral("AppMode"),
                                 QString::fromUtf8(e.what()));
    }
    if (!enabled_)
        return;
    bool created = false;
    // `created` tells whether this call made the display, which decides the OnLine below.
    led_ = &TCommonLED::Process(kRegistrationKind, &created);
    if (!created) // a new display said "OnLine" as it opened
        led_->OnLine();
}

void TBillDisplay::Activated() {
    if (enabled_ && led_)
        led_->Activate();
}

bool TBillDisplay::Show(const TBillDisplayInfo& info, int event, int status, int qrCode) {
    // Updates need the display to be active, which Activated sets, while ShowPatient below needs
    // it only online.
    if (!enabled_ || !led_ || !led_->IsActive())
        return false;
    return Send(info, event, status, qrCode);
}

bool TBillDisplay::ShowPatient(const TBillDisplayInfo& info) {
    if (!enabled_ || !led_ || !led_->Online())
        return false;
    return Send(info, PatientPicked, 0, 0);
}

void TBillDisplay::Closed() {
    if (!enabled_ || !led_ || !led_->IsActive())
        return;
    // Leave goes first, then the screen is cleared with event 3 and no text.
    led_->Leave();
    led_->Display(Cleared, QString(), 0, 0);
}

bool TBillDisplay::Send(const TBillDisplayInfo& info, int event, int status, int qrCode) {
    const QString document = BillDisplayDocument(info, event, status, qrCode);
    // The copy is written before sending, so the file holds the document even when SendText
    // reports failure.
    KeepCopy(document);
    return led_->SendText(document);
}
