// The patient record (VAA1): the save of the patient editor.

#include "database/engine/procedureregistry.h"
#include "database/procedures/memberprocedures.h"
#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>

namespace qndb {

namespace {

// The record's own columns as the XML names them. The key, the joined columns of the editor's
// row (insurance, member card, prepayment) and anything else in the XML are not the record's.
const RecordField kFields[] = {
    {"VAA02", "VIP卡号", RecordField::Text, 30},      {"VAA03", "门诊号", RecordField::Text, 20},
    {"VAA04", "住院号", RecordField::Text, 20},       {"VAA05", "姓名", RecordField::Text, 64},
    {"VAA10", "年龄", RecordField::Integer, 0},       {"AAU01", "年龄单位", RecordField::Text, 1},
    {"VAA12", "出生日期", RecordField::Date, 0},      {"VAA14", "证件类型", RecordField::Text, 20},
    {"VAA15", "身份证号", RecordField::Text, 20},     {"VAA16", "其他证件", RecordField::Text, 40},
    {"ABW01", "性别", RecordField::Text, 2},          {"ABL01", "血型", RecordField::Text, 4},
    {"ACK01", "婚姻状况", RecordField::Text, 2},      {"ACC02", "国籍", RecordField::Text, 64},
    {"VAA38", "学历", RecordField::Text, 32},         {"ABQ02", "民族", RecordField::Text, 32},
    {"ACM02", "身份", RecordField::Text, 32},         {"AAT02", "职业", RecordField::Text, 64},
    {"BDP02", "病人类别", RecordField::Text, 50},     {"ABC02", "费别", RecordField::Text, 32},
    {"ABJ01", "医疗付款", RecordField::Text, 2},      {"VAA20", "出生地址", RecordField::Text, 128},
    {"VAA33", "常住地址", RecordField::Text, 128},    {"VAA34", "家庭电话", RecordField::Text, 30},
    {"VAA36", "电子邮箱", RecordField::Text, 64},     {"VAA35", "移动电话", RecordField::Text, 11},
    {"VAA28", "户口地址", RecordField::Text, 128},    {"VAA30", "户籍电话", RecordField::Text, 30},
    {"VAA25", "籍贯", RecordField::Text, 64},         {"VAA29", "户籍邮编", RecordField::Text, 6},
    {"VAA31", "区域", RecordField::Text, 64},         {"VAA32", "地区", RecordField::Text, 64},
    {"VAA47", "工作单位", RecordField::Text, 128},    {"BAQ01", "合约单位ID", RecordField::Integer, 0},
    {"BAQ02", "合约单位编码", RecordField::Text, 20}, {"VAA48", "单位电话", RecordField::Text, 30},
    {"VAA49", "单位地址", RecordField::Text, 128},    {"VAA50", "单位邮编", RecordField::Text, 6},
    {"VAA51", "单位开户行", RecordField::Text, 64},   {"VAA52", "单位帐号", RecordField::Text, 40},
    {"VAA40", "联系人姓名", RecordField::Text, 64},   {"VAA41", "联系人关系", RecordField::Text, 32},
    {"VAA42", "联系人地址", RecordField::Text, 128},  {"VAA43", "联系人电话", RecordField::Text, 30},
    {"VAA44", "VAA44", RecordField::Text, 64},        {"VAA53", "担保人", RecordField::Text, 64},
    {"VAA54", "担保金额", RecordField::Money, 0},     {"VAA55", "临时担保", RecordField::Integer, 0},
    {"BDX02", "了解途径", RecordField::Text, 64},     {"VAA64", "备注", RecordField::Text, 255},
    {"VAA66", "病案号", RecordField::Text, 20},       {"VAA75", "登记时间", RecordField::Date, 0},
    {"VAA82", "健康卡号", RecordField::Text, 30},     {"ABBRP", "拼音码", RecordField::Text, 64},
    {"ABBRW", "五笔码", RecordField::Text, 64},
};

bool ArgTrue(const ProcedureCall& call, int index) {
    if (index >= call.ArgCount())
        return false;
    const QVariant v = call.Arg(index);
    return !v.isNull() && v.toString().trimmed().toDouble() != 0;
}

// QNPatient_VAA1_Update :XML, @Id out, :State, :lVip, :lVBM04, :lBCE01 — saves the fields of
// the first row of /Root/VAA into the patient @Id; a field the XML leaves out keeps its value,
// an empty one is cleared. With lVip 1 the member card number must be the patient's alone.
// State changes nothing here and lBCE01 names the operator in the audit. With lVip 1 the card is
// recorded as the patient's member card, lVBM04 the amount prepaid on it (paid onto his member
// account once, when the card is first recorded).
void PatientUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const RecordXml xml = RecordXml::Parse(call.ArgText(0));
    const QList<XmlRow> rows = xml.Rows(QStringLiteral("VAA"));
    if (rows.isEmpty())
        call.Raise(QStringLiteral("病人信息XML中没有VAA记录."));
    const XmlRow& row = rows.first();
    const qint64 id = call.ArgInt(1);
    // The patient's row locked first (a merge of him waits, or he waits for it), then read.
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = VAA61 WHERE VAA01 = ?"), {id});
    const RowSet stored =
        db.Run(QStringLiteral("SELECT VAA02, VAA61, MergedInto FROM VAA1 WHERE VAA01 = ?"), {id});
    if (stored.IsEmpty())
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(id));
    if (stored.Value(0, 1).toInt() == 2)
        call.Raise(QStringLiteral("病人[%1]已经合并到病人[%2]，不能修改.")
                       .arg(id)
                       .arg(stored.Value(0, 2).toLongLong()));

