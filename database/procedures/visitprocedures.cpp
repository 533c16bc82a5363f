// The inpatient visit (VAE1): the save of admission registration, which creates or updates the
// patient and the visit in one transaction and gives a new patient his inpatient number; and the
// site hooks around a registration, which a hospital replaces with its own checks.

#include "database/procedures/counters.h"
#include "database/procedures/creditprocedures.h"
#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

#include <QCryptographicHash>
#include <algorithm>

namespace qndb {

namespace {

// The visit's own columns as the record XML names them.
const RecordField kVisitFields[] = {
    {"VAE04", "就诊类型", RecordField::Integer, 0},     {"VAE08", "VAE08", RecordField::Integer, 0},
    {"VAE11", "入院时间", RecordField::Date, 0},        {"VAE19", "入院次数", RecordField::Integer, 0},
    {"VAE42", "疾病病种", RecordField::Text, 64},       {"VAE44", "病人状态", RecordField::Integer, 0},
    {"VAE46", "年龄", RecordField::Integer, 0},         {"AAU01", "年龄单位", RecordField::Text, 1},
    {"BDP02", "病人类别", RecordField::Text, 50},       {"ABC02", "费别", RecordField::Text, 32},
    {"VAE55", "单位电话", RecordField::Text, 30},       {"VAE56", "单位地址", RecordField::Text, 128},
    {"VAE57", "户口地址", RecordField::Text, 128},      {"VAE58", "户口邮编", RecordField::Text, 6},
    {"VAE59", "户口电话", RecordField::Text, 30},       {"VAE60", "现住址省", RecordField::Text, 64},
    {"VAE61", "现住址市", RecordField::Text, 64},       {"VAE62", "现住址", RecordField::Text, 128},
    {"VAE63", "家庭电话", RecordField::Text, 30},       {"VAE64", "移动电话", RecordField::Text, 11},
    {"VAE65", "电子邮箱", RecordField::Text, 64},       {"VAE67", "监护人", RecordField::Text, 64},
    {"VAE68", "联系人姓名", RecordField::Text, 64},     {"VAE70", "联系人地址", RecordField::Text, 128},
    {"VAE71", "联系人电话", RecordField::Text, 30},     {"VAE72", "VAE72", RecordField::Text, 64},
    {"AAZ02", "联系人关系", RecordField::Text, 32},     {"VAE82", "修改时间", RecordField::Date, 0},
    {"VAE83", "备注", RecordField::Text, 500},          {"VAE86", "介绍人", RecordField::Text, 64},
    {"VAE88", "有效时间", RecordField::Date, 0},        {"VAE89", "体重", RecordField::Text, 20},
    {"VAE90", "新生儿出生体重", RecordField::Text, 20}, {"VAE91", "身高", RecordField::Text, 20},
    {"VAE92", "转院医疗机构", RecordField::Text, 128},  {"VCT32", "出生地省", RecordField::Text, 64},
    {"VCT33", "出生地市", RecordField::Text, 64},       {"VCT34", "出生地县", RecordField::Text, 64},
    {"VCT35", "籍贯省", RecordField::Text, 64},         {"VCT36", "籍贯市", RecordField::Text, 64},
    {"VCT37", "户口地址省", RecordField::Text, 64},     {"VCT38", "户口地址市", RecordField::Text, 64},
    {"VCT39", "户口地址县", RecordField::Text, 64},     {"VCT41", "现住址县", RecordField::Text, 64},
    {"VCT42", "现住址邮编", RecordField::Text, 6},      {"VCT99", "监护人证件类型", RecordField::Text, 20},
    {"VCTA1", "监护人证件号码", RecordField::Text, 40}, {"BCK01A", "入院病区", RecordField::Integer, 0},
    {"BCK01B", "入院科室", RecordField::Integer, 0},    {"BCQ04B", "住院床位", RecordField::Text, 20},
    {"AAG01", "护理等级", RecordField::Integer, 0},     {"BCE02A", "门诊医师编码", RecordField::Text, 20},
    {"BCE03A", "门诊医师", RecordField::Text, 20},      {"BCE03B", "责任护士", RecordField::Text, 20},
    {"BCE02C", "住院医师编码", RecordField::Text, 20},  {"BCE03C", "住院医师", RecordField::Text, 20},
    {"VAM27", "主任医师", RecordField::Text, 20},       {"VAM31", "主治医师", RecordField::Text, 20},
    {"BAK01A", "门诊诊断ID", RecordField::Integer, 0},  {"BAK05A", "门诊诊断", RecordField::Text, 128},
    {"BAK01B", "中医诊断ID", RecordField::Integer, 0},  {"BAK05B", "中医诊断", RecordField::Text, 128},
    {"BAK01C", "入院诊断ID", RecordField::Integer, 0},  {"BAK05C", "入院诊断", RecordField::Text, 128},
    {"ABR01", "入院方式", RecordField::Text, 2},        {"ABZ02", "入院待遇", RecordField::Text, 32},
    {"ABO01", "入院病况", RecordField::Text, 2},        {"ABK02", "住院目的", RecordField::Text, 32},
    {"BDX02", "了解途径", RecordField::Text, 64},       {"UAA01", "社区", RecordField::Integer, 0},
    {"VEZ23", "第三方平台编码", RecordField::Text, 64}, {"SCA01", "客户", RecordField::Integer, 0},
    {"SCF01", "预约", RecordField::Integer, 0},         {"VAC01", "门诊就诊", RecordField::Integer, 0},
    {"IAR01", "医保登记", RecordField::Integer, 0},
};

// The patient's columns a registration writes, and the visit record's field each comes from
// (the visit record shows some patient fields under the visit's codes).
struct PatientCopy {
    RecordField column;
    const char* from;
};

const PatientCopy kPatientCopies[] = {
    {{"VAA05", "姓名", RecordField::Text, 64}, "VAA05"},
    {{"ABBRP", "拼音码", RecordField::Text, 64}, "ABBRP"},
    {{"ABBRW", "五笔码", RecordField::Text, 64}, "ABBRW"},
    {{"VAA02", "卡号", RecordField::Text, 30}, "VAA02"},
    {{"VAA10", "年龄", RecordField::Integer, 0}, "VAE46"},
    {{"AAU01", "年龄单位", RecordField::Text, 1}, "AAU01"},
    {{"VAA12", "出生日期", RecordField::Date, 0}, "VAA12"},
    {{"VAA14", "证件类型", RecordField::Text, 20}, "VAA14"},
    {{"VAA15", "身份证号", RecordField::Text, 20}, "VAA15"},
    {{"VAA16", "其他证件", RecordField::Text, 40}, "VAA16"},
    {{"ABW01", "性别", RecordField::Text, 2}, "ABW01"},
    {{"ABL01", "血型", RecordField::Text, 4}, "ABL01"},
    {{"ACK01", "婚姻状况", RecordField::Text, 2}, "ACK01"},
    {{"ACC02", "国籍", RecordField::Text, 64}, "ACC02"},
    {{"VAA38", "学历", RecordField::Text, 32}, "AAY02"},
    {{"ABQ02", "民族", RecordField::Text, 32}, "ABQ02"},
    {{"ACM02", "身份", RecordField::Text, 32}, "ACM02"},
    {{"AAT02", "职业", RecordField::Text, 64}, "AAT02"},
    {{"BDP02", "病人类别", RecordField::Text, 50}, "BDP02"},
    {{"ABC02", "费别", RecordField::Text, 32}, "ABC02"},
    {{"ABJ01", "医疗付款", RecordField::Text, 2}, "ABJ01"},
    {{"VAA20", "出生地址", RecordField::Text, 128}, "VAA20"},
    {{"VAA25", "籍贯", RecordField::Text, 64}, "VAA25"},
    {{"VAA28", "户口地址", RecordField::Text, 128}, "VAE57"},
    {{"VAA29", "户口邮编", RecordField::Text, 6}, "VAE58"},
    {{"VAA31", "现住址省", RecordField::Text, 64}, "VAE60"},
    {{"VAA32", "现住址市", RecordField::Text, 64}, "VAE61"},
    {{"VAA33", "现住址", RecordField::Text, 128}, "VAE62"},
    {{"VAA34", "家庭电话", RecordField::Text, 30}, "VAE63"},
    {{"VAA35", "移动电话", RecordField::Text, 11}, "VAE64"},
    {{"VAA36", "电子邮箱", RecordField::Text, 64}, "VAE65"},
    {{"VAA40", "联系人姓名", RecordField::Text, 64}, "VAE68"},
    {{"VAA41", "联系人关系", RecordField::Text, 32}, "AAZ02"},
    {{"VAA42", "联系人地址", RecordField::Text, 128}, "VAE70"},
    {{"VAA43", "联系人电话", RecordField::Text, 30}, "VAE71"},
    {{"VAA44", "VAA44", RecordField::Text, 64}, "VAE72"},
    {{"VAA47", "工作单位", RecordField::Text, 128}, "BAQ03"},
    {{"BAQ01", "合约单位ID", RecordField::Integer, 0}, "BAQ01"},
    {{"BAQ02", "合约单位编码", RecordField::Text, 20}, "BAQ02"},
    {{"VAA48", "单位电话", RecordField::Text, 30}, "VAE55"},
    {{"VAA49", "单位地址", RecordField::Text, 128}, "VAE56"},
    {{"VAA50", "单位邮编", RecordField::Text, 6}, "VAA50"},
    {{"VAA51", "单位开户行", RecordField::Text, 64}, "VAA51"},
    {{"VAA52", "单位帐号", RecordField::Text, 40}, "VAA52"},
    {{"BDX02", "了解途径", RecordField::Text, 64}, "BDX02"},
    {{"VAA82", "健康卡号", RecordField::Text, 30}, "VAA82"},
};

int XmlInt(const XmlRow& row, const char* name) {
    return row.value(QString::fromLatin1(name)).trimmed().toInt();
}

// The patient's row locked (a merge of him waits for this registration, or it for the merge) and
// read: false when there is none; raises for a record merged away.
bool PatientExists(ProcedureCall& call, qint64 vaa01) {
    Connection& db = call.Db();
    db.Run(QStringLiteral("UPDATE VAA1 SET VAA61 = VAA61 WHERE VAA01 = ?"), {vaa01});
    const RowSet row = db.Run(QStringLiteral("SELECT VAA61, MergedInto FROM VAA1 WHERE VAA01 = ?"), {vaa01});
    if (row.IsEmpty())
        return false;
    if (row.Value(0, 0).toInt() == 2)
        call.Raise(QStringLiteral("病人[%1]已经合并到病人[%2]，不能登记.")
                       .arg(vaa01)
                       .arg(row.Value(0, 1).toLongLong()));
    return true;
}

bool NumberHeldByAnother(Connection& db, const QString& number, qint64 vaa01) {
    return !db.Run(QStringLiteral("SELECT 1 FROM VAA1 WHERE VAA04 = ? AND VAA01 <> ?"), {number, vaa01})
                .IsEmpty();
}

// A new inpatient number: the prefix and the next serial of that prefix, the serial padded with
// zeros to make the whole number at least `length` characters long. The serial is drawn by one
// atomic update, so two workstations never get the same one; a number typed by hand earlier that
// happens to be the next is passed over.
QString DrawInpatientNumber(ProcedureCall& call, qint64 vaa01, int length, const QString& prefix) {
    Connection& db = call.Db();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Drawn on its own: every registration of the hospital draws from this one counter, and a
        // counter held until each registration commits makes the admission desks wait in turn. A
        // registration that fails after the draw leaves its number unused.
        const qint64 serial =
            DrawNumbers(db, QStringLiteral("VAA1"), QStringLiteral("VAA04:") + prefix, 1, true);
        const int width = std::max(1, length - int(prefix.size()));
        const QString number = prefix + QStringLiteral("%1").arg(serial, width, 10, QLatin1Char('0'));
        if (number.size() > 20)
            call.Raise(QStringLiteral("住院号[%1]超过20个字符.").arg(number));
        if (!NumberHeldByAnother(db, number, vaa01))
            return number;
    }
    call.Raise(QStringLiteral("住院号前缀[%1]下没有可用的住院号，请重新设置住院号.").arg(prefix));
}

void CheckDepartment(ProcedureCall& call, const QVariant& id, const char* caption, int kind) {
    if (id.isNull())
        return;
    const RowSet found = call.Db().Run(QStringLiteral("SELECT BCK04 FROM BCK1 WHERE BCK01 = ?"), {id});
    if (found.IsEmpty() || found.Value(0, 0).toInt() != kind)
        call.Raise(QStringLiteral("%1[%2]不存在.").arg(QString::fromUtf8(caption), id.toString()));
}

// The outpatient visit whose admission certificate a new stay registers: it must be the
// patient's, and its certificate is used once. The patient's row is locked already, so two desks
// registering the same certificate meet here one after the other.
void UseCertificate(ProcedureCall& call, qint64 vaa01, qint64 vae01, const QVariant& vac01) {
    if (vac01.isNull() || vac01.toLongLong() <= 0)
        return;
    Connection& db = call.Db();
    const RowSet visit = db.Run(QStringLiteral("SELECT v.VAA01, c.VAE01 FROM VAC1 v "
                                               "LEFT JOIN VAC1_Certificate c ON c.VAC01 = v.VAC01 "
                                               "WHERE v.VAC01 = ?"),
                                {vac01});
    if (visit.IsEmpty())
        call.Raise(QStringLiteral("门诊就诊记录[%1]不存在.").arg(vac01.toLongLong()));
    if (visit.Value(0, 0).toLongLong() != vaa01)
        call.Raise(QStringLiteral("门诊就诊记录[%1]不属于病人[%2].").arg(vac01.toLongLong()).arg(vaa01));
    if (!visit.Value(0, 1).isNull())
        call.Raise(QStringLiteral("门诊就诊记录[%1]的住院证已经登记(就诊记录[%2]).")
                       .arg(vac01.toLongLong())
                       .arg(visit.Value(0, 1).toLongLong()));
    db.Run(QStringLiteral("UPDATE VAC1_Certificate SET VAE01 = ? WHERE VAC01 = ?"), {vae01, vac01});
}

// QNPatient_VAE1_Update :Xml, :PriKey out, :VBL01 out, :DiagId, :EmpId, :EmpDept, :FAA01, :EmpCode,
// :EmpName, :WorkStation, :WardNoLen, :WarNoPre, :VAA01 out, :VAA04 out, :VBO01 out, :ATTRS,
// :ATTRS_Patient — saves the first Item of /Root/VAE1: the patient (VAA01 0 or absent makes a new
// one) and the visit (VAE01 0 or absent makes a new one), in one transaction.
void VisitUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const QList<XmlRow> rows = RecordXml::Parse(call.ArgText(0)).Rows(QStringLiteral("VAE1"));
    if (rows.isEmpty())
        call.Raise(QStringLiteral("入院登记XML中没有VAE1记录."));
    const XmlRow& item = rows.first();

