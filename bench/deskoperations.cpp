#include "bench/deskoperations.h"

#include "database/engine/query.h"
#include "database/seed/demodeposits.h"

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
