/*
 * Refunds a deposit through the service that took it. Run reads the bill's record, taking VBL11 as
 * the original transaction number and VBL13 as the amount. For kind "09", RefundWechatScan builds
 * a signed GET from the configured WeChat settings, sends it through HttpGet and parses the XML
 * reply. For kind "11", the refund goes to TMobilePayment::RefundByCommand. Both paths keep the
 * refund intent's id in intent_ and write the refund's number back into VBL11. Booked must follow
 * the save of the refund: it turns a Paid intent into Booked and clears intent_.
 */
#include "package/features/deposits/wechatrefund.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/db/coredm.h"
#include "package/features/deposits/mobilepayment.h"
#include "package/features/deposits/mobilepaytexts.h"
#include "package/features/deposits/netpayrecord.h"
#include "package/features/deposits/prepaybill.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

namespace {

// An absent field or a table with no row gives an empty text, so a missing column reads as "no
// value" instead of failing. Otherwise the answer is the field's trimmed text.
QString RecordText(TMemTable& record, const char* field) {
    const TMemField* f = record.FindField(QString::fromLatin1(field));
    return f && !record.IsEmpty() ? f->AsString().trimmed() : QString();
}

// Only enters edit state when the record is not already editing. Nothing here posts the change.
void SetRecordText(TMemTable& record, const char* field, const QString& value) {
    if (!record.Editing())
        record.Edit();
    record.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

// Answers a direct child of the root only when the root element is <xml>; any other root, or no
// such child, gives an empty text. Example: <xml><result_code>SUCCESS</result_code></xml> with
// name "result_code" gives "SUCCESS".
QString XmlText(const QDomDocument& doc, const char* name) {
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("xml"))
        return QString();
    const QDomElement e = root.firstChildElement(QString::fromLatin1(name));
    return e.isNull() ? QString() : e.text().trimmed();
}

// Unlike XmlText, this does not check the root's tag. It tells an absent element apart from one
// whose text is empty.
bool HasXml(const QDomDocument& doc, const char* name) {
    return !doc.documentElement().firstChildElement(QString::fromLatin1(name)).isNull();
}

} // namespace

// All four settings come from the same parameter group and differ only in the third argument: 9
// for the address, 1, 2 and 3 for the identifiers and key. Each is trimmed, so a setting of blanks
// counts as empty.
TWeChatConfig TWeChatConfig::Read() {
    TQnApplication& app = QnApplication();
    TWeChatConfig c;
    c.Url = app.ReadUserParameter(7100, 7101001, 9, 1).trimmed();
    c.AppId = app.ReadUserParameter(7100, 7101001, 1, 1).trimmed();
    c.MchId = app.ReadUserParameter(7100, 7101001, 2, 1).trimmed();
    c.ApiKey = app.ReadUserParameter(7100, 7101001, 3, 1).trimmed();
    return c;
}