    RecordColumns patient;
    for (const PatientCopy& copy : kPatientCopies) {
        const auto it = item.constFind(QString::fromLatin1(copy.from));
        if (it == item.constEnd())
            continue;
        // Messages name the field as the registration sends it.
        RecordField source = copy.column;
        source.name = copy.from;
        const QVariant value = ConvertField(call, source, *it);
        if (QLatin1String(copy.column.name) == QLatin1String("VAA05") && value.isNull())
            call.Raise(QStringLiteral("姓名(VAA05)不能为空."));
        patient.Add(QString::fromLatin1(copy.column.name), value);
    }
    RecordColumns visit;
    for (const RecordField& field : kVisitFields) {
        const auto it = item.constFind(QString::fromLatin1(field.name));
        if (it != item.constEnd())
            visit.Add(QString::fromLatin1(field.name), ConvertField(call, field, *it));
    }
    const auto value = [&](const char* column) { return visit.Value(QString::fromLatin1(column)); };
    CheckDepartment(call, value("BCK01A"), "入院病区", 2);
    CheckDepartment(call, value("BCK01B"), "入院科室", 1);

    qint64 vaa01 = XmlInt(item, "VAA01");
    const bool newPatient = vaa01 <= 0;
    if (newPatient) {
        if (!patient.Has(QStringLiteral("VAA05")))
            call.Raise(QStringLiteral("姓名(VAA05)不能为空."));
        vaa01 = DrawIdentifier(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"));
        patient.Add(
            QStringLiteral("VAA75"),
            ParseRecordDate(item.value(QStringLiteral("VAE82"))).value_or(QDateTime::currentDateTime()));
    } else if (!PatientExists(call, vaa01)) {
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    }

    // The new stay's identifier, drawn before the inpatient number.
    qint64 vae01 = XmlInt(item, "VAE01");
    const bool newVisit = vae01 <= 0;
    // One open stay a patient: checked on his locked row, so that two desks registering him at
    // once do not both succeed.
    if (newVisit && !newPatient &&
        !db.Run(QStringLiteral("SELECT 1 FROM VAE1 WHERE VAA01 = ? AND VAE26 IS NULL AND VAE44 <> 5"),
                {vaa01})
             .IsEmpty())
        call.Raise(QStringLiteral("该病人已经登记！"));
    if (newVisit)
        vae01 = DrawIdentifier(db, QStringLiteral("VAE1"), QStringLiteral("VAE01"));

    // The inpatient number: typed by the clerk, kept from an earlier stay, or drawn.
    QString number = item.value(QStringLiteral("VAA04")).trimmed();
    if (!number.isEmpty() && NumberHeldByAnother(db, number, vaa01))
        call.Raise(QStringLiteral("住院号[%1]已经使用，请重新生成！").arg(number));
    if (number.isEmpty() && !newPatient)
        number =
            db.Run(QStringLiteral("SELECT VAA04 FROM VAA1 WHERE VAA01 = ?"), {vaa01}).Value(0, 0).toString();
    if (number.trimmed().isEmpty())
        number = DrawInpatientNumber(call, vaa01, int(call.ArgInt(10)), call.ArgText(11).trimmed());
    patient.Add(QStringLiteral("VAA04"), number);
    if (!call.ArgText(16).isEmpty())
        patient.Add(QStringLiteral("ATTRS"), call.ArgText(16));
    const QString user = call.ArgText(8).left(20);
    QList<AuditEntry> audit{WriteRecordAudited(db, QStringLiteral("VAA1"), QStringLiteral("VAA01"), vaa01,
                                               patient, newPatient, user)};

    if (newVisit) {
        if (value("VAE19").isNull())
            visit.Add(
                QStringLiteral("VAE19"),
                db.Run(QStringLiteral("SELECT COUNT(*) + 1 FROM VAE1 WHERE VAA01 = ?"), {vaa01}).Value(0, 0));
        visit.Add(QStringLiteral("BCE01E"), call.ArgInt(4));
        visit.Add(QStringLiteral("BCE03E"), call.ArgText(8).left(20));
    }
    int storedState = 0;
    if (!newVisit) {
        const RowSet stored =
            db.Run(QStringLiteral("SELECT VAA01, VAE44 FROM VAE1 WHERE VAE01 = ?"), {vae01});
        if (stored.IsEmpty())
            call.Raise(QStringLiteral("就诊记录[%1]不存在.").arg(vae01));
        if (stored.Value(0, 0).toLongLong() != vaa01)
            call.Raise(QStringLiteral("就诊记录[%1]不属于病人[%2].").arg(vae01).arg(vaa01));
        storedState = stored.Value(0, 1).toInt();
    }
    // Until the ward takes the patient in, the stay's current ward and department are the ones it
    // is admitted to: the work list finds it under that ward.
    if (storedState < 2) {
        for (const auto& [admitted, current] : {std::pair{"BCK01A", "BCK01C"}, std::pair{"BCK01B", "BCK01D"}})
            if (!value(admitted).isNull())
                visit.Add(QString::fromLatin1(current), value(admitted));
    }
    visit.Add(QStringLiteral("VAA01"), vaa01);
    visit.Add(QStringLiteral("VAA04"), number);
    if (!call.ArgText(15).isEmpty())
        visit.Add(QStringLiteral("ATTRS"), call.ArgText(15));
    if (newVisit)
        UseCertificate(call, vaa01, vae01, value("VAC01"));
    // A booking taken by this stay is not offered again; the customer becomes this patient.
    if (const qint64 booking = value("SCF01").toLongLong(); booking > 0) {
        db.Run(QStringLiteral("UPDATE SCF1 SET SCF06 = 1 WHERE SCF01 = ?"), {booking});
        db.Run(
            QStringLiteral("UPDATE SCA1 SET VAA01 = ? WHERE SCA01 = (SELECT SCA01 FROM SCF1 WHERE SCF01 = ?) "
                           "AND VAA01 IS NULL"),
            {vaa01, booking});
    }
    if (newVisit)
        AddStayCredit(call, item, visit);
    audit.append(WriteRecordAudited(db, QStringLiteral("VAE1"), QStringLiteral("VAE01"), vae01, visit,
                                    newVisit, user));
    WriteAudits(db, audit);

    call.SetOut(1, vae01);
    call.SetOut(2, 0);
    call.SetOut(12, vaa01);
    call.SetOut(13, number);
    call.SetOut(14, 0);
}

// QNInterface_InHosRegistration_Before :Xml, :VAE01, :AType, :DoStyle out, :MsgInfo out — the
// site's check before a registration. The database's own lets every registration pass; a
// hospital replaces the procedure with its rules.
void InHosRegistrationBefore(ProcedureCall& call) {
    call.SetOut(3, 0);
    call.SetOut(4, QString());
}

// QNInterface_HpRegistration_After :VAE01, :Status — the site's hook after a registration (0) or
// its cancellation (1). Nothing here.
void HpRegistrationAfter(ProcedureCall&) {}

QString PhotoDigest(const QByteArray& photo) {
    return QStringLiteral("%1字节 sha256:%2")
        .arg(photo.size())
        .arg(QString::fromLatin1(
            QCryptographicHash::hash(photo, QCryptographicHash::Sha256).toHex().left(16)));
}

// QNPatient_VAB1_Update :VAA01, :VAB02, :VAB03, :VAB04, :VAB05 — the identity card read for the
// patient: photo, issuing authority, valid from and to; the latest card replaces the one kept.
void IdentityCardUpdate(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 vaa01 = call.ArgInt(0);
    if (!PatientExists(call, vaa01))
        call.Raise(QStringLiteral("病人[%1]不存在.").arg(vaa01));
    const auto date = [&](int index, const char* caption) -> QVariant {
        const QString text = call.ArgText(index).trimmed();
        if (text.isEmpty())
            return QVariant();
        const std::optional<QDateTime> when = ParseRecordDate(text);
        if (!when)
            call.Raise(QStringLiteral("%1[%2]不是有效的日期.").arg(QString::fromUtf8(caption), text));
        return *when;
    };
    const QVariantList values = {call.Arg(1), call.ArgText(2).left(128), date(3, "有效期起"),
                                 date(4, "有效期止"), QDateTime::currentDateTime()};
    const RowSet before =
        db.Run(QStringLiteral("SELECT VAB02, VAB03, VAB04, VAB05 FROM VAB1 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral("DELETE FROM VAB1 WHERE VAA01 = ?"), {vaa01});
    db.Run(QStringLiteral(
               "INSERT INTO VAB1(VAA01, VAB02, VAB03, VAB04, VAB05, ChangedAt) VALUES(?, ?, ?, ?, ?, ?)"),
           QVariantList{vaa01} + values);
    AuditEntry entry{QStringLiteral("VAB1"),
                     QString::number(vaa01),
                     before.IsEmpty() ? QStringLiteral("insert") : QStringLiteral("update"),
                     {},
                     {},
                     QString(),
                     QString(),
                     {},
                     vaa01};
    const QStringList names = {QStringLiteral("VAB02"), QStringLiteral("VAB03"), QStringLiteral("VAB04"),
                               QStringLiteral("VAB05")};
    for (int i = 0; i < names.size(); ++i) {
        // The photo enters the audit by its digest: which photo, not its bytes.
        const auto shown = [&](const QVariant& v) {
            return i == 0 && !v.isNull() ? QVariant(PhotoDigest(v.toByteArray())) : v;
        };
        if (!before.IsEmpty())
            entry.before.insert(names[i], shown(before.Value(0, i)));
        entry.after.insert(names[i], shown(values[i]));
    }
    WriteAudit(db, entry);
}

} // namespace

void RegisterVisitProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(QStringLiteral("QNPatient_VAE1_Update"),
                          {{QStringLiteral("Xml"), FieldType::Text},
                           {QStringLiteral("PriKey"), FieldType::Integer, true},
                           {QStringLiteral("VBL01"), FieldType::Integer, true},
                           {QStringLiteral("DiagId"), FieldType::Integer},
                           {QStringLiteral("EmpId"), FieldType::Integer},
                           {QStringLiteral("EmpDept"), FieldType::Integer},
                           {QStringLiteral("FAA01"), FieldType::Integer},
                           {QStringLiteral("EmpCode"), FieldType::Text},
                           {QStringLiteral("EmpName"), FieldType::Text},
                           {QStringLiteral("WorkStation"), FieldType::Integer},
                           {QStringLiteral("WardNoLen"), FieldType::Integer},
                           {QStringLiteral("WarNoPre"), FieldType::Text},
                           {QStringLiteral("VAA01"), FieldType::Integer, true},
                           {QStringLiteral("VAA04"), FieldType::Text, true},
                           {QStringLiteral("VBO01"), FieldType::Integer, true},
                           {QStringLiteral("ATTRS"), FieldType::Text},
                           {QStringLiteral("ATTRS_Patient"), FieldType::Text}},
                          VisitUpdate);
    registry.AddProcedure(QStringLiteral("QNPatient_VAB1_Update"),
                          {{QStringLiteral("VAA01"), FieldType::Integer},
                           {QStringLiteral("VAB02"), FieldType::Blob},
                           {QStringLiteral("VAB03"), FieldType::Text},
                           {QStringLiteral("VAB04"), FieldType::DateTime},
                           {QStringLiteral("VAB05"), FieldType::DateTime}},
                          IdentityCardUpdate);
    registry.AddProcedure(QStringLiteral("QNInterface_InHosRegistration_Before"),
                          {{QStringLiteral("Xml"), FieldType::Text},
                           {QStringLiteral("VAE01"), FieldType::Integer},
                           {QStringLiteral("AType"), FieldType::Integer},
                           {QStringLiteral("DoStyle"), FieldType::Integer, true},
                           {QStringLiteral("MsgInfo"), FieldType::Text, true}},
                          InHosRegistrationBefore);
    registry.AddProcedure(
        QStringLiteral("QNInterface_HpRegistration_After"),
        {{QStringLiteral("VAE01"), FieldType::Integer}, {QStringLiteral("Status"), FieldType::Integer}},
        HpRegistrationAfter);
}

} // namespace qndb
