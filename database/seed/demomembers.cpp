/*
 * Records member cards for the demo patients numbered up to 7 that have a non-empty VAA02. It
 * saves them through the patient procedure with an amount prepaid. SeedDemoMembers stops when VCB1
 * has any row, then calls RecordDemoMemberCard once per holder in VAA01 order.
 */
#include "database/seed/demomembers.h"

#include "database/engine/query.h"

namespace qndb {

void RecordDemoMemberCard(Connection& db, qint64 patient, const QString& card, qn::Money prepaid) {
    Query q(&db, true);
    // The patient id is put into the batch as @Id's starting value. The procedure gets it as an
    // output parameter, and the batch selects it as VAA01, which nothing here reads.
    q.SetSql(QStringLiteral("Declare @Id integer \r\nset @id =%1\r\n"
                            "Exec QNPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \r\n"
                            "Select @Id As VAA01")
                 .arg(patient));
    Params& p = q.Parameters();
    // The card number is the only field sent: every other field of the patient keeps its value.
    QString escaped = card.toHtmlEscaped();
    p.ByName(QStringLiteral("XML"))
        .SetText(QStringLiteral("<Root><VAA><Ie VAA02=\"%1\"/></VAA></Root>").arg(escaped));
    p.ByName(QStringLiteral("State")).SetInteger(0);
    p.ByName(QStringLiteral("lVip")).SetInteger(1);
    p.ByName(QStringLiteral("lVBM04")).SetMoney(prepaid);
    p.ByName(QStringLiteral("lBCE01")).SetInteger(2);
    q.Open();
}

bool SeedDemoMembers(Connection& db) {
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VCB1")).Value(0, 0).toInt() > 0)
        return false;
    const RowSet holders =
        db.Run(QStringLiteral("SELECT VAA01, VAA02 FROM VAA1 WHERE VAA02 IS NOT NULL AND VAA02 <> '' AND "
                              "VAA01 <= 7 ORDER BY VAA01"));
    if (holders.IsEmpty())
        return false;
    for (int i = 0; i < holders.RowCount(); ++i)
        RecordDemoMemberCard(db, holders.Value(i, 0).toLongLong(), holders.Value(i, 1).toString(),
                             qn::Money::FromInteger(i == 0 ? 1200 : 800));
    return true;
}

} // namespace qndb
