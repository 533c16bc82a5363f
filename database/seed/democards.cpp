/*
 * Issues demo visit cards through the card stored procedures rather than by writing card rows
 * directly. IssueCard binds every parameter of the entry procedure for one patient and card
 * number, runs it, and then reads back the id of the matching card row. SeedDemoCards issues three
 * cards in order and passes the third one's id to the return procedure.
 */
#include "database/seed/democards.h"

#include "database/engine/query.h"

namespace qndb {

namespace {

// The charge value goes to the procedure's AType parameter; an empty password is passed through as
// empty text.
qint64 IssueCard(Connection& db, qint64 patient, const QString& cardNo, int charge, const QString& password) {
    Query q(&db, true);
    q.SetSql(QStringLiteral("Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n"
                            ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,\r\n"
                            ":BCE03,:AType"));
    Params& p = q.Parameters();
    // One card number fills all three of these parameters.
    for (const char* name : {"CardNo", "CardZh", "FAB03"})
        p.ByName(QString::fromLatin1(name)).SetText(cardNo);
    p.ByName(QStringLiteral("Password")).SetText(password);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    for (const char* zero : {"VAA07", "ACF01"})
        p.ByName(QString::fromLatin1(zero)).SetInteger(0);
    p.ByName(QStringLiteral("BDN01")).SetText(QString());
    p.ByName(QStringLiteral("BBY01")).SetInteger(1);
    p.ByName(QStringLiteral("BBY25")).SetMoney(qn::Money::FromInteger(5));
    p.ByName(QStringLiteral("BCK01A")).SetInteger(2);
    p.ByName(QStringLiteral("BCK01B")).SetInteger(2);
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE02")).SetText(QStringLiteral("0101"));
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    p.ByName(QStringLiteral("AType")).SetInteger(charge);
    q.Execute();
    // Finds the card row by its number, limited to rows whose VBR07 is 0, and answers its id.
    return db.Run(QStringLiteral("SELECT VBR01 FROM VBR1 WHERE VAA65 = ? AND VBR07 = 0"), {cardNo})
        .Value(0, 0)
        .toLongLong();
}

} // namespace

bool SeedDemoCards(Connection& db) {
    // Runs only when no card exists yet and all three patients 1, 2 and 3 are present, because
    // each call below needs its patient.
    if (db.Run(QStringLiteral("SELECT COUNT(*) FROM VBR1")).Value(0, 0).toInt() > 0 ||
        db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 IN (1, 2, 3)")).Value(0, 0).toInt() < 3)
        return false;
    IssueCard(db, 1, QStringLiteral("JZ00000001"), 0, QStringLiteral("1234"));
    IssueCard(db, 2, QStringLiteral("JZ00000002"), 1, QString());
    // Only the third card's id is kept, because it is the one handed back.
    const qint64 returned = IssueCard(db, 3, QStringLiteral("JZ00000003"), 0, QString());
    Query back(&db, true);
    back.SetSql(QStringLiteral("Exec QNPatient_Card_Back :VAA01,:CardNo "));
    back.Parameters().ByName(QStringLiteral("VAA01")).SetInteger(3);
    // The id read back after issuing the third card is what the return procedure receives for its
    // card-number parameter.
    back.Parameters().ByName(QStringLiteral("CardNo")).SetInteger(returned);
    back.Execute();
    return true;
}

} // namespace qndb
