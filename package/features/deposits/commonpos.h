#pragma once
// The package's bank-card terminal client: the host's "IQNPOSClient" with the device
// "UnionPayPOS", opened once per process. Requests are name=value lines; money goes as two-decimal
// text, the memo hex-coded. A reply gives the confirmed amount ("TransAmountOk"), the terminal's
// transaction ("TransId") and a text ("TransHISNo", hex-coded).

#include "common/money.h"
#include "host/api/iqnposclient.h"
#include "host/api/qnref.h"

#include <QString>

class TCommonPOS {
public:
    // The process's terminal client, made on first use; whether it is available is decided then.
    static TCommonPOS& Instance();
    // Forgets the client (the package is unloaded, or a test starts afresh).
    static void Release();

    bool Available() const { return available_; }
    const QString& LastError() const { return lastError_; }

    // Raises "设备不可以，打开或初始化失败。" when the terminal is not available; true on a
    // result of 1, the reason in LastError otherwise.
    bool Execute(int kind, QString& text);
    bool Pay(int patientId, int visitId, int payerKind, qn::Money& amount, const QString& memo,
             const QString& billNo, qint64& transId, QString& text, qn::Money maxMoney, qn::Money deposit);
    bool Refund(int patientId, int visitId, int payerKind, qint64 earlierTransaction, qn::Money& amount,
                const QString& memo, qint64& transId, QString& text);
    // What became of a transaction whose answer did not arrive: 1 the terminal took the money
    // (amount and text as a payment's reply), 0 it did not, -1 unknown (the terminal could not
    // be asked; the reason in LastError).
    int Query(qint64 transId, qn::Money& amount, QString& text);

    // The requests as the terminal receives them.
    static QString PayRequest(int patientId, int visitId, int payerKind, qn::Money amount,
                              const QString& memo, const QString& billNo, qint64 transId, qn::Money maxMoney,
                              qn::Money deposit, const QString& transList);
    static QString RefundRequest(int patientId, int visitId, int payerKind, qint64 earlierTransaction,
                                 qn::Money amount, const QString& memo, qint64 transId,
                                 const QString& transList);

private:
    TCommonPOS();
    // Reads a reply: the confirmed amount to four decimals, the transaction, the decoded text.
    static void ReadReply(const QString& reply, qn::Money& amount, qint64& transId, QString& text);

    QnRef<IQNPOSClient> client_;
    bool available_ = false;
    QString lastError_;
};
