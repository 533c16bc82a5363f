#pragma once
// The host's bank-card terminal client: a device chosen by name ("UnionPayPOS"), opened once,
// and transactions run on it as texts of name=value lines joined by "\r\n" that the reply
// replaces. Kinds: 1 pay, 2 refund, 3 ask the terminal what became of a transaction it may have
// answered without the answer arriving ("TransId=<n>": the reply's "TransState" is 1 when it took
// the money, 0 when it did not, with "TransAmountOk" and "TransHISNo" as a payment's reply).
// Replies carry "TransAmountOk" (the confirmed amount), "TransId" (the transaction) and
// "TransHISNo" (a text, hexadecimal-coded).

#include "host/api/qnunknown.h"

#include <QString>

class IQNPOSClient : public IQNUnknown {
public:
    static inline const QUuid IID{"{77746132-489F-462F-A743-4CC8DFB67F1B}"};

    static constexpr int Pay = 1;
    static constexpr int Refund = 2;
    static constexpr int Query = 3;

    virtual qn::HResult SelectDevice(const QString& device) noexcept = 0;
    // opened: the device answered.
    virtual qn::HResult Open(bool& opened) noexcept = 0;
    // state 1: ready for a transaction.
    virtual qn::HResult State(int& state) noexcept = 0;
    // result 1: done, the reply in text; otherwise the reason as last error.
    virtual qn::HResult Transaction(int kind, QString& text, int& result) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
