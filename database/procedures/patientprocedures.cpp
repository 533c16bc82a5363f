// The patient record (VAA1): the save of the patient editor.

#include "database/engine/procedureregistry.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>

namespace qndb {

namespace {

struct PatientField {
    const char* name;
    const char* caption;
    enum Kind { Integer, Text, Money, Date } kind;
    int size;
};

// The record's own columns as the XML names them. The key, the joined columns of the editor's
// row (insurance, member card, prepayment) and anything else in the XML are not the record's.
const PatientField kFields[] = {
    {"VAA02", "VIP卡号", PatientField::Text, 30},      {"VAA03", "门诊号", PatientField::Text, 20},
    {"VAA04", "住院号", PatientField::Text, 20},       {"VAA05", "姓名", PatientField::Text, 64},
    {"VAA10", "年龄", PatientField::Integer, 0},       {"AAU01", "年龄单位", PatientField::Text, 1},
    {"VAA12", "出生日期", PatientField::Date, 0},      {"VAA14", "证件类型", PatientField::Text, 20},
    {"VAA15", "身份证号", PatientField::Text, 20},     {"VAA16", "其他证件", PatientField::Text, 40},
    {"ABW01", "性别", PatientField::Text, 2},          {"ABL01", "血型", PatientField::Text, 4},
    {"ACK01", "婚姻状况", PatientField::Text, 2},      {"ACC02", "国籍", PatientField::Text, 64},
    {"VAA38", "学历", PatientField::Text, 32},         {"ABQ02", "民族", PatientField::Text, 32},
    {"ACM02", "身份", PatientField::Text, 32},         {"AAT02", "职业", PatientField::Text, 64},
    {"BDP02", "病人类别", PatientField::Text, 50},     {"ABC02", "费别", PatientField::Text, 32},
    {"ABJ01", "医疗付款", PatientField::Text, 2},      {"VAA20", "出生地址", PatientField::Text, 128},
    {"VAA33", "常住地址", PatientField::Text, 128},    {"VAA34", "家庭电话", PatientField::Text, 30},
    {"VAA36", "电子邮箱", PatientField::Text, 64},     {"VAA35", "移动电话", PatientField::Text, 11},
    {"VAA28", "户口地址", PatientField::Text, 128},    {"VAA30", "户籍电话", PatientField::Text, 30},
    {"VAA25", "籍贯", PatientField::Text, 64},         {"VAA29", "户籍邮编", PatientField::Text, 6},
    {"VAA31", "区域", PatientField::Text, 64},         {"VAA32", "地区", PatientField::Text, 64},
    {"VAA47", "工作单位", PatientField::Text, 128},    {"BAQ01", "合约单位ID", PatientField::Integer, 0},
    {"BAQ02", "合约单位编码", PatientField::Text, 20}, {"VAA48", "单位电话", PatientField::Text, 30},
    {"VAA49", "单位地址", PatientField::Text, 128},    {"VAA50", "单位邮编", PatientField::Text, 6},
    {"VAA51", "单位开户行", PatientField::Text, 64},   {"VAA52", "单位帐号", PatientField::Text, 40},
    {"VAA40", "联系人姓名", PatientField::Text, 64},   {"VAA41", "联系人关系", PatientField::Text, 32},
    {"VAA42", "联系人地址", PatientField::Text, 128},  {"VAA43", "联系人电话", PatientField::Text, 30},
    {"VAA44", "VAA44", PatientField::Text, 64},        {"VAA53", "担保人", PatientField::Text, 64},
    {"VAA54", "担保金额", PatientField::Money, 0},     {"VAA55", "临时担保", PatientField::Integer, 0},
    {"BDX02", "了解途径", PatientField::Text, 64},     {"VAA64", "备注", PatientField::Text, 255},
    {"VAA66", "病案号", PatientField::Text, 20},       {"VAA75", "登记时间", PatientField::Date, 0},
    {"VAA82", "健康卡号", PatientField::Text, 30},     {"ABBRP", "拼音码", PatientField::Text, 64},
    {"ABBRW", "五笔码", PatientField::Text, 64},
};

// A date as the client writes it: "yyyy-MM-dd", optionally with a time "HH:mm:ss" (seconds and
// milliseconds optional); months, days and hours may lack their leading zero, since the editor
// builds some dates from numbers. "/" is taken for "-".
std::optional<QDateTime> ParseDate(const QString& text) {
    QString t = text.trimmed();
    t.replace(u'/', u'-');
    t.replace(u'T', u' ');
    const int blank = t.indexOf(u' ');
    const QString datePart = blank < 0 ? t : t.left(blank);
    const QString timePart = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    const QDate date = QDate::fromString(datePart, QStringLiteral("yyyy-M-d"));
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        for (const char* format : {"H:m:s.z", "H:m:s", "H:m"}) {
            time = QTime::fromString(timePart, QString::fromLatin1(format));
            if (time.isValid())
                break;
        }
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

QVariant Converted(ProcedureCall& call, const PatientField& field, const QString& value) {
    const QString name = QString::fromLatin1(field.name);
    const QString label = QStringLiteral("%1(%2)").arg(QString::fromUtf8(field.caption), name);
    const QString text = value.trimmed();
    if (text.isEmpty())
        return QVariant();
    switch (field.kind) {
    case PatientField::Integer: {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok)
            call.Raise(QStringLiteral("%1的值[%2]不是整数.").arg(label, text));
        return n;
    }
    case PatientField::Money: {
        const std::optional<qn::Money> amount = qn::Money::Parse(text);
        if (!amount)
            call.Raise(QStringLiteral("%1的值[%2]不是有效的金额.").arg(label, text));
        return QVariant::fromValue(*amount);
    }
    case PatientField::Date: {
        const std::optional<QDateTime> when = ParseDate(text);
        if (!when)
            call.Raise(QStringLiteral("%1的值[%2]不是有效的日期.").arg(label, text));
        return *when;
    }
    case PatientField::Text:
        if (value.size() > field.size)
            call.Raise(QStringLiteral("%1的内容超过%2个字符.").arg(label).arg(field.size));
        return value;
    }
    return QVariant();
}

bool ArgTrue(const ProcedureCall& call, int index) {
    if (index >= call.ArgCount())
        return false;
    const QVariant v = call.Arg(index);
    return !v.isNull() && v.toString().trimmed().toDouble() != 0;
}

// QNPatient_VAA1_Update :XML, @Id out, :State, :lVip, :lVBM04, :lBCE01 — saves the fields of
// the first row of /Root/VAA into the patient @Id; a field the XML leaves out keeps its value,
// an empty one is cleared. With lVip 1 the member card number must be the patient's alone.
// State and lBCE01 (the operator) change nothing here; lVBM04, the prepaid amount of the member
// card, has no record to go to until member cards are kept, and is not stored.
void PatientUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const RecordXml xml = RecordXml::Parse(call.ArgText(0));
    const QList<XmlRow> rows = xml.Rows(QStringLiteral("VAA"));
    if (rows.isEmpty())
        call.Raise(QStringLiteral("病人信息XML中没有VAA记录."));
    const XmlRow& row = rows.first();
    const qint64 id = call.ArgInt(1);
    const RowSet stored = db.Run(QStringLiteral("SELECT VAA02 FROM VAA1 WHERE VAA01 = ?"), {id});
    if (stored.IsEmpty())
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(id));

    QStringList sets;
    QVariantList values;
    QVariant memberCard = stored.Value(0, 0);
    for (const PatientField& field : kFields) {
        const QString name = QString::fromLatin1(field.name);
        const auto it = row.constFind(name);
        if (it == row.constEnd())
            continue;
        const QVariant value = Converted(call, field, *it);
        if (name == u"VAA05" && value.isNull())
            call.Raise(QStringLiteral("姓名(VAA05)不能为空."));
        if (name == u"VAA02")
            memberCard = value;
        sets.append(name + QStringLiteral(" = ?"));
        values.append(value);
    }

    if (ArgTrue(call, 3)) {
        const QString card = memberCard.toString().trimmed();
        if (!card.isEmpty() &&
            !db.Run(QStringLiteral("SELECT 1 FROM VAA1 WHERE VAA01 <> ? AND VAA02 = ?"), {id, card})
                 .IsEmpty())
            call.Raise(QStringLiteral("此VIP卡号已经存在，请检查！"));
    }

    if (!sets.isEmpty()) {
        values.append(id);
        db.Run(QStringLiteral("UPDATE VAA1 SET %1 WHERE VAA01 = ?").arg(sets.join(QStringLiteral(", "))),
               values);
    }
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
