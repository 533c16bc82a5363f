/*
 * Holds the process's single bank-card terminal client behind a pointer that is filled on first
 * use. Instance makes the client, opening the terminal once and deciding whether it is available;
 * Release drops it, so the next Instance opens the terminal again. Pay and Refund build a request,
 * run transaction 1 or 2 through Execute and read the reply back into the same text. Query asks
 * about a transaction by our id. Execute raises when the terminal is unavailable, so Query checks
 * availability itself and answers -1 instead.
 */
#include "package/features/deposits/commonpos.h"

#include "common/paramtext.h"
#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"

#include <memory>

namespace {

std::unique_ptr<TCommonPOS>& Holder() {
    static std::unique_ptr<TCommonPOS> pos;
    return pos;
}

} // namespace

TCommonPOS& TCommonPOS::Instance() {
    if (!Holder())
        Holder().reset(new TCommonPOS());
    return *Holder();
}

void TCommonPOS::Release() {
    Holder().reset();
}

TCommonPOS::TCommonPOS() {
    // A terminal that is missing or cannot be opened leaves the client unavailable; the bill
    // then hides "银行卡".
    try {
        client_ = QnApplication().GetService(QStringLiteral("IQNPOSClient"), 0).As<IQNPOSClient>();
        if (!client_)
            return;
        client_->SelectDevice(QStringLiteral("UnionPayPOS"));
        bool opened = false;
        int state = 0;
        // Available only if Open succeeds and reports opened, and State succeeds with state 1;
        // otherwise the terminal's reason is kept.
        if (qn::Succeeded(client_->Open(opened)) && opened && qn::Succeeded(client_->State(state)))
            available_ = state == 1;
        if (!available_)
            client_->GetLastError(lastError_);
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
        available_ = false;
    }
}

bool TCommonPOS::Execute(int kind, QString& text) {
    if (!available_)
        throw EQnError(QStringLiteral("设备不可以，打开或初始化失败。"));
    int result = 0;
    lastError_.clear();
    // Only a result of exactly 1 succeeds. lastError_ is cleared first, so it never carries an
    // earlier call's reason.
    if (!qn::Succeeded(client_->Transaction(kind, text, result)) || result != 1) {
        client_->GetLastError(lastError_);
        return false;
    }
    return true;
}

QString TCommonPOS::PayRequest(int patientId, int visitId, int payerKind, qn::Money amount,
                               const QString& memo, const QString& billNo, qint64 transId, qn::Money maxMoney,
                               qn::Money deposit, const QString& transList) {
    // A payment of 100 with a 5000 ceiling and a 300 deposit gives "TransAmount=100.00",
    // "MaxMoney=5000.00" and "YJK=300.00"; the trans list goes last, unchanged.
    return QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nACF01=%3\r\nTransAmount=%4\r\nMemo=%5\r\nBillNo=%6\r\n"
                          "TransId=%7\r\nMaxMoney=%8\r\nYJK=%9\r\nTransList=%10")
        .arg(patientId)
        .arg(visitId)
        .arg(payerKind)
        .arg(amount.ToFixed(2), qn::StrToHex(memo), billNo)
        .arg(transId)
        .arg(maxMoney.ToFixed(2), deposit.ToFixed(2), transList);
}

QString TCommonPOS::RefundRequest(int patientId, int visitId, int payerKind, qint64 earlierTransaction,
                                  qn::Money amount, const QString& memo, qint64 transId,
                                  const QString& transList) {
    return QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nACF01=%3\r\nFAF01=%4\r\nTransAmount=%5\r\nMemo=%6\r\n"
                          "TransId=%7\r\nTransList=%8")
        .arg(patientId)
        .arg(visitId)
        .arg(payerKind)
        .arg(earlierTransaction)
        .arg(amount.ToFixed(2), qn::StrToHex(memo))
        .arg(transId)
        .arg(transList);
}

void TCommonPOS::ReadReply(const QString& reply, qn::Money& amount, qint64& transId, QString& text) {
    const qn::TParamText lines(reply);
    amount = qn::Money::Parse(lines.Text(QStringLiteral("TransAmountOk"))).value_or(qn::Money());
    transId = lines.Text(QStringLiteral("TransId")).toLongLong();
    text = qn::HexToText(lines.Text(QStringLiteral("TransHISNo")));
}

bool TCommonPOS::Pay(int patientId, int visitId, int payerKind, qn::Money& amount, const QString& memo,
                     const QString& billNo, qint64& transId, QString& text, qn::Money maxMoney,
                     qn::Money deposit) {
    // The text coming in is the trans list; going out, it is the reply's decoded "TransHISNo".
    text = PayRequest(patientId, visitId, payerKind, amount, memo, billNo, transId, maxMoney, deposit, text);
    const bool ok = Execute(1, text);
    // Reset before the reply is read, so a failed payment answers 0 and leaves the caller's
    // transId untouched.
    amount = qn::Money();
    if (ok)
        ReadReply(text, amount, transId, text);
    return ok;
}

bool TCommonPOS::Refund(int patientId, int visitId, int payerKind, qint64 earlierTransaction,
                        qn::Money& amount, const QString& memo, qint64& transId, QString& text) {
    text = RefundRequest(patientId, visitId, payerKind, earlierTransaction, amount, memo, transId, text);
    const bool ok = Execute(2, text);
    amount = qn::Money();
    if (ok)
        ReadReply(text, amount, transId, text);
    return ok;
}

int TCommonPOS::Query(qint64 transId, qn::Money& amount, QString& text, qint64& terminalId) {
    text = QStringLiteral("TransId=%1").arg(transId);
    // Availability is tested first because Execute would raise on an unavailable terminal; -1
    // means the outcome is unknown.
    if (!available_ || !Execute(IQNPOSClient::Query, text)) {
        if (!available_)
            lastError_ = QStringLiteral("设备不可以，打开或初始化失败。");
        return -1;
    }
    const int state = qn::TParamText(text).Int(QStringLiteral("TransState"));
    // States 1 and 2 carry a reply worth reading and are returned as they are; any other state
    // means nothing was made.
    if (state != 1 && state != 2)
        return 0;
    ReadReply(text, amount, terminalId, text);
    return state;
}