    RecordColumns record;
    QVariant memberCard = stored.Value(0, 0);
    for (const RecordField& field : kFields) {
        const QString name = QString::fromLatin1(field.name);
        const auto it = row.constFind(name);
        if (it == row.constEnd())
            continue;
        const QVariant value = ConvertField(call, field, *it);
        if (name == u"VAA05" && value.isNull())
            call.Raise(QStringLiteral("姓名(VAA05)不能为空."));
        if (name == u"VAA02")
            memberCard = value;
        record.Add(name, value);
    }

    if (ArgTrue(call, 3)) {
        const QString card = memberCard.toString().trimmed();
        if (!card.isEmpty() &&
            !db.Run(QStringLiteral("SELECT 1 FROM VAA1 WHERE VAA01 <> ? AND VAA02 = ?"), {id, card})
                 .IsEmpty())
            call.Raise(QStringLiteral("此VIP卡号已经存在，请检查！"));
    }

    const qn::Money prepaid = call.Arg(4).isNull() ? qn::Money() : call.Arg(4).value<qn::Money>();
    if (ArgTrue(call, 3) || prepaid > qn::Money())
        RecordMemberCard(call, id, ArgTrue(call, 3) ? memberCard.toString() : QString(), prepaid,
                         QStringLiteral("BCE01=%1").arg(call.ArgInt(5)));

    // The editor names its operator by employee id (lBCE01).
    WriteAudits(db, {WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), id, record,
                                        false, QStringLiteral("BCE01=%1").arg(call.ArgInt(5)))});
    call.SetOut(1, id);
}

} // namespace

void RegisterPatientProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("QNPatient_VAA1_Update"),
                          {{QStringLiteral("XML"), FieldType::Text},
                           {QStringLiteral("Id"), FieldType::Integer, true},
                           {QStringLiteral("State"), FieldType::Integer},
                           {QStringLiteral("lVip"), FieldType::Integer},
                           {QStringLiteral("lVBM04"), FieldType::Money},
                           {QStringLiteral("lBCE01"), FieldType::Integer}},
                          PatientUpdate);
}

} // namespace qndb
