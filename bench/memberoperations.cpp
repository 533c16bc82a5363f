/*
 * Runs member card deposits in the bill's order. A begin procedure records the spend and returns
 * its id, the member desk is asked to consume it, a result procedure records the outcome, and only
 * a confirmed spend is booked as a deposit carrying that id. The deposit paid from other members'
 * accounts asks no service and books directly, its shares passed as XML.
 */
#include "bench/memberoperations.h"

#include "common/paramtext.h"
#include "database/engine/query.h"
#include "database/seed/demodeposits.h"
#include "host/services/devices/memberdesk.h"
#include "package/features/deposits/commoncardpos.h"

#include <QDateTime>

#include <stdexcept>

namespace bench {

namespace {

// Records the service's outcome for a spend: the success path writes state 1 with the amount and
// the service's transaction id, the failure path state 3 with a default Money and an empty id.
void Answer(qndb::Connection& db, qint64 spend, int state, qn::Money amount, const QString& serviceId) {
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral("Exec QNPatient_Member_Result :VBT01, :VBT07, :VBT06, :VBT08, :VBT09"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("VBT01")).SetInteger(spend);
    p.ByName(QStringLiteral("VBT07")).SetInteger(state);
    p.ByName(QStringLiteral("VBT06")).SetMoney(amount);
    p.ByName(QStringLiteral("VBT08")).SetText(serviceId);
    p.ByName(QStringLiteral("VBT09")).SetText(QString());
    q.Execute();
}

} // namespace

qint64 CollectByMemberCard(qndb::Connection& db, qnhost::MemberDesk& service, qint64 patient, qint64 stay,
                           qint64 account, qn::Money amount) {
    qndb::Query begin(&db, true);
    // VBT01 is the only output: the spend id the procedure assigns, read back after Execute from
    // the same parameter.
    begin.SetSql(QStringLiteral(
        "Exec QNPatient_Member_Begin :VBT01 out, :VBU01, :VAA01, :VAA07, :VBT05, :BCE01, :BCE03"));
    qndb::Params& p = begin.Parameters();
    p.ByName(QStringLiteral("VBU01")).SetInteger(account);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    p.ByName(QStringLiteral("VAA07")).SetInteger(stay);
    p.ByName(QStringLiteral("VBT05")).SetMoney(amount);
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    begin.Execute();
    const qint64 spend = p.ByName(QStringLiteral("VBT01")).value.toLongLong();
    // The request carries the spend id, so a later query by that id can find a consume the service
    // may have made.
    QString text = CommonCardPOS::ConsumeRequest(int(patient), int(stay), 2, amount, QString(), QString(),
                                                 spend, amount);
    QString error;
    // Run replaces text with the service's reply, which is why TransId is read from text after
    // either call.
    if (service.Run(1, 9, text, error) != 1) {
        // A lost answer is asked about; a spend the service did not make gives the money back.
        text = QStringLiteral("TransId=%1").arg(spend);
        if (service.Run(3, 9, text, error) != 1 ||
            qn::TParamText(text).Int(QStringLiteral("TransState")) != 1) {
            // The spend is closed as failed before throwing, so no deposit is booked for it.
            Answer(db, spend, 3, qn::Money(), QString());
            throw std::runtime_error("member card service made nothing");
        }
    }
    Answer(db, spend, 1, amount, qn::TParamText(text).Text(QStringLiteral("TransId")));
    return qndb::CollectDeposit(db, patient, stay, amount, QDateTime::currentDateTime(), QString(),
                                QStringLiteral("会员卡"), spend);
}

qint64 CollectForAnother(qndb::Connection& db, qint64 patient, qint64 stay,
                         const QList<std::pair<qint64, qn::Money>>& shares) {
    // Each share becomes one Ie element: shares of 30 and 20 from accounts 7 and 9 give two
    // elements and a deposit of 50.
    QString xml = QStringLiteral("<Root><VCA>");
    qn::Money total;
    for (const auto& [account, money] : shares) {
        xml += QStringLiteral("<Ie VBU01=\"%1\" Money=\"%2\" AMode=\"2\" VBL15=\"05\"/>")
                   .arg(account)
                   .arg(money.ToText());
        total += money;
    }
    xml += QStringLiteral("</VCA></Root>");
    // Spend id 0, as no service was asked; the shares travel only in the XML.
    return qndb::CollectDeposit(db, patient, stay, total, QDateTime::currentDateTime(), QString(),
                                QStringLiteral("会员卡代付"), 0, xml);
}

} // namespace bench
