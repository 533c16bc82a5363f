/*
 * Stands in for the desk windows in the benchmarks by sending the same procedure calls with their
 * named parameters filled as those windows fill them. Card payments and refunds take three steps
 * that share one terminal transaction id. Begin records the transaction and answers its id,
 * AskTerminal runs the device and records its outcome against that id, and the deposit or refund
 * is booked carrying the id. The cash deposit and the plain refund go straight to booking without
 * a terminal. PostFees is a single guarded update.
 */
#include "bench/deskoperations.h"

#include "common/paramtext.h"
#include "database/engine/query.h"
#include "database/seed/demodeposits.h"
#include "host/api/iqnposclient.h"
#include "host/services/devices/posterminal.h"
#include "package/features/deposits/commonpos.h"
#include "package/features/deposits/prepayrefund.h"

#include <QDateTime>

namespace bench {

namespace {

// The name is HTML-escaped so that a quote or ampersand in it cannot end the VAA05 attribute
// early; every other attribute is fixed, so each call registers the same kind of stay.
QString NewPatientXml(const QString& name) {
    return QStringLiteral("<Root><VAE1><Item VAA01=\"0\" VAE01=\"0\" VAA05=\"%1\" ABW01=\"1\" VAE46=\"40\" "
                          "AAU01=\"Y\" BDP02=\"普通病人\" VAE04=\"0\" VAE44=\"1\" BCK01B=\"4\" BCK01A=\"8\" "
                          "VAE11=\"2024-06-01 10:00:00:000\" VAE68=\"王某\"/></VAE1></Root>")
        .arg(name.toHtmlEscaped());
}

} // namespace

// The patient, the stay and the inpatient number come from the VAA01, PriKey and VAA04 out
// parameters, which are read back only after Execute has run the procedure.
Registered SaveNewPatient(qndb::Connection& db, const QString& name) {
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral(
        "Exec QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,\r\n"
        ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
        " :VAA01 out, :VAA04 out, :VBO01 out , :ATTRS , :ATTRS_Patient"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("Xml")).SetText(NewPatientXml(name));
    // These five parameters are bound as integer zero, not left unset.
    for (const char* zero : {"DiagId", "EmpId", "EmpDept", "FAA01", "WorkStation"})
        p.ByName(QString::fromLatin1(zero)).SetInteger(0);
    p.ByName(QStringLiteral("EmpCode")).SetText(QStringLiteral("0101"));
    p.ByName(QStringLiteral("EmpName")).SetText(QStringLiteral("张敏"));
    p.ByName(QStringLiteral("WardNoLen")).SetInteger(8);
    p.ByName(QStringLiteral("WarNoPre")).SetText(QStringLiteral("ZY"));
    p.ByName(QStringLiteral("ATTRS")).SetText(QString());
    p.ByName(QStringLiteral("ATTRS_Patient")).SetText(QString());
    q.Execute();
    return {p.ByName(QStringLiteral("VAA01")).value.toLongLong(),
            p.ByName(QStringLiteral("PriKey")).value.toLongLong(),
            p.ByName(QStringLiteral("VAA04")).value.toString()};
}

// The patient id is formatted straight into the batch as @Id. A qint64 formats only as digits and
// a sign. The batch ends with a SELECT, so it is run with Open rather than Execute.
void EditPatient(qndb::Connection& db, qint64 patient, const QString& name, const QString& mobile) {
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral("Declare @Id integer \nset @id =%1\n"
                            "Exec QNPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \n"
                            "Select @Id As VAA01")
                 .arg(patient));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("XML"))
        .SetText(QStringLiteral("<Root><VAA><Item VAA05=\"%1\" VAA35=\"%2\"/></VAA></Root>")
                     .arg(name.toHtmlEscaped(), mobile.toHtmlEscaped()));
    p.ByName(QStringLiteral("State")).SetInteger(0);
    p.ByName(QStringLiteral("lVip")).SetInteger(0);
    p.ByName(QStringLiteral("lVBM04")).Set(0.0);
    p.ByName(QStringLiteral("lBCE01")).SetInteger(2);
    q.Open();
}

