#pragma once
// The host's health-card service: the resident health card read at the desk. Function 100001
// takes the request "/Root/Ie" (VAA01, VAA07, ACF01, VAA04, VAA82, Location) as XML text and
// gives back the card under "/Root/Response" (JKCardNo, Name, Sex, BirthDate, IDCode, Nation,
// Address, PhoneNum) in the same text. A workstation without health cards has no such service.

#include "host/api/qnunknown.h"

#include <QString>
#include <QStringList>

class IQNHealthCard : public IQNUnknown {
public:
    static inline const QUuid IID{"{5E2B7C90-3A41-4F6D-8B17-C94E0A6D21F3}"};
    // The fields a reply may carry under "/Root/Response".
    static inline const QStringList ResponseFields{QStringLiteral("JKCardNo"), QStringLiteral("Name"),
                                                   QStringLiteral("Sex"),      QStringLiteral("BirthDate"),
                                                   QStringLiteral("IDCode"),   QStringLiteral("Nation"),
                                                   QStringLiteral("Address"),  QStringLiteral("PhoneNum")};

    // QN_OK with the reply in xml; QN_FALSE when no card was read; QN_FAIL on a fault.
    virtual qn::HResult Execute(int function, QString& xml) noexcept = 0;
};
