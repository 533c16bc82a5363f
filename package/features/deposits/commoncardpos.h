#pragma once
// The member card functions: the host's card service "IQNIDCard" with its reader "CustomerCard"
// and the member consumption extension. A spend of a patient's own member account goes as
// name=value lines (money as two-decimal text, the memo hex-coded; "TransId" the spend recorded
// before asking); a reply gives the confirmed amount ("TransAmountOk"), the service's own number
// ("TransId") and a text ("TransHISNo", hex-coded). Paying for another patient sends the "Trans"
// document in mode 2 and gets the paying accounts back in the same shape.

#include "common/money.h"
#include "host/api/iqnidcard.h"
#include "host/api/qnref.h"

#include <QString>

class CommonCardPOS {
public:
    // Runs the extension's operation with the text in the mode; true on a result of 1. Without a
    // service given the host's is taken, its reader "CustomerCard" opened. A service without the
    // extension fails with "请升级会员消费接口."; any failure answers false with the reason in error.
    static bool MemberCardExecute(QnRef<IQNIDCard> service, int operation, QString& text, int mode,
                                  QString* error = nullptr);
    // Whether the host's card service opens "CustomerCard" and offers the extension (nothing is
    // sent); the reason in error when not.
    static bool Available(QString* error = nullptr);
    // A spend of the member account: amount in the amount, out what the service confirmed (0 on
    // failure); transId in the spend recorded, out the service's own number; text out the decoded
    // "TransHISNo".
    static bool MemberConsume(QnRef<IQNIDCard> service, int patientId, int visitId, int payerKind,
                              qn::Money& amount, const QString& memo, const QString& billNo, qint64& transId,
                              QString& text, qn::Money maxMoney, int mode, QString* error = nullptr);
    // What became of a spend (the id recorded): 1 made (amount, the service's number and text as in
    // a reply), 0 not made, -1 unknown (the service could not be asked; the reason in error).
    static int Query(qint64 transId, qn::Money& amount, qint64& serviceId, QString& text, QString* error);

    // The spend's request as the service receives it.
    static QString ConsumeRequest(int patientId, int visitId, int payerKind, qn::Money amount,
                                  const QString& memo, const QString& billNo, qint64 transId,
                                  qn::Money maxMoney);
    static void ReadReply(const QString& reply, qn::Money& amount, qint64& transId, QString& text);
};