// The deposit is stamped with the current local time; the answer is whatever id CollectCashDeposit
// returns.
qint64 Collect(qndb::Connection& db, qint64 patient, qint64 stay, qn::Money amount) {
    return qndb::CollectCashDeposit(db, patient, stay, amount, QDateTime::currentDateTime());
}

namespace {

// The callers pass kind 1 for a payment with original 0, and kind 2 for a refund with original set
// to the paid transaction's FAF01. The answer is the FAF01 out parameter, the id that AskTerminal
// and the booking use afterwards.
qint64 Begin(qndb::Connection& db, int kind, qint64 original, qint64 patient, qint64 stay, qn::Money amount) {
    qndb::Query q(&db, true);
    q.SetSql(
        QStringLiteral("Exec QNPatient_POS_Begin :FAF01 out, :FAF02 out, :FAF03, :FAF01A, :VAA01, :VAA07, "
                       ":BBP02, :FAF05, :BCE01, :BCE03"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("FAF03")).SetInteger(kind);
    p.ByName(QStringLiteral("FAF01A")).SetInteger(original);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    p.ByName(QStringLiteral("VAA07")).SetInteger(stay);
    p.ByName(QStringLiteral("BBP02")).SetText(QStringLiteral("银行卡"));
    p.ByName(QStringLiteral("FAF05")).SetMoney(amount);
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    q.Execute();
    return p.ByName(QStringLiteral("FAF01")).value.toLongLong();
}

// Asks the terminal; a lost answer is asked about. Records the outcome; whether the terminal did it.
bool AskTerminal(qndb::Connection& db, qnhost::PosDevice& terminal, int kind, qint64 id, QString request) {
    // When Run does not answer 1, the terminal is asked about the transaction by id instead. It
    // counts as done only if that query answers 1 and its TransState is at least 1. For example,
    // Run answers 0, then Query answers 1 with TransState=2, so done becomes 1.
    QString error;
    QString text = request;
    int done = terminal.Run(kind, text, error);
    if (done != 1) {
        text = QStringLiteral("TransId=%1").arg(id);
        done = terminal.Run(IQNPOSClient::Query, text, error) == 1 &&
                       qn::TParamText(text).Int(QStringLiteral("TransState")) >= 1
                   ? 1
                   : 0;
    }
    // text holds the query's reply when the first answer was lost, so TransAmountOk and TransId
    // are read from whichever reply came last.
    const qn::TParamText reply(text);
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("FAF01")).SetInteger(id);
    // The outcome is stored as 1 when done and 3 otherwise. The error text is stored only for a
    // failure, and the amount and the terminal's id only for a success.
    p.ByName(QStringLiteral("FAF07")).SetInteger(done == 1 ? 1 : 3);
    p.ByName(QStringLiteral("FAF06"))
        .SetText(done == 1 ? reply.Text(QStringLiteral("TransAmountOk")) : QString());
    p.ByName(QStringLiteral("FAF08")).SetText(QString());
    p.ByName(QStringLiteral("FAF09")).SetText(done == 1 ? QString() : error);
    p.ByName(QStringLiteral("FAF12")).SetText(done == 1 ? reply.Text(QStringLiteral("TransId")) : QString());
    q.Execute();
    return done == 1;
}

// The refund of a deposit as the bill saves it: the method chosen (empty: the deposit's own) and
// the terminal refund it books (0: none).
qint64 RefundAs(qndb::Connection& db, qint64 deposit, const QString& method, qint64 terminal) {
    // The statement comes from TPrepayRefund::DeleteStatement for this deposit. The method and the
    // staff texts are bound with length limits of 32 and 20. The answer is VBL01A from the first
    // returned row.
    qndb::Query q(&db, true);
    q.SetSql(TPrepayRefund::DeleteStatement(deposit));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("EmpId")).SetInteger(2);
    p.ByName(QStringLiteral("VBM03")).SetInteger(2);
    p.ByName(QStringLiteral("VBL14")).SetText(method, 32);
    p.ByName(QStringLiteral("VBL15")).SetText(QString());
    p.ByName(QStringLiteral("EmpNo")).SetText(QStringLiteral("0101"), 20);
    p.ByName(QStringLiteral("EmpName")).SetText(QStringLiteral("张敏"), 20);
    p.ByName(QStringLiteral("FAF01")).SetInteger(terminal);
    p.ByName(QStringLiteral("VBL11")).SetText(QString());
    q.Open();
    return q.Rows().Value(0, "VBL01A").toLongLong();
}

} // namespace

