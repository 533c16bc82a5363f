/*
 * Runs a scanned mobile deposit in the bill's order. A begin procedure records the payment and
 * hands back its id and order number, and the gateway is asked to pay that order. A result
 * procedure then records the outcome. The deposit is booked with the gateway's transaction number
 * only after the reply matches the order and the amount.
 */
#include "bench/netpayoperations.h"

#include "common/paramtext.h"
#include "database/engine/query.h"
#include "database/seed/demodeposits.h"
#include "host/services/devices/netpaygateway.h"
#include "package/features/deposits/mobilepaytexts.h"

#include <QDateTime>

#include <stdexcept>

namespace bench {

namespace {

// The gateway service name that every call passes.
const QString kService = QStringLiteral("IQNNetPOSWeChat");

// A failed payment also gets a fixed reason in FHP09; a successful one leaves it empty.
void Answer(qndb::Connection& db, qint64 payment, int state, qn::Money amount, const QString& number) {
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral("Exec QNPatient_NetPay_Result :FHP01, :FHP07, :FHP06, :FHP08, :FHP09"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("FHP01")).SetInteger(payment);
    p.ByName(QStringLiteral("FHP07")).SetInteger(state);
    p.ByName(QStringLiteral("FHP06")).SetMoney(amount);
    p.ByName(QStringLiteral("FHP08")).SetText(number);
    p.ByName(QStringLiteral("FHP09")).SetText(state == 1 ? QString() : QStringLiteral("用户取消支付"));
    q.Execute();
}

} // namespace

qint64 CollectByScan(qndb::Connection& db, qnhost::NetPayGateway& service, qint64 patient, qint64 stay,
                     qn::Money amount) {
    qndb::Query begin(&db, true);
    // FHP01 and FHP02 are outputs: the payment id and the order number the gateway is then asked
    // to pay.
    begin.SetSql(QStringLiteral("Exec QNPatient_NetPay_Begin :FHP01 out, :FHP02 out, :FHP03, :VBL01, :AAO01, "
                                ":BBP02, :VAA01, :VAA07, :FHP05, :FHP02A, :BCE01, :BCE03"));
    qndb::Params& p = begin.Parameters();
    p.ByName(QStringLiteral("FHP03")).SetInteger(1);
    p.ByName(QStringLiteral("VBL01")).SetInteger(0);
    p.ByName(QStringLiteral("AAO01")).SetText(QStringLiteral("09"));
    p.ByName(QStringLiteral("BBP02")).SetText(QStringLiteral("微信"));
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    p.ByName(QStringLiteral("VAA07")).SetInteger(stay);
    p.ByName(QStringLiteral("FHP05")).SetMoney(amount);
    p.ByName(QStringLiteral("FHP02A"))
        .SetText(QStringLiteral("No%1%2").arg(stay).arg(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    begin.Execute();
    const qint64 payment = p.ByName(QStringLiteral("FHP01")).value.toLongLong();
    const QString order = p.ByName(QStringLiteral("FHP02")).value.toString();
    QString text = mobilepay::PayRequest(QStringLiteral("09"), 0, order, int(patient), int(stay), amount);
    QString error;
    // Run replaces text with the gateway's reply; when the first call fails, the order is looked
    // up by its number and only a TradeState of SUCCESS counts as paid.
    if (service.Run(kService, 1, text, error) != 1) {
        // An answer lost is asked about; an order the service did not take closes the payment.
        text = QStringLiteral("BillNo=") + order;
        if (service.Run(kService, 3, text, error) != 1 ||
            qn::TParamText(text).Text(QStringLiteral("TradeState")) != u"SUCCESS") {
            // The payment is closed as failed before throwing, so no deposit is booked.
            Answer(db, payment, 3, qn::Money(), QString());
            throw std::runtime_error("payment service took nothing");
        }
    }
    const qn::TParamText reply(text);
    const QString number = reply.Text(QStringLiteral("WXPayID"));
    const std::optional<qn::Money> paid = qn::Money::Parse(reply.Text(QStringLiteral("PayAmount")));
    // A reply for another order, or a missing, unparsable or different amount, is refused before
    // the payment is recorded as paid.
    if (reply.Text(QStringLiteral("BillNo")) != order || !paid || *paid != amount)
        throw std::runtime_error("payment service confirmed another order or amount");
    Answer(db, payment, 1, amount, number);
    return qndb::CollectDeposit(db, patient, stay, amount, QDateTime::currentDateTime(), QString(),
                                QStringLiteral("微信"), 0, QString(), number);
}

} // namespace bench
