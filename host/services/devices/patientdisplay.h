#pragma once
// The simulated patient display on the desk's second screen: what the patient sees while the
// cashier works (the patient, the amount, a payment code to scan). One device for the process,
// shared by every client object; it keeps every message it was sent, and shows what the last
// "Display" said ("Leave" clears it). Faults are injectable: a display that is off (it does not
// open) and sends that fail (the next ones are answered 0 and not shown).

#include "host/api/iqnledclient.h"
#include "host/api/qnobject.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace qnhost {

// What the screen shows.
struct DisplayScreen {
    bool shown = false; // a "Display" with content
    int event = 0;
    int status = 0;
    int qrCode = 0; // 0 none, 1 WeChat, 2 Alipay
    QString inpatientNo;
    QString name;
    QString age;
    QString category;
    QString amount; // 应付

    // The text of the payment code shown (empty without one).
    QString PaymentCodeText() const;
};

class PatientDisplayDevice {
public:
    // The views the display has.
    static bool KnownView(const QString& view);

    bool online = true;                    // false: the display is off and does not open
    int failSends = 0;                     // the next sends are answered 0 and not shown
    QString appMode = QStringLiteral("1"); // its answer to ".AppMode="

    // Takes a message: 1 when shown (or understood), 0 when refused.
    int Receive(const QString& text);
    // Every message received, in order, whether shown or not.
    QStringList Sent() const { return sent_; }
    const DisplayScreen& Screen() const { return screen_; }
    // Called after the screen changed (the display window repaints).
    void OnChanged(std::function<void()> changed) { changed_.append(std::move(changed)); }

private:
    QStringList sent_;
    DisplayScreen screen_;
    QList<std::function<void()>> changed_;
};

// A display client as the package holds one: a view selected, then opened.
class PatientDisplay final : public QnObject<IQNLEDClient> {
public:
    explicit PatientDisplay(std::shared_ptr<PatientDisplayDevice> device) : device_(std::move(device)) {}

    qn::HResult SelectView(const QString& view) noexcept override;
    qn::HResult Open(bool& opened) noexcept override;
    qn::HResult State(int& state) noexcept override;
    qn::HResult GetOption(const QString& name, QString& value) noexcept override;
    qn::HResult Send(const QString& text, int& result) noexcept override;
    qn::HResult Close() noexcept override;

private:
    std::shared_ptr<PatientDisplayDevice> device_;
    QString view_;
    bool opened_ = false;
};

} // namespace qnhost