// If the terminal declines, the exception leaves the transaction row already recorded by
// AskTerminal with outcome 3, and no deposit is booked. Only a done answer reaches CollectDeposit,
// which carries the id.
qint64 CollectByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 patient, qint64 stay,
                     qn::Money amount) {
    const qint64 id = Begin(db, 1, 0, patient, stay, amount);
    const QString request = TCommonPOS::PayRequest(int(patient), int(stay), 2, amount, QString(), QString(),
                                                   id, amount, qn::Money(), QString());
    if (!AskTerminal(db, terminal, IQNPOSClient::Pay, id, request))
        throw std::runtime_error("terminal declined");
    return qndb::CollectDeposit(db, patient, stay, amount, QDateTime::currentDateTime(), QString(),
                                QStringLiteral("银行卡"), id);
}

// The join to FAF1 limits this to deposits that have a terminal transaction, so a cash deposit
// gives no row and throws.
qint64 RefundByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 deposit) {
    const qndb::RowSet row =
        db.Run(QStringLiteral("SELECT b.VAA01, b.VAA07, b.VBL13, b.FAF01, f.FAF12 FROM VBL1 b JOIN FAF1 f ON "
                              "f.FAF01 = b.FAF01 WHERE b.VBL01 = ?"),
               {deposit});
    if (row.IsEmpty())
        throw std::runtime_error("not a card deposit");
    const qn::Money amount = row.Value(0, "VBL13").value<qn::Money>();
    // The refund's transaction points at the payment's FAF01. The payment's FAF12, the terminal's
    // own id stored by AskTerminal, goes into the refund request.
    const qint64 id = Begin(db, 2, row.Value(0, "FAF01").toLongLong(), row.Value(0, "VAA01").toLongLong(),
                            row.Value(0, "VAA07").toLongLong(), amount);
    const QString request = TCommonPOS::RefundRequest(
        int(row.Value(0, "VAA01").toLongLong()), int(row.Value(0, "VAA07").toLongLong()), 2,
        row.Value(0, "FAF12").toLongLong(), amount, QString(), id, QString());
    if (!AskTerminal(db, terminal, IQNPOSClient::Refund, id, request))
        throw std::runtime_error("terminal refused the refund");
    // The refund is booked only after the terminal has agreed, with the bank-card method and the
    // refund's transaction id.
    return RefundAs(db, deposit, QStringLiteral("银行卡"), id);
}

// The RETURNING row appears only when the WHERE guard held, so an empty result means nothing was
// posted. The amount is bound twice, once to add and once to check. Example: with VBM04 1000,
// VBM05 300 and card refunds of 200 at FAF07 0 or 1, 500 posts and 501 does not.
bool PostFees(qndb::Connection& db, qint64 stay, qn::Money amount) {
    // Within what the account holds beside the terminal refunds it has promised.
    return !db.Run(QStringLiteral(
                       "UPDATE VBM1 SET VBM05 = VBM05 + ? WHERE VAE01 = ? AND VBM04 - VBM05 - "
                       "(SELECT COALESCE(SUM(r.FAF05), 0) FROM FAF1 r WHERE r.VAA07 = VBM1.VAE01 AND "
                       "r.FAF03 = 2 AND r.FAF07 IN (0, 1)) >= ? RETURNING VAE01"),
                   {QVariant::fromValue(amount), stay, QVariant::fromValue(amount)})
                .IsEmpty();
}

// An empty method lets the refund take the deposit's own method, and terminal 0 books it with no
// terminal transaction.
qint64 Refund(qndb::Connection& db, qint64 deposit) {
    return RefundAs(db, deposit, QString(), 0);
}

} // namespace bench
