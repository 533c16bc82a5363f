#include "bench/deskoperations.h"

#include "common/paramtext.h"
#include "database/engine/query.h"
#include "database/procedures/counters.h"
#include "database/seed/demodeposits.h"
#include "host/api/iqnposclient.h"
#include "host/services/devices/posterminal.h"

#include <QDateTime>

namespace bench {

namespace {

QString NewPatientXml(const QString& name) {
    return QStringLiteral("<Root><VAE1><Item VAA01=\"0\" VAE01=\"0\" VAA05=\"%1\" ABW01=\"1\" VAE46=\"40\" "
                          "AAU01=\"Y\" BDP02=\"普通病人\" VAE04=\"0\" VAE44=\"1\" BCK01B=\"4\" BCK01A=\"8\" "
                          "VAE11=\"2024-06-01 10:00:00:000\" VAE68=\"王某\"/></VAE1></Root>")
        .arg(name.toHtmlEscaped());
}

} // namespace

Registered SaveNewPatient(qndb::Connection& db, const QString& name) {
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral(
        "Exec QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01,\r\n"
        ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
        " :VAA01 out, :VAA04 out, :VBO01 out , :ATTRS , :ATTRS_Patient"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("Xml")).SetText(NewPatientXml(name));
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

qint64 Collect(qndb::Connection& db, qint64 patient, qint64 stay, qn::Money amount) {
    return qndb::CollectCashDeposit(db, patient, stay, amount, QDateTime::currentDateTime());
}

namespace {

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
    const qn::TParamText reply(text);
    qndb::Query q(&db, true);
    q.SetSql(QStringLiteral("Exec QNPatient_POS_Result :FAF01, :FAF07, :FAF06, :FAF08, :FAF09, :FAF12"));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("FAF01")).SetInteger(id);
    p.ByName(QStringLiteral("FAF07")).SetInteger(done == 1 ? 1 : 3);
    p.ByName(QStringLiteral("FAF06"))
        .SetText(done == 1 ? reply.Text(QStringLiteral("TransAmountOk")) : QString());
    p.ByName(QStringLiteral("FAF08")).SetText(QString());
    p.ByName(QStringLiteral("FAF09")).SetText(done == 1 ? QString() : error);
    p.ByName(QStringLiteral("FAF12")).SetText(done == 1 ? reply.Text(QStringLiteral("TransId")) : QString());
    q.Execute();
    return done == 1;
}

} // namespace

qint64 CollectByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 patient, qint64 stay,
                     qn::Money amount) {
    const qint64 id = Begin(db, 1, 0, patient, stay, amount);
    const QString request = QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nACF01=2\r\nTransAmount=%3\r\nMemo=\r\n"
                                           "BillNo=\r\nTransId=%4\r\nMaxMoney=%3\r\nYJK=0.00\r\nTransList=")
                                .arg(patient)
                                .arg(stay)
                                .arg(amount.ToFixed(2))
                                .arg(id);
    if (!AskTerminal(db, terminal, IQNPOSClient::Pay, id, request))
        throw std::runtime_error("terminal declined");
    qndb::Query q(&db, true);
    q.SetSql(
        QStringLiteral("Declare @VBL01 int \r\n"
                       "Exec QNPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
                       ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
                       ":BCE03,:FAA01 , :FAF01 , :VBU01 , :MemberXml \r\n"
                       "Select @VBL01 as PriKey "));
    qndb::Params& p = q.Parameters();
    const QDateTime now = QDateTime::currentDateTime();
    p.ByName(QStringLiteral("VBL02"))
        .SetText(now.toString(QStringLiteral("yyyyMMdd")) +
                 QString::number(qndb::DrawNumbers(db, QStringLiteral("VBL1"), QStringLiteral("VBL02"), 1)));
    for (const char* empty : {"VBL03", "BAQ03", "BBO02", "VBL11", "VBL12", "MemberXml"})
        p.ByName(QString::fromLatin1(empty)).SetText(QString());
    p.ByName(QStringLiteral("VBL04")).SetInteger(4);
    for (const char* zero : {"VBL05", "FAA01", "VBU01"})
        p.ByName(QString::fromLatin1(zero)).SetInteger(0);
    p.ByName(QStringLiteral("FAF01")).SetInteger(id);
    p.ByName(QStringLiteral("VAA01")).SetInteger(patient);
    p.ByName(QStringLiteral("VAA07")).SetInteger(stay);
    p.ByName(QStringLiteral("BCK01")).SetInteger(2);
    p.ByName(QStringLiteral("VBL13")).SetMoney(amount);
    p.ByName(QStringLiteral("VBL14")).SetText(QStringLiteral("银行卡"));
    p.ByName(QStringLiteral("VBL18")).SetDateTime(now);
    p.ByName(QStringLiteral("VBL19")).SetDateTime(now);
    p.ByName(QStringLiteral("BCE01")).SetInteger(2);
    p.ByName(QStringLiteral("BCE02")).SetText(QStringLiteral("0101"));
    p.ByName(QStringLiteral("BCE03")).SetText(QStringLiteral("张敏"));
    q.Open();
    return q.Rows().Value(0, "PriKey").toLongLong();
}

