/*
 * Simulates a payment platform, keeping each order by bill number in orders_ with state 0 waiting,
 * 1 paid or 2 closed, plus the amount refunded. Run logs each call and handles offline and stale
 * answers, then hands action 1 to Pay and action 3 to Query. Command maps the common HTTP command
 * text onto Run and Refund. Outcomes come from queued_, then Operator, then approval, and Operator
 * is called with mutex_ released because it may wait for a person.
 */
#include "host/services/devices/netpaygateway.h"

#include "common/paramtext.h"

namespace qnhost {

namespace {

const QString kCommandService = QStringLiteral("IQNCommonHttpCmd");

// Any service name containing "AliPay" in any case counts; it selects the payment-id prefix and
// the TradeNo key.
bool IsAlipay(const QString& service) {
    return service.contains(QLatin1String("AliPay"), Qt::CaseInsensitive);
}

} // namespace

void NetPayGateway::Queue(NetPayOutcome outcome) {
    QMutexLocker lock(&mutex_);
    queued_.enqueue(outcome);
}

QStringList NetPayGateway::Requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

qn::Money NetPayGateway::Held() const {
    QMutexLocker lock(&mutex_);
    qn::Money held;
    // Counts what paid orders still hold after refunds: a 50.00 order refunded 20.00 adds 30.00,
    // while waiting and closed orders add nothing.
    for (const Order& o : orders_)
        if (o.state == 1)
            held += o.amount - o.refunded;
    return held;
}

int NetPayGateway::Payments() const {
    QMutexLocker lock(&mutex_);
    int n = 0;
    for (const Order& o : orders_)
        n += o.state == 1 ? 1 : 0;
    return n;
}

QStringList NetPayGateway::Waiting() const {
    QMutexLocker lock(&mutex_);
    QStringList waiting;
    for (auto it = orders_.cbegin(); it != orders_.cend(); ++it)
        if (it->state == 0)
            waiting.append(it.key());
    return waiting;
}

void NetPayGateway::Finish(const QString& billNo, bool paid) {
    QMutexLocker lock(&mutex_);
    auto it = orders_.find(billNo);
    if (it != orders_.end() && it->state == 0)
        it->state = paid ? 1 : 2;
}

NetPayOutcome NetPayGateway::Decide(const NetPayRequest& request) {
    {
        QMutexLocker lock(&mutex_);
        if (!queued_.isEmpty())
            return queued_.dequeue();
    }
    // Asked outside the lock: the operator's window waits for a person.
    return Operator ? Operator(request) : NetPayOutcome::Approve;
}

QString NetPayGateway::Reply(const QString& billNo, const Order& order, bool query) const {
    QStringList lines;
    if (query)
        lines << QStringLiteral("TradeState=%1")
                     .arg(order.state == 1   ? QStringLiteral("SUCCESS")
                          : order.state == 0 ? QStringLiteral("USERPAYING")
                                             : QStringLiteral("CLOSED"));
    // Only a paid order reports its amount; waiting and closed orders report "0".
    const QString amount = order.state == 1 ? order.amount.ToText() : QStringLiteral("0");
    // Common-command replies use BillID, PayBillNo and Money and always carry the amount; other
    // services use BillNo and TradeNo or WXPayID.
    if (order.service == kCommandService) {
        lines << QStringLiteral("BillID=") + billNo << QStringLiteral("PayBillNo=") + order.payId
              << QStringLiteral("Money=") + amount;
        return lines.join(QStringLiteral("\r\n"));
    }
    lines << QStringLiteral("BillNo=") + billNo
          << (IsAlipay(order.service) ? QStringLiteral("TradeNo=") : QStringLiteral("WXPayID=")) +
                 order.payId;
    // A NoAmount order leaves PayAmount out of the pay reply but not out of a query reply.
    if (!order.noAmount || query)
        lines << QStringLiteral("PayAmount=") + amount;
    return lines.join(QStringLiteral("\r\n"));
}

int NetPayGateway::Run(const QString& service, int action, QString& text, QString& error) {
    {
        QMutexLocker lock(&mutex_);
        // Each call is logged as service:action:text before the offline check, so refused calls
        // appear in Requests too.
        requests_.append(service + u':' + QString::number(action) + u':' + text);
        if (!online) {
            error = QStringLiteral("支付平台连接超时");
            return 0;
        }
        // An answer delivered twice arrives as the answer to whatever is asked next.
        if (!stale_.isEmpty()) {
            // The stale answer is used once, whatever action or bill the call asked about.
            text = stale_;
            stale_.clear();
            return 1;
        }
    }
    // The lock is released before dispatch because Query and Pay take mutex_ themselves.
    if (action == 3)
        return Query(text, error);
    if (action == 1)
        return Pay(service, text, error);
    error = QStringLiteral("不支持的操作[%1]").arg(action);
    return 0;
}

int NetPayGateway::Query(QString& text, QString& error) {
    const qn::TParamText asked(text);
    // BillNo is read first with BillID as the fallback, so queries from both service kinds find
    // the order.
    const QString billNo = asked.Text(QStringLiteral("BillNo"), asked.Text(QStringLiteral("BillID")));
    NetPayRequest waiting;
    {
        QMutexLocker lock(&mutex_);
        const auto it = orders_.constFind(billNo);
        // The operator is asked only about a waiting order, only when no outcome is queued and
        // Operator is set; a queued outcome is left for the next pay.
        if (it != orders_.constEnd() && it->state == 0 && queued_.isEmpty() && Operator)
            waiting = {it->service, billNo, it->amount, text};
    }
    // An order the patient was still paying: the operator says what became of it.
    if (!waiting.billNo.isEmpty()) {
        const NetPayOutcome outcome = Operator(waiting);
        // Any other outcome, such as Scanning, leaves the order waiting, and the query reports
        // USERPAYING.
        if (outcome == NetPayOutcome::Approve || outcome == NetPayOutcome::Decline)
            Finish(billNo, outcome == NetPayOutcome::Approve);
    }
    QMutexLocker lock(&mutex_);
    const auto it = orders_.constFind(billNo);
    if (it == orders_.constEnd()) {
        // An order the service never received: nothing was paid.
        text = QStringLiteral("TradeState=NOTPAY\r\nBillNo=%1").arg(billNo);
        return 1;
    }
    text = Reply(billNo, *it, true);
    error.clear();
    return 1;
}

int NetPayGateway::Pay(const QString& service, QString& text, QString& error) {
    const qn::TParamText asked(text);
    NetPayRequest request;
    request.service = service;
    request.text = text;
    request.billNo = service == kCommandService ? asked.Text(QStringLiteral("BillID"))
                                                : asked.Text(QStringLiteral("BillNo"));
    request.amount = qn::Money::Parse(asked.Text(service == kCommandService ? QStringLiteral("BillAmount")
                                                                            : QStringLiteral("Amount")))
                         .value_or(qn::Money());
    // A bill with no number, or an amount that is missing, unparseable, zero or negative, is
    // refused before anything is recorded.
    if (request.billNo.isEmpty() || request.amount <= qn::Money()) {
        error = QStringLiteral("订单号或金额无效");
        return 0;
    }
    {
        // An order known already is answered as it stands: never paid twice.
        QMutexLocker lock(&mutex_);
        const auto known = orders_.constFind(request.billNo);
        if (known != orders_.constEnd()) {
            // A paid order gets its pay reply again, and a waiting or closed one is refused with
            // its state's reason, so the same bill is never charged twice.
            if (known->state == 1) {
                text = Reply(request.billNo, *known, false);
                return 1;
            }
            error = known->state == 0 ? QStringLiteral("等待用户支付") : QStringLiteral("订单已关闭");
            return 0;
        }
    }
    const NetPayOutcome outcome = Decide(request);
    QMutexLocker lock(&mutex_);
    if (outcome == NetPayOutcome::TimeOut) {
        error = QStringLiteral("支付平台连接超时");
        return 0;
    }
    Order order;
    order.service = service;
    order.amount =
        outcome == NetPayOutcome::WrongAmount ? request.amount + qn::Money::FromUnits(100) : request.amount;
    // A payment id is a service prefix plus next_ padded to 12 digits (next_ 7 ends in
    // 000000000007); refund ids draw from the same counter.
    order.payId = QStringLiteral("%1%2")
                      .arg(IsAlipay(service) ? QStringLiteral("2088") : QStringLiteral("4200"))
                      .arg(next_++, 12, 10, QLatin1Char('0'));
    // Every outcome except TimeOut creates an order: Decline closed, Scanning waiting, all others
    // paid.
    order.state = outcome == NetPayOutcome::Decline ? 2 : outcome == NetPayOutcome::Scanning ? 0 : 1;
    order.noAmount = outcome == NetPayOutcome::NoAmount;
    orders_.insert(request.billNo, order);
    switch (outcome) {
    case NetPayOutcome::Decline:
        error = QStringLiteral("用户取消支付");
        return 0;
    case NetPayOutcome::Scanning:
        error = QStringLiteral("等待用户支付");
        return 0;
    case NetPayOutcome::ApproveReplyLost:
        error = QStringLiteral("支付平台应答超时");
        return 0;
    // OtherOrder answers with the bill number plus an X, while the real bill is stored as paid.
    case NetPayOutcome::OtherOrder:
        text = Reply(request.billNo + QStringLiteral("X"), order, false);
        return 1;
    // The same reply is kept in stale_ and returned by the next Run call.
    case NetPayOutcome::AnswerTwice:
        text = Reply(request.billNo, order, false);
        stale_ = text;
        return 1;
    default:
        text = Reply(request.billNo, order, false);
        return 1;
    }
}

int NetPayGateway::Command(int command, QString& text) {
    Q_UNUSED(command);
    const qn::TParamText asked(text);
    QString error;
    int result = 0;
    // ATYPE 1 and 3 go through Run and 2 is a refund; any other value fails with the default
    // message.
    const int action = asked.Int(QStringLiteral("ATYPE"));
    if (action == 1 || action == 3) {
        result = Run(kCommandService, action, text, error);
    } else if (action == 2) {
        QString refundId;
        // The amount is cut to whole fen: Units() 12345 gives 123 fen, and the reply shows
        // FromUnits(12300).
        const qint64 fen =
            qn::Money::Parse(asked.Text(QStringLiteral("BillAmount"))).value_or(qn::Money()).Units() / 100;
        // TKM names the original order (bill number or payment id), and BillID is the refund's own
        // number, which keys refunds_.
        result = Refund(asked.Text(QStringLiteral("TKM")), asked.Text(QStringLiteral("BillID")), fen,
                        refundId, error)
                     ? 1
                     : 0;
        if (result)
            text = QStringLiteral("PayBillNo=%1\r\nMoney=%2")
                       .arg(refundId, qn::Money::FromUnits(fen * 100).ToText());
    }
    // A failure replaces the whole text with ErrMsg, using the default message when no error was
    // given.
    if (result < 1)
        text = QStringLiteral("ErrMsg=") + (error.isEmpty() ? QStringLiteral("支付失败") : error);
    return result;
}

bool NetPayGateway::Refund(const QString& order, const QString& refundNo, qint64 fen, QString& refundId,
                           QString& error) {
    QMutexLocker lock(&mutex_);
    requests_.append(QStringLiteral("Refund:%1:%2:%3").arg(order, refundNo).arg(fen));
    // A refund number already used returns its first refund id without checking amounts again.
    if (const auto done = refunds_.constFind(refundNo); done != refunds_.constEnd()) {
        refundId = *done; // asked again: the same refund, given once
        return true;
    }
    auto it = orders_.find(order);
    if (it == orders_.end())
        for (auto o = orders_.begin(); o != orders_.end(); ++o)
            if (o->payId == order)
                it = o;
    if (it == orders_.end() || it->state != 1) {
        error = QStringLiteral("原订单不存在或未支付");
        return false;
    }
    const qn::Money amount = qn::Money::FromUnits(fen * 100);
    // A refund must be above zero and, together with earlier refunds, at most the order amount: on
    // a 50.00 order, 30.00 refunded and then 25.00 fails.
    if (amount <= qn::Money() || it->refunded + amount > it->amount) {
        error = QStringLiteral("退款金额超过可退金额");
        return false;
    }
    it->refunded += amount;
    refundId = QStringLiteral("5030%1").arg(next_++, 12, 10, QLatin1Char('0'));
    refunds_.insert(refundNo, refundId);
    return true;
}

} // namespace qnhost
