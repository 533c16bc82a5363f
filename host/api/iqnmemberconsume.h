#pragma once
// The member consumption extension of the card reader service "IQNIDCard": once the reader
// "CustomerCard" is open, a spend of a member account runs through Execute as a text that the
// reply replaces. The option ".AppMode=<n>" chooses the form: 9 a spend of the patient's own
// member card (name=value lines joined by "\r\n": VAA01, VAA07, ACF01, TransAmount, Memo
// (hexadecimal-coded), BillNo, TransId (the spend the package recorded), MaxMoney; the reply
// carries TransAmountOk, TransId (the service's own number) and TransHISNo (hexadecimal-coded));
// 2 paying for another patient (the document <Trans CardPayMode="2" ...><Ie VBU01 .../></Trans>,
// answered in the same shape with the paying accounts). Operation 3 asks what became of a spend
// ("TransId=<n>": "TransState" 1 when the service made it, 0 when it did not, with the reply of the
// spend).

#include "host/api/qnunknown.h"

#include <QString>

class IQNMemberConsume : public IQNUnknown {
public:
    static inline const QUuid IID{"{D051FD89-5A14-46A2-8F9A-81520A3F4CDA}"};

    static constexpr int Consume = 1;
    static constexpr int Query = 3;

    virtual qn::HResult SetOption(const QString& option) noexcept = 0;
    // result 1: done, the reply in text; otherwise the reason as the service's last error.
    virtual qn::HResult Execute(int operation, QString& text, int& result) noexcept = 0;
};
