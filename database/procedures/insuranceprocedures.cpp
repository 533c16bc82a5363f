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

} // namespace

void RegisterInsuranceProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(
        QStringLiteral("Insure_IAR1_Update"),
        {{QStringLiteral("Xml"), FieldType::Text}, {QStringLiteral("IAR01"), FieldType::Integer, true}},
        InsuranceUpdate);
}

} // namespace qndb
