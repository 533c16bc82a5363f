#pragma once
// The host's patient-facing display at a desk: a view chosen by name ("RegistrationView",
// "ClinicalView", "DSView"), opened, then sent messages: XML texts
// <Send Command="OnLine|Leave|Display" Event="n" AppMode="n" Status="n" ShowQRCode="n">content</Send>.
// The display shows what the last "Display" said; "Leave" clears it.

#include "host/api/qnunknown.h"

#include <QString>

class IQNLEDClient : public IQNUnknown {
public:
    static inline const QUuid IID{"{5B0E7C1A-93D2-4F6B-8A15-C4E2D7F08B36}"};

    virtual qn::HResult SelectView(const QString& view) noexcept = 0;
    // opened: the display answered.
    virtual qn::HResult Open(bool& opened) noexcept = 0;
    // state 1: online.
    virtual qn::HResult State(int& state) noexcept = 0;
    // An option of the view, asked by its name with "=" (".AppMode=").
    virtual qn::HResult GetOption(const QString& name, QString& value) noexcept = 0;
    // result 1: shown.
    virtual qn::HResult Send(const QString& text, int& result) noexcept = 0;
    virtual qn::HResult Close() noexcept = 0;
};
