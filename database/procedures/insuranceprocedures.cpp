// The insurance registration of a visit (IAR1): saved from the record XML the insurance adapter
// writes.

#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

namespace qndb {

namespace {

const RecordField kFields[] = {
    {"ACF01", "类别", RecordField::Integer, 0},         {"VAA01", "病人", RecordField::Integer, 0},
    {"VAA07", "就诊", RecordField::Integer, 0},         {"IAA01", "保险机构", RecordField::Integer, 0},
    {"IAB02", "分管机构", RecordField::Text, 20},       {"IAK04", "保险卡号", RecordField::Text, 64},
    {"IAK05", "医保号", RecordField::Text, 64},         {"IAK06", "IAK06", RecordField::Text, 64},
    {"IAK22", "是否公务员", RecordField::Integer, 0},   {"IAR25", "社保登记号", RecordField::Text, 50},
    {"IAR26", "当年住院次数", RecordField::Integer, 0}, {"IAR27", "工伤证号", RecordField::Text, 64},
    {"IAR28", "转诊单号", RecordField::Text, 64},       {"IAR30", "生育证号", RecordField::Text, 64},
    {"IAR31", "民政号", RecordField::Text, 64},         {"IAR32", "中心状态", RecordField::Integer, 0},
    {"IAR33", "账户余额", RecordField::Money, 0},       {"IAR34", "IAR34", RecordField::Money, 0},
    {"IAR35", "住院起付线", RecordField::Money, 0},     {"IAR43", "人员类别", RecordField::Text, 64},
    {"IAR45", "险类名称", RecordField::Text, 64},       {"IAR47", "精准扶贫", RecordField::Text, 64},
    {"IAR48", "其他人员类别", RecordField::Text, 64},   {"IAC02", "医保特病编码", RecordField::Text, 20},
    {"IAC03", "医保特病名称", RecordField::Text, 64},   {"IAD03", "医保疾病编码", RecordField::Text, 20},
    {"IAD04", "医保疾病名称", RecordField::Text, 128},  {"Cli_IAI03", "医疗类别", RecordField::Text, 20},
    {"Memo", "备注", RecordField::Text, 500},
};

// Insure_IAR1_Update :Xml, @IAR01 out — the first Ie of /Root/IAR1 into the registration of that
// id (0: a new one). The columns without their own column here travel in the kept document.
void InsuranceUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const QString xml = call.ArgText(0);
    const QList<XmlRow> rows = RecordXml::Parse(xml).Rows(QStringLiteral("IAR1"));
    if (rows.isEmpty())
        call.Raise(QStringLiteral("医保登记XML中没有IAR1记录."));
    RecordColumns record;
    for (const RecordField& field : kFields) {
        const auto it = rows.first().constFind(QString::fromLatin1(field.name));
        if (it != rows.first().constEnd())
            record.Add(QString::fromLatin1(field.name), ConvertField(call, field, *it));
    }
    if (!record.Has(QStringLiteral("VAA01")))
        call.Raise(QStringLiteral("医保登记缺少病人(VAA01)."));
    record.Add(QStringLiteral("Xml"), xml);
    qint64 id = call.ArgInt(1);
    if (id > 0 && db.Run(QStringLiteral("SELECT 1 FROM IAR1 WHERE IAR01 = ?"), {id}).IsEmpty())
        call.Raise(QStringLiteral("医保登记[%1]不存在.").arg(id));
    const bool insert = id <= 0;
    if (insert)
        id = DrawIdentifier(db, QStringLiteral("IAR1"), QStringLiteral("IAR01"));
    AuditEntry entry =
        WriteRecordAudited(db, QStringLiteral("IAR1"), QStringLiteral("IAR01"), id, record, insert,
                           RecordXml::Parse(xml).OperInfo().value(QStringLiteral("UserName")));
    // The kept document repeats the columns; the audit has them one by one.
    entry.before.remove(QStringLiteral("Xml"));
    entry.after.remove(QStringLiteral("Xml"));
    WriteAudit(db, entry);
    call.SetOut(1, id);
}

// The centre's state of a registration given up for self-pay.
constexpr int kTurnedSelfPay = 4;

// Insure_IAR1_After :IAR01, :ShowInfo out, :DoStyle out — an insurance admission the centre did
// not take, turned self-pay: the registration is marked given up, the stay loses it and takes the
// hospital's self-pay category (the default category that is not social insurance) with its fee
// class. Locks the patient, then the stay. Once turned, calling again only tells it again. A stay
// the centre has admitted is never turned here.
void InsuranceToSelfPay(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    const RowSet seen = db.Run(QStringLiteral("SELECT VAA01, VAA07 FROM IAR1 WHERE IAR01 = ?"), {id});
    if (seen.IsEmpty())
        call.Raise(QStringLiteral("医保登记[%1]不存在.").arg(id));
    const qint64 vaa01 = seen.Value(0, 0).toLongLong();
    const qint64 vae01 = seen.Value(0, 1).toLongLong();
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA01 = VAA01 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral("UPDATE VAE1 SET VAE01 = VAE01 WHERE VAE01 = ?"), {vae01});
    const int state =
        db.Run(QStringLiteral("SELECT IAR32 FROM IAR1 WHERE IAR01 = ?"), {id}).Value(0, 0).toInt();
    if (state == 1)
        call.Raise(QStringLiteral("病人已在中心办理医保入院，不能转自费！"));
    const RowSet category =
        db.Run(QStringLiteral("SELECT BDP02, ABC02 FROM BDP1 WHERE COALESCE(BDP07, 0) = 0 "
                              "ORDER BY ISDEF DESC, BDP01 LIMIT 1"));
    if (category.IsEmpty())
        call.Raise(QStringLiteral("没有非社保的病人类别，不能转自费."));
    const QString name = category.Value(0, 0).toString();
    if (state != kTurnedSelfPay) {
        RecordColumns given;
        given.Add(QStringLiteral("IAR32"), kTurnedSelfPay);
        given.Add(QStringLiteral("Memo"), QStringLiteral("医保入院登记失败，转自费"));
        AuditEntry registration = WriteRecordAudited(db, QStringLiteral("IAR1"), QStringLiteral("IAR01"), id,
                                                     given, false, QString());
        registration.patient = vaa01;
        WriteAudit(db, registration);
        if (vae01 > 0) {
            RecordColumns stay;
            stay.Add(QStringLiteral("IAR01"), QVariant());
            stay.Add(QStringLiteral("BDP02"), name);
            stay.Add(QStringLiteral("ABC02"), category.Value(0, 1));
            AuditEntry entry = WriteRecordAudited(db, QStringLiteral("VAE1"), QStringLiteral("VAE01"), vae01,
                                                  stay, false, QString());
            entry.patient = vaa01;
            WriteAudit(db, entry);
        }
    }
    call.SetOut(1, QStringLiteral("医保入院登记失败，病人已转为自费（病人类别：%1）。").arg(name));
    call.SetOut(2, 1);
}

} // namespace

void RegisterInsuranceProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(
        QStringLiteral("Insure_IAR1_Update"),
        {{QStringLiteral("Xml"), FieldType::Text}, {QStringLiteral("IAR01"), FieldType::Integer, true}},
        InsuranceUpdate);
    registry.AddProcedure(QStringLiteral("Insure_IAR1_After"),
                          {{QStringLiteral("IAR01"), FieldType::Integer},
                           {QStringLiteral("ShowInfo"), FieldType::Text, true},
                           {QStringLiteral("DoStyle"), FieldType::Integer, true}},
                          InsuranceToSelfPay);
}

} // namespace qndb