int TMobileRefund::HttpGet(const QString& url, QString& statusText, QString& reply) {
    QString timeout;
    const int seconds =
        QnApplication().ReadConfig(QStringLiteral(".TimeOut"), timeout) == 1 && timeout.toInt() > 0
            ? timeout.toInt()
            : 30;
    QNetworkAccessManager manager;
    QNetworkRequest request{QUrl(url, QUrl::StrictMode)};
    request.setTransferTimeout(seconds * 1000);
    QNetworkReply* answer = manager.get(request);
    QEventLoop loop;
    QObject::connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // With no HTTP response the status attribute is invalid and converts to 0.
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    statusText = status > 0 ? QStringLiteral("%1 %2").arg(status).arg(
                                  answer->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                            : answer->errorString();
    reply = QString::fromUtf8(answer->readAll());
    answer->deleteLater();
    return status;
}

// The intent is written before the request, so a refund whose reply is lost is still on record. An
// intent that already reads Paid answers its stored number, and nothing is sent again. Missing
// settings, a missing trade number, amounts below a fen, an HTTP error, or an empty or malformed
// reply all raise. A well-formed reply whose result_code is not SUCCESS records Failed and answers
// false.
bool TMobileRefund::RefundWechatScan(qint64 depositId, const QString& tradeNo, qn::Money paid,
                                     qn::Money refund, QString& refundId) {
    const TWeChatConfig config = TWeChatConfig::Read();
    // Given back in the database alone it would never reach the patient.
    if (config.Url.isEmpty())
        throw EQnError(QStringLiteral("未设置微信扫码退费地址，不能退费。"));
    if (tradeNo.isEmpty())
        throw EQnError(QStringLiteral("原微信支付单号为空，不能退费。"));
    const std::optional<qint64> refundFen = mobilepay::Fen(refund);
    const std::optional<qint64> totalFen = mobilepay::Fen(paid);
    // When Fen gives no value for either amount, the refund stops before any intent is written.
    if (!refundFen || !totalFen)
        throw EQnError(QStringLiteral("退费金额不能含有分以下的金额。"));
    TMemTable& record = bill_.Record();
    const int patient = RecordText(record, "VAA01").toInt();
    const int visit = RecordText(record, "VAA07").toInt();
    QString order;
    // The order text RF<depositId> ties the intent to the deposit. Reading it back right after
    // Begin is what reveals a refund already given back but never saved.
    intent_ = TMobilePayment::Begin(2, depositId, QStringLiteral("09"), RecordText(record, "VBL14"), patient,
                                    visit, refund, QStringLiteral("RF%1").arg(depositId), order);
    const TNetPayIntent known = TMobilePayment::Read(intent_);
    if (known.State == netpay::Paid) {
        refundId = known.Number; // given back before and never saved: saved now
        return true;
    }
    // The deposit id is sent as the refund number, so every retry for a deposit names the same
    // refund. For example, deposit 5012 always sends "5012".
    const QString refundNo = QString::number(depositId);
    const QString nonce = QString::number(QRandomGenerator::global()->bounded(1, 65535));
    QString sign;
    // The signature is asked of the host's configuration, with the signing text appended to the
    // key name. No answer, or an empty one, stops the refund before anything is sent.
    if (QnApplication().ReadConfig(QStringLiteral(".WeChatRefundSign ") +
                                       mobilepay::RefundSignText(config.ApiKey, config.AppId, config.MchId,
                                                                 refundNo, tradeNo, *refundFen, *totalFen,
                                                                 nonce),
                                   sign) != 1 ||
        sign.isEmpty())
        throw EQnError(QStringLiteral("未设置微信扫码退费签名密钥，请联系医院管理员。"));
    const QString url = config.Url + u'?' +
                        mobilepay::RefundQuery(config.AppId, config.MchId, refundNo, tradeNo, *refundFen,
                                               *totalFen, nonce, sign);
    QnApplication().WriteLog(0, QStringLiteral("预交款退费"), QStringLiteral("微信扫码退费"),
                             mobilepay::Redacted(url));
    QString status;
    QString reply;
    // Any status other than 200 raises with the status text and leaves the intent as Begin wrote
    // it.
    if (HttpGet(url, status, reply) != 200)
        throw EQnError(QStringLiteral("连接微信扫码退费地址失败：") + status);
    if (reply.trimmed().isEmpty())
        throw EQnError(QStringLiteral("微信扫码退费失败。") + reply);
    QnApplication().WriteLog(0, QStringLiteral("预交款退费"), QStringLiteral("微信扫码退费返回"), reply);
    QDomDocument doc;
    // A reply that is not XML, or has no return_code of SUCCESS at the <xml> root, means the call
    // itself failed. The intent is closed Failed with at most 255 characters of the reply, and the
    // caller gets an exception.
    if (!doc.setContent(reply) || !HasXml(doc, "return_code") ||
        XmlText(doc, "return_code") != QLatin1String("SUCCESS")) {
        TMobilePayment::Record(intent_, netpay::Failed, qn::Money(), QString(), reply.left(255));
        throw EQnError(QStringLiteral("微信扫码退费失败原因。") + reply);
    }
    const QString result = XmlText(doc, "result_code");
    // The call worked but the service refused. This is recorded Failed and answers false, so Run
    // raises its own message.
    if (result != QLatin1String("SUCCESS")) {
        TMobilePayment::Record(intent_, netpay::Failed, qn::Money(), QString(), reply.left(255));
        return false;
    }
    // When the reply carries no refund_id, the original trade number is used as the refund's
    // number.
    refundId = HasXml(doc, "refund_id") ? XmlText(doc, "refund_id") : tradeNo;
    // The intent becomes Paid, not Booked: the deposit refund is not saved yet, and Booked marks
    // it after the save.
    TMobilePayment::Record(intent_, netpay::Paid, refund, refundId, QString());
    int recordId = 0;
    // The net-pay record carries the negated refund as Amount and the original trade number as
    // AOldBillNo, with the deposit id as both bill numbers.
    SaveNetPayRecord(RequireCoreDM(), recordId,
                     QStringList{QStringLiteral("VBL01=") + refundNo, QStringLiteral("BillNo=") + refundNo,
                                 QStringLiteral("ACF01=2"), QStringLiteral("APlace=4"),
                                 QStringLiteral("Amount=") + (-refund).ToText(),
                                 QStringLiteral("AOldBillNo=") + tradeNo}
                         .join(QStringLiteral("\r\n")),
                     1, result + QStringLiteral(" 原微信支付单号：") + tradeNo, refundId, 2,
                     QStringLiteral("微信扫码退费"), 0);
    return true;
}

// intent_ is cleared first, so a refund that raises leaves nothing for Booked to mark. A
// non-positive amount or deposit id does nothing, and so does any kind other than "09" or "11".
// The whole VBL13 amount is given back, because it is passed as both the paid and the refunded
// amount.
void TMobileRefund::Run(qint64 depositId, const QString& kind, const QString& method) {
    intent_ = 0;
    TMemTable& record = bill_.Record();
    const QString number = RecordText(record, "VBL11");
    const qn::Money amount = record.FieldByName(QStringLiteral("VBL13")).AsMoney();
    if (amount <= qn::Money() || depositId <= 0)
        return;
    if (kind == QLatin1String("09")) {
        QString refundId;
        if (!RefundWechatScan(depositId, number, amount, amount, refundId))
            throw EQnError(QStringLiteral("微信扫码退费失败。"));
        SetRecordText(record, "VBL11", refundId);
    } else if (kind == QLatin1String("11")) {
        if (number.isEmpty())
            throw EQnError(QStringLiteral("原支付交易号为空，不能退费。"));
        TMobilePayment payment(0, deposits::Parameter(103010, 312));
        TNetPayIntent refund;
        QString error;
        if (!payment.RefundByCommand(method, RecordText(record, "VAA01").toInt(),
                                     RecordText(record, "VAA07").toInt(), depositId, amount, number, refund,
                                     error))
            throw EQnError(error.isEmpty() ? method + QStringLiteral("退费失败。")
                                           : method + QStringLiteral("退费失败。") + error);
        // A command that succeeds but confirms nothing is treated as a failure, so a refund of
        // zero is never saved.
        if (refund.Confirmed <= qn::Money())
            throw EQnError(method + QStringLiteral("退费异常，金额为0"));
        intent_ = refund.Id;
        SetRecordText(record, "VBL11", refund.Number);
    }
}

// The intent is read again and booked only when it is Paid, so a failed or unanswered intent stays
// as it is. intent_ is cleared in every case.
void TMobileRefund::Booked() {
    if (intent_ > 0 && TMobilePayment::Read(intent_).State == netpay::Paid)
        TMobilePayment::Record(intent_, netpay::Booked, TMobilePayment::Read(intent_).Confirmed, QString(),
                               QString());
    intent_ = 0;
}
