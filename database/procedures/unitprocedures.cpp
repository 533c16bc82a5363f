// Contract units and their classes: the save of a class (BEC1) and of a unit (BAQ1), and their
// deletion, each with its audit rows. A code is its class's (a class's: its parent's) code
// followed by at least one letter or digit, and is unique among the units (the classes); the
// unique indexes refuse a code that another desk saved meanwhile, and the save answers that with
// the same text as the check before it.

#include "common/contactformats.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordfields.h"

#include <QRegularExpression>

namespace qndb {

namespace {

// Arguments of QNpatient_BEC1_Save by position.
enum ClassArg { kClassId, kClassParent, kClassCode, kClassName };

// Arguments of QNpatient_BAQ1_Save by position: the identifier, then the unit's columns.
const RecordField kUnitFields[] = {
    {"BEC01", "分类", RecordField::Integer, 0},   {"BAQ02", "编码", RecordField::Text, 20},
    {"BAQ03", "名称", RecordField::Text, 128},    {"ABBRP", "拼音", RecordField::Text, 64},
    {"ABBRW", "五笔", RecordField::Text, 64},     {"BAQ08", "电话", RecordField::Text, 30},
    {"BAQ09", "传真", RecordField::Text, 30},     {"BAQ10", "地址", RecordField::Text, 128},
    {"BAQ11", "邮编", RecordField::Text, 6},      {"BAQ12", "开户银行", RecordField::Text, 64},
    {"BAQ13", "帐号", RecordField::Text, 40},     {"BAQ22", "纳税人识别号", RecordField::Text, 30},
    {"BAQ15", "联系人", RecordField::Text, 20},   {"BAQ16", "联系电话", RecordField::Text, 30},
    {"BAQ17", "移动电话", RecordField::Text, 11}, {"BAQ18", "电子邮箱", RecordField::Text, 64},
    {"BAQ20", "创建日期", RecordField::Date, 0},  {"BAQ21", "有效日期", RecordField::Date, 0},
    {"BAQ19", "备注", RecordField::Text, 255},
};

const QStringList& ClassColumns() {
    static const QStringList columns{QStringLiteral("BEC01A"), QStringLiteral("BEC02"),
                                     QStringLiteral("BEC03")};
    return columns;
}

// A code made of the prefix and at least one letter or digit after it.
bool FitsPrefix(const QString& code, const QString& prefix) {
    static const QRegularExpression word(QStringLiteral("^\\w+$"));
    return code.startsWith(prefix) && word.match(code.mid(prefix.size())).hasMatch();
}

// The code of a class; empty for the root level and for a class that does not exist (told apart
// by exists).
QString ClassCode(Connection& db, qint64 id, bool* exists = nullptr) {
    const RowSet row = db.Run(QStringLiteral("SELECT BEC02 FROM BEC1 WHERE BEC01 = ?"), {id});
    if (exists)
        *exists = !row.IsEmpty();
    return row.IsEmpty() ? QString() : row.Value(0, 0).toString().trimmed();
}

void RequireFreeCode(ProcedureCall& call, const QString& sql, const QString& code, qint64 id,
                     const QString& refusal) {
    if (!call.Db().Run(sql, {code, id}).IsEmpty())
        call.Raise(refusal);
}

// Writes the row; a code that another desk saved meanwhile is refused by the unique index, and
// answered with the check's own text (the save point keeps the transaction usable for the look).
AuditEntry WriteUnique(ProcedureCall& call, const QString& table, const QString& key, qint64 id,
                       const RecordColumns& record, bool insert, const QString& code, const QString& taken,
                       const QString& refusal) {
    Connection& db = call.Db();
    AuditEntry entry;
    try {
        db.InTransaction([&] { entry = WriteRecordAudited(db, table, key, id, record, insert, db.Actor()); });
    } catch (const EDbError&) {
        RequireFreeCode(call, taken, code, id, refusal);
        throw;
    }
    return entry;
}

// The parent must be the root level or a class that is neither the class itself nor below it.
void CheckParent(ProcedureCall& call, qint64 id, qint64 parent) {
    Connection& db = call.Db();
    for (qint64 at = parent; at != -1;) {
        if (at == id && id > 0)
            call.Raise(QStringLiteral("上级分类不能是本分类或它的下级分类."));
        const RowSet up = db.Run(QStringLiteral("SELECT BEC01A FROM BEC1 WHERE BEC01 = ?"), {at});
        if (up.IsEmpty())
            call.Raise(QStringLiteral("上级分类[%1]不存在.").arg(at));
        at = up.Value(0, 0).toLongLong();
    }
}

// QNpatient_BEC1_Save :BEC01 out, :BEC01A, :BEC02, :BEC03 — a new class (BEC01 0 or -1; its
// identifier out) or the change of one.
void ClassSave(ProcedureCall& call) {
    Connection& db = call.Db();
    const bool insert = call.Arg(kClassId).isNull() || call.ArgInt(kClassId) <= 0;
    const qint64 parent = call.Arg(kClassParent).isNull() ? -1 : call.ArgInt(kClassParent);
    const QString code = call.ArgText(kClassCode).trimmed();
    const QString name = call.ArgText(kClassName).trimmed();
    const QString parentCode = parent == -1 ? QString() : ClassCode(db, parent);
    if (code.isEmpty() || code == parentCode)
        call.Raise(QStringLiteral("编码不能为空."));
    if (name.isEmpty())
        call.Raise(QStringLiteral("名称不能为空."));
    if (code.size() > 20 || name.size() > 64)
        call.Raise(QStringLiteral("编码或名称太长."));
    bool exists = false;
    if (!insert && (ClassCode(db, call.ArgInt(kClassId), &exists), !exists))
        call.Raise(QStringLiteral("合约单位分类[%1]不存在.").arg(call.ArgInt(kClassId)));
    CheckParent(call, insert ? -1 : call.ArgInt(kClassId), parent);
    if (!FitsPrefix(code, parentCode))
        call.Raise(QStringLiteral("编码[%1]格式有误,应为[%2]后接字母或数字.").arg(code, parentCode));
    const QString taken = QStringLiteral("SELECT BEC01 FROM BEC1 WHERE BEC02 = ? AND BEC01 <> ?");
    const QString refusal = QStringLiteral("编码已经存在.");
    RequireFreeCode(call, taken, code, insert ? -1 : call.ArgInt(kClassId), refusal);
    const qint64 id =
        insert ? DrawIdentifier(db, QStringLiteral("BEC1"), QStringLiteral("BEC01")) : call.ArgInt(kClassId);
    RecordColumns record;
    record.Add(QStringLiteral("BEC01A"), parent);
    record.Add(QStringLiteral("BEC02"), code);
    record.Add(QStringLiteral("BEC03"), name);
    const AuditEntry entry = WriteUnique(call, QStringLiteral("BEC1"), QStringLiteral("BEC01"), id, record,
                                         insert, code, taken, refusal);
    WriteAudits(db, {entry});
    call.SetOut(kClassId, id);
}

// The unit's columns from its arguments, converted and checked against their kinds and sizes.
RecordColumns UnitColumns(ProcedureCall& call) {
    RecordColumns record;
    int index = 1;
    for (const RecordField& field : kUnitFields) {
        const QVariant arg = call.Arg(index++);
        const QString text = arg.metaType() == QMetaType::fromType<QDateTime>()
                                 ? DateTimeToText(arg.toDateTime())
                                 : arg.toString();
        QVariant value = ConvertField(call, field, field.kind == RecordField::Text ? text : text.trimmed());
        if (field.kind == RecordField::Text && !value.isNull())
            value = value.toString().trimmed();
        record.Add(QString::fromLatin1(field.name), value);
    }
    return record;
}

// A unit's own rules: code and name given, its class, the code after the class's code, the
// validity not ending before the creation.
void CheckUnit(ProcedureCall& call, const RecordColumns& unit) {
    const QString code = unit.Value(QStringLiteral("BAQ02")).toString();
    if (code.isEmpty())
        call.Raise(QStringLiteral("编码不能为空."));
    if (unit.Value(QStringLiteral("BAQ03")).toString().isEmpty())
        call.Raise(QStringLiteral("名称不能为空."));
    const QVariant cls = unit.Value(QStringLiteral("BEC01"));
    bool exists = false;
    const QString prefix = cls.isNull() ? QString() : ClassCode(call.Db(), cls.toLongLong(), &exists);
    if (!exists)
        call.Raise(QStringLiteral("合约单位分类[%1]不存在.").arg(cls.toString()));
    if (!FitsPrefix(code, prefix))
        call.Raise(QStringLiteral("编码[%1]格式有误,应为[%2]后接字母或数字.").arg(code, prefix));
    const std::pair<const char*, qn::ContactKind> contacts[] = {{"BAQ08", qn::ContactKind::Phone},
                                                                {"BAQ11", qn::ContactKind::Postcode},
                                                                {"BAQ16", qn::ContactKind::Phone},
                                                                {"BAQ17", qn::ContactKind::Mobile},
                                                                {"BAQ18", qn::ContactKind::Email}};
    for (const auto& [column, kind] : contacts) {
        const QString refusal = qn::ContactRefusal(kind, unit.Value(QString::fromLatin1(column)).toString());
        if (!refusal.isEmpty())
            call.Raise(refusal);
    }
    const QDateTime created = unit.Value(QStringLiteral("BAQ20")).toDateTime();
    const QDateTime until = unit.Value(QStringLiteral("BAQ21")).toDateTime();
    if (created.isValid() && until.isValid() && created.msecsTo(until) < -1)
        call.Raise(QStringLiteral("有效日期不能早于创建日期."));
}

// QNpatient_BAQ1_Save :BAQ01 out, :BEC01, :BAQ02, :BAQ03, :ABBRP, :ABBRW, :BAQ08, :BAQ09, :BAQ10,
// :BAQ11, :BAQ12, :BAQ13, :BAQ22, :BAQ15, :BAQ16, :BAQ17, :BAQ18, :BAQ20, :BAQ21, :BAQ19 — a new
// unit (BAQ01 0 or -1; its identifier out) or the change of one.
void UnitSave(ProcedureCall& call) {
    Connection& db = call.Db();
    const bool insert = call.Arg(0).isNull() || call.ArgInt(0) <= 0;
    RecordColumns unit = UnitColumns(call);
    CheckUnit(call, unit);
    if (!insert && db.Run(QStringLiteral("SELECT 1 FROM BAQ1 WHERE BAQ01 = ?"), {call.ArgInt(0)}).IsEmpty())
        call.Raise(QStringLiteral("合约单位[%1]不存在.").arg(call.ArgInt(0)));
    const QString code = unit.Value(QStringLiteral("BAQ02")).toString();
    const QString taken = QStringLiteral("SELECT BAQ01 FROM BAQ1 WHERE BAQ02 = ? AND BAQ01 <> ?");
    const QString refusal = QStringLiteral("编码不能重复");
    RequireFreeCode(call, taken, code, insert ? -1 : call.ArgInt(0), refusal);
    const qint64 id =
        insert ? DrawIdentifier(db, QStringLiteral("BAQ1"), QStringLiteral("BAQ01")) : call.ArgInt(0);
    if (insert && unit.Value(QStringLiteral("BAQ21")).isNull())
        unit.values[unit.columns.indexOf(QStringLiteral("BAQ21"))] =
            QDateTime(QDate(9999, 12, 31), QTime(0, 0));
    const AuditEntry entry = WriteUnique(call, QStringLiteral("BAQ1"), QStringLiteral("BAQ01"), id, unit,
                                         insert, code, taken, refusal);
    WriteAudits(db, {entry});
    call.SetOut(0, id);
}

// The audit row of a deleted record, with what it held.
AuditEntry DeletedRow(Connection& db, const QString& table, const QString& key, qint64 id,
                      const QStringList& columns) {
    const RowSet before = db.Run(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), table, key),
        {id});
    AuditEntry entry{table, QString::number(id), QStringLiteral("delete"), {}, {}, db.Actor(), QString()};
    for (int i = 0; !before.IsEmpty() && i < columns.size(); ++i)
        entry.before.insert(columns[i], before.Value(0, i));
    db.Run(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key), {id});
    return entry;
}

