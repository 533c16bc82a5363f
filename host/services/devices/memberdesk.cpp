/*
 * Simulates the member desk behind one mutex that serialises every public call, including the
 * Operator callbacks Run makes while holding it. Run logs the request, then routes it to Consume
 * for a spend, to Query for a status check, or to the pay-for-another reply chain. spends_, keyed
 * by the package's TransId, is the record that makes a resent spend and a later query agree.
 */
#include "host/services/devices/memberdesk.h"

#include "common/paramtext.h"

#include <QDomDocument>

namespace qnhost {

namespace {

constexpr qint64 kServiceBase = 660000000;

// Upper-case hex of the UTF-8 bytes, used for the reference in replies.
QString Hex(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex().toUpper());
}

// An odd trailing hex digit is dropped before decoding, so "4142F" decodes as "4142".
QString FromHex(const QString& hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex.left(hex.size() / 2 * 2).toLatin1()));
}

} // namespace

void MemberDesk::Queue(MemberOutcome outcome) {
    QMutexLocker lock(&mutex_);
    queued_.enqueue(outcome);
}

void MemberDesk::QueueReply(const QString& reply) {
    QMutexLocker lock(&mutex_);
    replies_.enqueue(reply);
}

void MemberDesk::SetOnline(bool online) {
    QMutexLocker lock(&mutex_);
    online_ = online;
}

QStringList MemberDesk::Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

qn::Money MemberDesk::Spent() const {
    QMutexLocker lock(&mutex_);
    qn::Money spent;
    for (const Spend& s : spends_)
        spent += s.amount;
    return spent;
}

QString MemberDesk::Reply(const Spend& spend) const {
    return QStringLiteral("TransAmountOk=%1\r\nTransId=%2\r\nTransHISNo=%3")
        .arg(spend.amount.ToFixed(2))
        .arg(spend.serviceId)
        .arg(Hex(spend.reference));
}

int MemberDesk::Run(int operation, int mode, QString& text, QString& error) {
    QMutexLocker lock(&mutex_);
    requests_.append(text);
    // Offline, a request is still logged but nothing else happens.
    if (!online_) {
        error = QStringLiteral("会员消费接口连接失败.");
        return 0;
    }
    if (operation == 3)
        return Query(text, error);
    if (operation != 1) {
        error = QStringLiteral("会员消费接口不支持操作[%1].").arg(operation);
        return 0;
    }
    if (mode != 2)
        return Consume(text, error);
    QString reply;
    // The reply comes from a queued reply first, then from the operator (whose none becomes
    // empty), then from the echo of what was sent. An empty reply from any of them is reported as
    // a cancel.
    if (!replies_.isEmpty())
        reply = replies_.dequeue();
    else if (PayForAnotherOperator)
        reply = PayForAnotherOperator(text).value_or(QString());
    else
        reply = EchoPayForAnother(text);
    if (reply.isEmpty()) {
        error = QStringLiteral("操作员取消了代付.");
        return 0;
    }
    text = reply;
    return 1;
}

int MemberDesk::Consume(QString& text, QString& error) {
    const qn::TParamText request(text);
    MemberSpendRequest spend;
    spend.text = text;
    spend.transId = request.Text(QStringLiteral("TransId")).toLongLong();
    spend.amount = qn::Money::Parse(request.Text(QStringLiteral("TransAmount"))).value_or(qn::Money());
    spend.memo = FromHex(request.Text(QStringLiteral("Memo")));
    spend.billNo = request.Text(QStringLiteral("BillNo"));
    // A spend sent again is answered as before, never made twice.
    if (spend.transId > 0 && spends_.contains(spend.transId)) {
        text = Reply(spends_.value(spend.transId));
        return 1;
    }
    // The amount is checked only after the resend check, so a resend is answered from the record
    // whatever amount it now carries.
    if (spend.amount <= qn::Money()) {
        error = QStringLiteral("会员卡消费金额必须大于0.");
        return 0;
    }
    const MemberOutcome outcome =
        !queued_.isEmpty() ? queued_.dequeue() : (Operator ? Operator(spend) : MemberOutcome::Confirm);
    switch (outcome) {
    case MemberOutcome::Refuse:
        error = QStringLiteral("会员卡消费被拒绝：密码错误.");
        return 0;
    case MemberOutcome::NoAnswer:
        error = QStringLiteral("会员消费接口响应超时.");
        return 0;
    case MemberOutcome::Confirm:
    case MemberOutcome::ConfirmReplyLost:
    case MemberOutcome::ConfirmAndGoOffline:
        break;
    }
    // Service ids count up from kServiceBase, so the first spend gets 660000001. A TransId of zero
    // or less is not recorded, so such a spend can be neither deduplicated nor queried.
    const Spend made{spend.amount, kServiceBase + next_++, QStringLiteral("HY%1").arg(spend.transId)};
    if (spend.transId > 0)
        spends_.insert(spend.transId, made);
    if (outcome == MemberOutcome::ConfirmAndGoOffline)
        online_ = false;
    // The lost-reply outcomes keep the recorded spend but answer like a timeout; that is what lets
    // a later query or resend find it.
    if (outcome != MemberOutcome::Confirm) {
        error = QStringLiteral("会员消费接口响应超时.");
        return 0;
    }
    text = Reply(made);
    return 1;
}

int MemberDesk::Query(QString& text, QString& error) const {
    const qint64 transId = qn::TParamText(text).Text(QStringLiteral("TransId")).toLongLong();
    if (transId <= 0) {
        error = QStringLiteral("没有指定会员卡消费.");
        return 0;
    }
    const auto found = spends_.constFind(transId);
    // State 1 is followed by the same reply a successful spend gave.
    text = found == spends_.constEnd() ? QStringLiteral("TransState=0")
                                       : QStringLiteral("TransState=1\r\n") + Reply(*found);
    return 1;
}

QString MemberDesk::EchoPayForAnother(const QString& request) {
    QDomDocument doc;
    if (!doc.setContent(request))
        return QString();
    QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("Trans"))
        return QString();
    // Amounts that do not parse count as zero. The total is written on the root, and the document
    // is returned otherwise unchanged in compact form.
    qn::Money total;
    for (QDomElement ie = root.firstChildElement(QStringLiteral("Ie")); !ie.isNull();
         ie = ie.nextSiblingElement(QStringLiteral("Ie")))
        total += qn::Money::Parse(ie.attribute(QStringLiteral("Money"))).value_or(qn::Money());
    root.setAttribute(QStringLiteral("Money"), total.ToText());
    return doc.toString(-1);
}

} // namespace qnhost
