/*
 * Talks to the host's member card service. Each call opens the "CustomerCard" reader, checks for
 * the member consumption extension and runs one operation on name=value text. A failure comes back
 * to the caller as false (or -1 from Query) with a reason; the what() of any std::exception is
 * caught and becomes that reason. MemberConsume builds the spend request, runs operation 1 and
 * reads the reply. Query runs operation 3 in mode 9 on a fresh service to learn what became of a
 * spend.
 */
#include "package/features/deposits/commoncardpos.h"

#include "common/paramtext.h"
#include "host/api/iqnmemberconsume.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"

namespace {

// Writes the reason only when the caller asked for one; a null error pointer drops it.
void Fail(QString* error, const QString& reason) {
    if (error)
        *error = reason;
}

// The service gives its reason through an out parameter; this turns it into a value for the throws
// below.
QString LastError(IQNIDCard& service) {
    QString reason;
    service.GetLastError(reason);
    return reason;
}

} // namespace

bool CommonCardPOS::Available(QString* error) {
    try {
        QnRef<IQNIDCard> service = QnApplication().GetIDCard();
        if (!qn::Succeeded(service->Open(QStringLiteral("CustomerCard"))))
            throw EQnError(LastError(*service));
        if (!service.As<IQNMemberConsume>())
            throw EQnError(QStringLiteral("请升级会员消费接口."));
        return true;
    } catch (const std::exception& e) {
        Fail(error, QString::fromUtf8(e.what()));
        return false;
    }
}

bool CommonCardPOS::MemberCardExecute(QnRef<IQNIDCard> service, int operation, QString& text, int mode,
                                      QString* error) {
    try {
        if (!service) {
            // Only a null service is replaced and opened here; a service passed in is used as it
            // is, without opening the reader.
            service = QnApplication().GetIDCard();
            if (!qn::Succeeded(service->Open(QStringLiteral("CustomerCard"))))
                throw EQnError(LastError(*service));
        }
        QnRef<IQNMemberConsume> consume = service.As<IQNMemberConsume>();
        if (!consume)
            throw EQnError(QStringLiteral("请升级会员消费接口."));
        // The mode goes to the extension as an option before each run; mode 9, for example, sends
        // ".AppMode=9".
        consume->SetOption(QStringLiteral(".AppMode=%1").arg(mode));
        int result = 0;
        // A call that succeeds but answers any result other than 1 is also a failure, and the
        // reason reported is the card service's.
        if (!qn::Succeeded(consume->Execute(operation, text, result)) || result != 1) {
            Fail(error, LastError(*service));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Fail(error, QString::fromUtf8(e.what()));
        return false;
    }
}

QString CommonCardPOS::ConsumeRequest(int patientId, int visitId, int payerKind, qn::Money amount,
                                      const QString& memo, const QString& billNo, qint64 transId,
                                      qn::Money maxMoney) {
    // Patient 5, stay 7, payer 2 and an amount of 100 give "VAA01=5", "VAA07=7", "ACF01=2" and
    // "TransAmount=100.00", one per CRLF-separated line.
    return QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nACF01=%3\r\nTransAmount=%4\r\nMemo=%5\r\nBillNo=%6\r\n"
                          "TransId=%7\r\nMaxMoney=%8")
        .arg(patientId)
        .arg(visitId)
        .arg(payerKind)
        .arg(amount.ToFixed(2), qn::StrToHex(memo), billNo)
        .arg(transId)
        .arg(maxMoney.ToFixed(2));
}

void CommonCardPOS::ReadReply(const QString& reply, qn::Money& amount, qint64& transId, QString& text) {
    const qn::TParamText lines(reply);
    amount = qn::Money::Parse(lines.Text(QStringLiteral("TransAmountOk"))).value_or(qn::Money());
    transId = lines.Text(QStringLiteral("TransId")).toLongLong();
    text = qn::HexToText(lines.Text(QStringLiteral("TransHISNo")));
}

bool CommonCardPOS::MemberConsume(QnRef<IQNIDCard> service, int patientId, int visitId, int payerKind,
                                  qn::Money& amount, const QString& memo, const QString& billNo,
                                  qint64& transId, QString& text, qn::Money maxMoney, int mode,
                                  QString* error) {
    text = ConsumeRequest(patientId, visitId, payerKind, amount, memo, billNo, transId, maxMoney);
    const bool ok = MemberCardExecute(std::move(service), 1, text, mode, error);
    // Cleared before the reply is read, so a failed spend answers an amount of 0 rather than the
    // one requested.
    amount = qn::Money();
    if (ok)
        ReadReply(text, amount, transId, text);
    return ok;
}

int CommonCardPOS::Query(qint64 transId, qn::Money& amount, qint64& serviceId, QString& text,
                         QString* error) {
    QString reply = QStringLiteral("TransId=%1").arg(transId);
    if (!MemberCardExecute(QnRef<IQNIDCard>(), 3, reply, 9, error))
        return -1;
    // Any state other than 1 counts as a spend not made; the reply is read only for a spend that
    // was made.
    if (qn::TParamText(reply).Int(QStringLiteral("TransState")) != 1)
        return 0;
    ReadReply(reply, amount, serviceId, text);
    return 1;
}
