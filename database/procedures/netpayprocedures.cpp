// Network payment records (FHN1): one row per scanned-code or terminal payment and refund.

#include "database/engine/procedureregistry.h"
#include "database/procedures/audit.h"
#include "database/procedures/counters.h"
#include "database/procedures/recordxml.h"

#include <QDateTime>

namespace qndb {

namespace {

// Describes how one XML value is checked and converted. Only Text columns use size, as the most
// characters allowed; Integer and Money columns carry 0.
struct FieldRule {
    const char* name;
    enum Kind { Integer, Text, Money } kind;
    int size;
};

// The record's columns as the XML names them; the rest of the XML is ignored.
const FieldRule kFields[] = {
    {"VAA01", FieldRule::Integer, 0}, {"VAA07", FieldRule::Integer, 0}, {"VBL01", FieldRule::Integer, 0},
    {"ACF01", FieldRule::Integer, 0}, {"FHN05", FieldRule::Text, 64},   {"FHN06", FieldRule::Text, 128},
    {"FHN07", FieldRule::Integer, 0}, {"FHN08", FieldRule::Integer, 0}, {"FHN09", FieldRule::Text, 64},
    {"FHN12", FieldRule::Text, 255},  {"FHN14", FieldRule::Money, 0},   {"FHN20", FieldRule::Text, 1000},
    {"FHN21", FieldRule::Integer, 0}, {"OFHN06", FieldRule::Text, 128},
};

// Turns one XML value into the value to bind. A column that is missing or blank gives NULL.
// Integers and amounts are parsed from the trimmed text, and bad text raises. Text is checked and
// returned untrimmed, so surrounding spaces count toward the limit: 65 characters in FHN05 (limit
// 64) raise.
QVariant Converted(ProcedureCall& call, const FieldRule& rule, const XmlRow& row) {
    const QString name = QString::fromLatin1(rule.name);
    const auto it = row.constFind(name);
    if (it == row.constEnd() || it->trimmed().isEmpty())
        return QVariant();
    const QString text = it->trimmed();
    switch (rule.kind) {
    case FieldRule::Integer: {
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (!ok)
            call.Raise(QStringLiteral("%1的值[%2]不是整数.").arg(name, text));
        return n;
    }
    case FieldRule::Money: {
        const std::optional<qn::Money> amount = qn::Money::Parse(text);
        if (!amount)
            call.Raise(QStringLiteral("%1的值[%2]不是有效的金额.").arg(name, text));
        return QVariant::fromValue(*amount);
    }
    case FieldRule::Text:
        if (it->size() > rule.size)
            call.Raise(QStringLiteral("%1的内容超过%2个字符.").arg(name).arg(rule.size));
        return *it;
    }
    // Reached only for a kind outside the three cases above.
    return QVariant();
}

// Pay_FHN1_Update :Xml, :FHN01 out — FHN01 0 adds a record, another value updates that record.
void PayFhn1Update(ProcedureCall& call) {
    Connection& db = call.Db();
    const RecordXml xml = RecordXml::Parse(call.ArgText(0));
    // Only the first FHN1 row is saved; any further rows are ignored.
    const QList<XmlRow> rows = xml.Rows(QStringLiteral("FHN1"));
    if (rows.isEmpty())
        call.Raise(QStringLiteral("网络支付记录XML中没有FHN1记录."));
    const XmlRow& row = rows.first();
    qint64 id = call.ArgInt(1);
    QStringList columns;
    QVariantList values;
    // Every column of kFields is bound, so a column absent from the XML is written as NULL, on
    // update as well as insert.
    for (const FieldRule& rule : kFields) {
        columns.append(QString::fromLatin1(rule.name));
        values.append(Converted(call, rule, row));
    }
    const QDateTime now = QDateTime::currentDateTime();
    const XmlRow oper = xml.OperInfo();
    // The key stays empty here and is filled in once the id is known.
    AuditEntry entry{QStringLiteral("FHN1"),
                     QString(),
                     id == 0 ? QStringLiteral("insert") : QStringLiteral("update"),
                     {},
                     {},
                     oper.value(QStringLiteral("UserName")),
                     QString()};
    for (int i = 0; i < columns.size(); ++i)
        entry.after.insert(columns[i], values[i]);
    // A new record draws its id, then adds the creator columns FHN30 to FHN33. An empty UserId is
    // stored as NULL.
    if (id == 0) {
        id = DrawIdentifier(db, QStringLiteral("FHN1"), QStringLiteral("FHN01"));
        columns << QStringLiteral("FHN01") << QStringLiteral("FHN30") << QStringLiteral("FHN31")
                << QStringLiteral("FHN32") << QStringLiteral("FHN33");
        values << id
               << (oper.value(QStringLiteral("UserId")).isEmpty() ? QVariant()
                                                                  : oper.value("UserId").toLongLong())
               << oper.value(QStringLiteral("UserName")).left(32)
               << oper.value(QStringLiteral("HostName")).left(128) << now;
        // One placeholder per column: 14 record columns plus 5 creator columns make 19.
        db.Run(QStringLiteral("INSERT INTO FHN1(%1) VALUES(%2)")
                   .arg(columns.join(QStringLiteral(", ")),
                        QStringList(columns.size(), QStringLiteral("?")).join(u',')),
               values);
    } else {
        // The old values are read in kFields order, so before and after pair up column by column.
        // A missing record raises before anything is written.
        const RowSet before = db.Run(
            QStringLiteral("SELECT %1 FROM FHN1 WHERE FHN01 = ?").arg(columns.join(QStringLiteral(", "))),
            {id});
        if (before.IsEmpty())
            call.Raise(QStringLiteral("网络支付记录[%1]不存在.").arg(id));
        for (int i = 0; i < columns.size(); ++i)
            entry.before.insert(columns[i], before.Value(0, i));
        QStringList sets;
        for (const QString& c : columns)
            sets.append(c + QStringLiteral(" = ?"));
        // The bound values end with the FHN34 time and then the id, matching the last two
        // placeholders of the UPDATE.
        values << now << id;
        db.Run(QStringLiteral("UPDATE FHN1 SET %1, FHN34 = ? WHERE FHN01 = ?")
                   .arg(sets.join(QStringLiteral(", "))),
               values);
    }
    entry.key = QString::number(id);
    WriteAudit(db, entry);
    // Output parameter 1 is FHN01, so the caller learns the id of a new record.
    call.SetOut(1, id);
}

} // namespace

// Xml is an input. FHN01 is both read and written back, marked as an output by the third field of
// its parameter.
void RegisterNetPayProcedures(ProcedureRegistry& registry) {
    registry.AddProcedure(
        QStringLiteral("Pay_FHN1_Update"),
        {{QStringLiteral("Xml"), FieldType::Text}, {QStringLiteral("FHN01"), FieldType::Integer, true}},
        PayFhn1Update);
}

} // namespace qndb
