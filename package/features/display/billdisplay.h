#pragma once
// What the deposit bill shows on the patient display at the cashier's desk: the patient, the
// amount as the cashier typed it and, when asked, a payment code. The bill drives it through
// TBillDisplay; a desk without a display, or one whose display is off or not answering, simply
// shows nothing (nothing here raises to the cashier).

#include <QString>

class TCommonLED;
class TMemTable;

// The patient and the amount on a display update.
struct TBillDisplayInfo {
    QString InpatientNo; // VAA04
    QString Name;        // VAA05
    QString Age;         // VAA10
    QString Category;    // ABC02
    QString Amount;      // the amount text as typed, not the rounded money

    // From the bill's account row (empty values without one).
    static TBillDisplayInfo FromAccount(const TMemTable& account, const QString& amountText);
};

// The bill's display document: <Send Command="Display" Event AppMode="2" Status ShowQRCode> with
// PatientInfo (住院号, 姓名, 年龄, 费别, 基本账户, 合计, 应付, 实收) and Rate/基本账户.
QString BillDisplayDocument(const TBillDisplayInfo& info, int event, int status, int qrCode);

// Whether bit `bit` (0 to 9) is set among the last ten binary digits of a display mode.
bool DisplayModeHasBit(qint64 appMode, int bit);
// Whether this workstation's display mode for the view (script 505) has the bit set; false without
// a row.
bool HasDisplayMode(const QString& view, int bit);

// The bill's display: enabled for the workstation when its registration view's mode has bit 8
// (256); then the process's registration display is told the bill is there, made active when the
// bill is, and given the bill's updates.
class TBillDisplay {
public:
    // Events the bill sends.
    static constexpr int PatientPicked = 1;
    static constexpr int Cleared = 3;
    static constexpr int AmountShown = 103;
    static constexpr int Collecting = 106;

    // The bill is shown: reads whether the display is enabled; when it is, the display is
    // created once for the process and told "OnLine".
    void Shown();
    // The bill's window is active: so is the display.
    void Activated();
    // An update; nothing unless the display is enabled, online and active. True when sent.
    bool Show(const TBillDisplayInfo& info, int event, int status, int qrCode);
    // The patient picked (event 1), shown whenever the display is online, active or not.
    bool ShowPatient(const TBillDisplayInfo& info);
    // The bill closes: "Leave", then an empty "Display" of event 3, when enabled and active.
    void Closed();

    bool Enabled() const { return enabled_; }
    TCommonLED* Client() const { return led_; }

private:
    bool Send(const TBillDisplayInfo& info, int event, int status, int qrCode);

    bool enabled_ = false;
    TCommonLED* led_ = nullptr;
};
