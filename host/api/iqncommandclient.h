#pragma once
// The host's command services: a numbered command with a text of name=value lines joined by
// "\r\n", the reply replacing the text; a result above 0 means done. Four services speak it, each
// by its own name: "IQNCommonHttpCmd" (the HTTP command service), "IQNCommandClient" (the command
// service), "IQNPoorPeopleClient" (the poverty-relief service) and "IQNBPQCInfoClient" (business
// process quality control). A hospital without one of them has no provider of that name.

#include "host/api/qnunknown.h"

#include <QString>

class IQNCommandService : public IQNUnknown {
public:
    static inline const QUuid IID{"{0C8A4F3E-5B7D-4E21-9A63-2F1D8C47B5E9}"};

    // ready: the service can take commands now.
    virtual qn::HResult Ready(bool& ready) noexcept = 0;
    virtual qn::HResult Execute(int command, QString& text, int& result) noexcept = 0;
};
