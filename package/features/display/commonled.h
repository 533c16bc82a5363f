#pragma once
// The patient-facing display at a desk, through the host's display client: created for a caller
// kind (its view), online when the display opened and said so, active once its window is in front.
// Nothing here raises to the clerk: a desk without a display simply shows nothing on it.

#include "host/api/iqnledclient.h"
#include "host/api/qnref.h"

#include <QString>

class TCommonLED {
public:
    static constexpr int ActiveMode = 5;

    // kind: 0 or 1 registration, 2 clinical, 3 the "DS" view. Never raises: a missing client, an
    // unknown kind or a display that does not answer leave it offline.
    explicit TCommonLED(int kind);
    // Says "Leave" and closes the client it holds.
    ~TCommonLED();
    TCommonLED(const TCommonLED&) = delete;
    TCommonLED& operator=(const TCommonLED&) = delete;

    // The view of a caller kind; raises "无效的调用者ID." for any other kind.
    static QString ViewName(int kind);
    // <Send Command=".." Event=".." AppMode=".." Status=".." ShowQRCode="..">content</Send>
    static QString Message(const QString& command, int event, int mode, int status, int qrCode,
                           const QString& content);

    void Activate() { mode_ = ActiveMode; }
    bool IsActive() const { return online_ && mode_ == ActiveMode; }
    bool Online() const { return online_; }
    int Mode() const { return mode_; }
    // What the display answered for ".AppMode=" when it opened (kept, not used).
    const QString& AppModeOption() const { return appModeOption_; }

    bool OnLine();
    bool Leave();
    bool Display(int event, const QString& content, int status, int qrCode);
    // The text to the display while online; true when the display took it.
    bool SendText(const QString& text);

    // The process's display of that kind, created on first use and released when the package
    // unloads; created answers whether this call made it.
    static TCommonLED& Process(int kind, bool* created = nullptr);

private:
    bool Send(const QString& command, int event, int status, int qrCode, const QString& content);

    QnRef<IQNLEDClient> client_;
    bool online_ = false;
    int mode_ = 0;
    QString appModeOption_;
};
