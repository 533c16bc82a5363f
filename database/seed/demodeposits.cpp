/*
 * Seeds one demo cash deposit and holds the helpers that save a deposit through the stored
 * procedure QNPatient_PrePay_Entry. SeedDemoDeposits checks its guards and calls
 * CollectCashDeposit. That function passes the call to CollectDeposit with the cash method and
 * terminal 0. CollectDeposit builds the bill number from the payment day and the VBL1/VBL02
 * counter, gives a value to each of the batch's parameters, runs the batch and reads back the key
 * the procedure produced.
 */
#include "database/seed/demodeposits.h"

#include "database/engine/query.h"
#include "database/procedures/counters.h"

#include <QDateTime>

namespace qndb {

bool SeedDemoDeposits(Connection& db) {
    // Nothing is added once any deposit exists. Nothing is added either until stay 1 of patient 1
    // is in VAE1, so this must run after the demo stays are seeded; otherwise it answers false.
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VBL1")).Value(0, 0).toInt() > 0 ||
        db.Run(QStringLiteral("SELECT COUNT(*) FROM VAE1 WHERE VAE01 = 1 AND VAA01 = 1"))
                .Value(0, 0)
                .toInt() == 0)
        return false;
    // Money::FromInteger(2000) is the whole amount, paid today at 09:45.
    CollectCashDeposit(db, 1, 1, qn::Money::FromInteger(2000), QDateTime(QDate::currentDate(), QTime(9, 45)),
                       QStringLiteral("入院预交"));
    return true;
}

qint64 CollectCashDeposit(Connection& db, qint64 patient, qint64 stay, qn::Money amount,
                          const QDateTime& paid, const QString& summary) {
    return CollectDeposit(db, patient, stay, amount, paid, summary, QStringLiteral("现金"), 0);
}

qint64 CollectDeposit(Connection& db, qint64 patient, qint64 stay, qn::Money amount, const QDateTime& paid,
                      const QString& summary, const QString& method, qint64 terminal,
                      const QString& memberXml, const QString& transactionNo) {
    Query q(&db, true);
    // @VBL01 is passed as the procedure's output and then selected as PriKey, so the new deposit's
    // id comes back as a one-row result that the return statement reads.
    q.SetSql(
        QStringLiteral("Declare @VBL01 int \r\n"
                       "Exec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
                       ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
                       ":BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
                       "Select @VBL01 as PriKey "));
    Params& p = q.Parameters();
    // The bill number is the payment day as yyyyMMdd followed by the counter value without
    // padding: counter value 7 adds one digit and 12 adds two.
    p.ByName(QStringLiteral("VBL02"))
        .SetText(paid.toString(QStringLiteral("yyyyMMdd")) +
                 QString::number(DrawNumbers(db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1)));
    // These columns go as empty text; with the loops below, each of the batch's 22 named
    // parameters gets a value.
    for (const char* empty : {"VBL03", "BAQ03", "BBO02"})
        p.ByName(QString::fromLatin1(empty)).SetText(QString());
    p.ByName(QStringLiteral("VBL11")).SetText(transactionNo);
    p.ByName(QStringLiteral("MemberXml")).SetText(memberXml);
    p.ByName(QStringLiteral("VBL04")).SetInteger(4);
    for (const char* zero : {"VBL05", "FAA01", "VBU01"})
        p.ByName(QString::fromLatin1(zero)).SetInteger(0);
    p.ByName(QStringLiteral("FAF01")).SetInteger(terminal);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    p.ByName(QStringLiteral("VAA07")).SetInteger(stay);
    p.ByName(QStringLiteral("BCK01")).SetInteger(2);
    p.ByName(QStringLiteral("VBL12")).SetText(summary);
    p.ByName(QStringLiteral("VBL13")).SetMoney(amount);
    p.ByName(QStringLiteral("VBL14")).SetText(method);
    // The payment time fills both VBL18 and VBL19.
    p.ByName(QStringLiteral("VBL18")).SetDateTime(paid);
    p.ByName(QStringLiteral("VBL19")).SetDateTime(paid);
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE02")).SetText(QStringLiteral("0101"));
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    q.Open();
    // Reads PriKey from the first row; a NULL there converts to 0.
    return q.Rows().Value(0, "PriKey").toLongLong();
}

} // namespace qndb