qint64 RefundByCard(qndb::Connection& db, qnhost::PosDevice& terminal, qint64 deposit) {
    const qndb::RowSet row =
        db.Run(QStringLiteral("SELECT b.VAA01, b.VAA07, b.VBL13, b.FAF01, f.FAF12 FROM VBL1 b JOIN FAF1 f ON "
                              "f.FAF01 = b.FAF01 WHERE b.VBL01 = ?"),
               {deposit});
    if (row.IsEmpty())
        throw std::runtime_error("not a card deposit");
    const qn::Money amount = row.Value(0, "VBL13").value<qn::Money>();
    const qint64 id = Begin(db, 2, row.Value(0, "FAF01").toLongLong(), row.Value(0, "VAA01").toLongLong(),
                            row.Value(0, "VAA07").toLongLong(), amount);
    const QString request = QStringLiteral("VAA01=%1\r\nVAA07=%2\r\nACF01=2\r\nFAF01=%3\r\nTransAmount=%4\r\n"
                                           "Memo=\r\nTransId=%5\r\nTransList=")
                                .arg(row.Value(0, "VAA01").toLongLong())
                                .arg(row.Value(0, "VAA07").toLongLong())
                                .arg(row.Value(0, "FAF12").toString(), amount.ToFixed(2))
                                .arg(id);
    if (!AskTerminal(db, terminal, IQNPOSClient::Refund, id, request))
        throw std::runtime_error("terminal refused the refund");
    qndb::Query q(&db, true);
    q.SetSql(
        QStringLiteral("Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
                       ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as "
                       "VBL01A ")
            .arg(deposit));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("EmpId")).SetInteger(2);
    p.ByName(QStringLiteral("VBM03")).SetInteger(2);
    p.ByName(QStringLiteral("VBL14")).SetText(QStringLiteral("银行卡"), 32);
    p.ByName(QStringLiteral("VBL15")).SetText(QString());
    p.ByName(QStringLiteral("EmpNo")).SetText(QStringLiteral("0101"), 20);
    p.ByName(QStringLiteral("EmpName")).SetText(QStringLiteral("张敏"), 20);
    p.ByName(QStringLiteral("FAF01")).SetInteger(id);
    p.ByName(QStringLiteral("VBL11")).SetText(QString());
    q.Open();
    return q.Rows().Value(0, "VBL01A").toLongLong();
}

bool PostFees(qndb::Connection& db, qint64 stay, qn::Money amount) {
    // Within what the account holds beside the terminal refunds it has promised.
    return !db.Run(QStringLiteral(
                       "UPDATE VBM1 SET VBM05 = VBM05 + ? WHERE VAE01 = ? AND VBM04 - VBM05 - "
                       "(SELECT COALESCE(SUM(r.FAF05), 0) FROM FAF1 r WHERE r.VAA07 = VBM1.VAE01 AND "
                       "r.FAF03 = 2 AND r.FAF07 IN (0, 1)) >= ? RETURNING VAE01"),
                   {QVariant::fromValue(amount), stay, QVariant::fromValue(amount)})
                .IsEmpty();
}

qint64 Refund(qndb::Connection& db, qint64 deposit) {
    qndb::Query q(&db, true);
    q.SetSql(
        QStringLiteral("Declare @VBL01 int \r\nSet @VBL01 =%1\r\n Exec QNPatient_PrePay_Delete @VBL01 out "
                       ",:EmpId,:VBM03,:VBL14,:VBL15,:EmpNo,:EmpName , :FAF01 , :VBL11\r\nSelect @VBL01 as "
                       "VBL01A ")
            .arg(deposit));
    qndb::Params& p = q.Parameters();
    p.ByName(QStringLiteral("EmpId")).SetInteger(2);
    p.ByName(QStringLiteral("VBM03")).SetInteger(2);
    p.ByName(QStringLiteral("VBL14")).SetText(QString(), 32);
    p.ByName(QStringLiteral("VBL15")).SetText(QString());
    p.ByName(QStringLiteral("EmpNo")).SetText(QStringLiteral("0101"), 20);
    p.ByName(QStringLiteral("EmpName")).SetText(QStringLiteral("张敏"), 20);
    p.ByName(QStringLiteral("FAF01")).SetInteger(0);
    p.ByName(QStringLiteral("VBL11")).SetText(QString());
    q.Open();
    return q.Rows().Value(0, "VBL01A").toLongLong();
}

} // namespace bench