QStringList UnitColumnNames() {
    QStringList names;
    for (const RecordField& field : kUnitFields)
        names.append(QString::fromLatin1(field.name));
    return names;
}

// QNpatient_BAQ1_Delete :BAQ01 — one unit.
void UnitDelete(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    if (db.Run(QStringLiteral("SELECT 1 FROM BAQ1 WHERE BAQ01 = ?"), {id}).IsEmpty())
        call.Raise(QStringLiteral("合约单位[%1]不存在.").arg(id));
    WriteAudits(db, {DeletedRow(db, QStringLiteral("BAQ1"), QStringLiteral("BAQ01"), id, UnitColumnNames())});
}

// QNpatient_BEC1_Delete :BEC01 — a class with its units, in one transaction. A class that still
// has classes below it is kept: they would be left without a place in the tree.
void ClassDelete(ProcedureCall& call) {
    Connection& db = call.Db();
    const qint64 id = call.ArgInt(0);
    bool exists = false;
    ClassCode(db, id, &exists);
    if (!exists)
        call.Raise(QStringLiteral("合约单位分类[%1]不存在.").arg(id));
    if (!db.Run(QStringLiteral("SELECT 1 FROM BEC1 WHERE BEC01A = ?"), {id}).IsEmpty())
        call.Raise(QStringLiteral("该分类下还有下级分类,不能删除."));
    db.Run(QStringLiteral("UPDATE BEC1 SET BEC01 = BEC01 WHERE BEC01 = ?"), {id});
    QList<AuditEntry> audit;
    const RowSet units =
        db.Run(QStringLiteral("SELECT BAQ01 FROM BAQ1 WHERE BEC01 = ? ORDER BY BAQ01"), {id});
    for (int i = 0; i < units.RowCount(); ++i)
        audit.append(DeletedRow(db, QStringLiteral("BAQ1"), QStringLiteral("BAQ01"),
                                units.Value(i, 0).toLongLong(), UnitColumnNames()));
    audit.append(DeletedRow(db, QStringLiteral("BEC1"), QStringLiteral("BEC01"), id, ClassColumns()));
    WriteAudits(db, audit);
}

} // namespace

void RegisterUnitProcedures(ProcedureRegistry& registry) {
    const auto id = [](const char* name, bool out = false) {
        return ProcParam{QString::fromLatin1(name), FieldType::Integer, out};
    };
    registry.AddProcedure(QStringLiteral("QNpatient_BEC1_Save"),
                          {id("BEC01", true),
                           id("BEC01A"),
                           {QStringLiteral("BEC02"), FieldType::Text},
                           {QStringLiteral("BEC03"), FieldType::Text}},
                          ClassSave);
    ProcParams unit{id("BAQ01", true)};
    for (const RecordField& field : kUnitFields)
        unit.append({QString::fromLatin1(field.name),
                     field.kind == RecordField::Integer ? FieldType::Integer : FieldType::Text});
    registry.AddProcedure(QStringLiteral("QNpatient_BAQ1_Save"), unit, UnitSave);
    registry.AddProcedure(QStringLiteral("QNpatient_BAQ1_Delete"), {id("BAQ01")}, UnitDelete);
    registry.AddProcedure(QStringLiteral("QNpatient_BEC1_Delete"), {id("BEC01")}, ClassDelete);
}

} // namespace qndb
