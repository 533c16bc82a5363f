#pragma once
// The package's bank-card terminal client: the host's "IQNPOSClient" with the device
// "UnionPayPOS", opened once per process. Requests are name=value lines; money goes as two-decimal
// text, the memo hex-coded. A request's "TransId" is our transaction; a reply gives the confirmed
// amount ("TransAmountOk"), the terminal's own transaction number ("TransId", answered in the
// transaction id) and a text ("TransHISNo", hex-coded). A refund names the original charge by the
// terminal's number ("FAF01").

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
    // What became of a transaction (our id): 1 the terminal made it (amount, its own number and
    // text as in a reply), 2 a charge it has given back in full, 0 it made nothing, -1 unknown
    // (the terminal could not be asked; the reason in LastError).
    int Query(qint64 transId, qn::Money& amount, QString& text, qint64& terminalId);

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
