/*
 * Writes a table's rows into an XML document, one item node per row under a group node found or
 * created at a path. Each field goes in as an attribute or as a child element. An operator node is
 * added under the document root with the session's user, workstation and employee details. A
 * failed node call raises EQnError with the document's or the node's last error appended.
 * RecordXmlValue decides, field by field, what is written, so a null or an empty date leaves no
 * attribute or element.
 */
#include "package/data/recordxml.h"

#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"

namespace {

// GetLastError fills an out-parameter; these wrappers return it for use in error messages.
QString LastErrorOf(IQNXMLNode& node) {
    QString text;
    node.GetLastError(text);
    return text;
}

QString LastErrorOf(IQNXMLDocument& doc) {
    QString text;
    doc.GetLastError(text);
    return text;
}

void WriteRow(TMemTable& table, IQNXMLDocument& doc, IQNXMLNode& group, const QString& itemName, int count,
              bool asAttributes, bool visibleOnly) {
    QnRef<IQNXMLNode> item;
    if (!qn::Succeeded(doc.AddChild(&group, itemName, item)) || !item)
        throw EQnError(QStringLiteral("XML节点赋值失败.") + LastErrorOf(doc));
    auto put = [&](const QString& name, const QVariant& value) {
        if (asAttributes) {
            SetXmlAttribute(*item, name, value);
            return;
        }
        QnRef<IQNXMLNode> child;
        if (!qn::Succeeded(item->AddChild(name, child)) || !child ||
            !qn::Succeeded(child->SetText(value.toString())))
            throw EQnError(QStringLiteral("XML节点赋值失败.") + LastErrorOf(doc));
    };
    // Each item starts with RecordID, the 1-based count of rows written by this call, then the
    // fields in table order; hidden fields are skipped under visibleOnly.
    put(QStringLiteral("RecordID"), count);
    for (int i = 0; i < table.FieldCount(); ++i) {
        const TMemField& field = table.Field(i);
        if (visibleOnly && !field.Visible())
            continue;
        if (const std::optional<QVariant> value = RecordXmlValue(field))
            put(field.FieldName(), *value);
    }
}

} // namespace

// The value a field writes: date-times as they are (the host writes them with milliseconds),
// amounts as numbers, bytes as upper-case hexadecimal; nothing for a null or an empty date.
std::optional<QVariant> RecordXmlValue(const TMemField& field) {
    if (field.IsNull())
        return std::nullopt;
    const TFieldType type = field.DataType();
    if (IsDateTimeType(type)) {
        if (field.DisplayText().isEmpty())
            return std::nullopt;
        return QVariant(field.AsDateTime());
    }
    if (IsMoneyType(type))
        return QVariant(field.AsMoney().ToText());
    if (type == ftBlob)
        return QVariant(QString::fromLatin1(field.AsBytes().toHex().toUpper()));
    return field.Value();
}

// Both the call's result and the ok flag must report success.
void SetXmlAttribute(IQNXMLNode& node, const QString& name, const QVariant& value) {
    bool ok = false;
    if (!qn::Succeeded(node.SetAttributeValue(name, value, ok)) || !ok)
        throw EQnError(QStringLiteral("XML节点赋值失败.") + LastErrorOf(node));
}

// With maxRecords 0, every row is written from the first and the cursor returns to where it was.
// Otherwise writing starts at the current row and stops after maxRecords rows, leaving the cursor
// on the last row written, or one past it with advanceAfterLimit. E.g. with 25 rows, maxRecords 10
// and advanceAfterLimit, calls write rows 1-10, 11-20, then 21-25.
void DataSetToXml(TMemTable& table, IQNXMLDocument& doc, const QString& path, const QString& itemName,
                  bool asAttributes, int maxRecords, bool advanceAfterLimit, bool visibleOnly) {
    if (!table.Active())
        throw EQnError(QStringLiteral("源数据集未打开."));
    QnRef<IQNXMLNode> group;
    if (!qn::Succeeded(doc.ForceNode(path, group)) || !group)
        throw EQnError(QStringLiteral("创建XML数据集节点失败."));
    const int remembered = table.RecNo();
    if (maxRecords == 0)
        table.First();
    int count = 0;
    while (!table.Eof() && !table.IsEmpty()) {
        ++count;
        WriteRow(table, doc, *group, itemName, count, asAttributes, visibleOnly);
        if (maxRecords != 0 && count == maxRecords) {
            if (advanceAfterLimit)
                table.Next();
            break;
        }
        table.Next();
    }
    // RecNo is 0 when there was no current row, and then nothing is restored.
    if (maxRecords == 0 && remembered > 0)
        table.SetRecNo(remembered);
}

// Answers an empty string when the document has no root element.
QString DocumentXml(IQNXMLDocument& doc) {
    QnRef<IQNXMLNode> root;
    QString xml;
    doc.DocumentElement(root);
    if (root)
        root->GetXml(xml);
    return xml;
}

void AddOperInfo(IQNXMLDocument& doc) {
    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLNode> root;
    QnRef<IQNXMLNode> oper;
    // The operator goes below the root; a document without one says so.
    if (!qn::Succeeded(doc.DocumentElement(root)) || !root) {
        const QString reason = LastErrorOf(doc);
        throw EQnError(QStringLiteral("XML节点赋值失败.") +
                       (reason.isEmpty() ? QStringLiteral("文档没有根节点.") : reason));
    }
    if (!qn::Succeeded(doc.AddChild(root.get(), QStringLiteral("OperInfo"), oper)) || !oper)
        throw EQnError(QStringLiteral("XML节点赋值失败.") + LastErrorOf(doc));
    // The login time goes in as text from qn::DateTimeText; the other values are passed as they
    // come.
    const IQnUserInfo user = gateway.GetUserInfo();
    QString host, ip, mac;
    gateway.GetWorkstation(host, ip, mac);
    const QList<QPair<QString, QVariant>> attributes = {
        {QStringLiteral("UserId"), user.UserId},
        {QStringLiteral("UserCode"), user.UserCode},
        {QStringLiteral("UserName"), user.UserName},
        {QStringLiteral("UserLoginDate"), qn::DateTimeText(user.LoginTime)},
        {QStringLiteral("HostName"), host},
        {QStringLiteral("HostIp"), ip},
        {QStringLiteral("HostMac"), mac},
        {QStringLiteral("EmpId"), gateway.UserValue(QStringLiteral("EmpId"))},
        {QStringLiteral("EmpNo"), gateway.UserValue(QStringLiteral("EmpNo"))},
        {QStringLiteral("EmpName"), gateway.UserValue(QStringLiteral("EmpName"))},
        {QStringLiteral("DeptId"), gateway.UserValue(QStringLiteral("DeptId"))},
        {QStringLiteral("DeptNo"), gateway.UserValue(QStringLiteral("DeptNo"))},
        {QStringLiteral("DeptName"), gateway.UserValue(QStringLiteral("DeptName"))},
        {QStringLiteral("FileVer"), gateway.FileVersionText(false)},
    };
    for (const auto& [name, value] : attributes)
        SetXmlAttribute(*oper, name, value);
    // The proxy's employee number and name are added only when the session's ProxyLogin value is
    // the text 1.
    if (gateway.UserValue(QStringLiteral("ProxyLogin")) == u"1") {
        SetXmlAttribute(*oper, QStringLiteral("ProxyEmpNo"), gateway.UserValue(QStringLiteral("ProxyEmpNo")));
        SetXmlAttribute(*oper, QStringLiteral("ProxyEmpName"),
                        gateway.UserValue(QStringLiteral("ProxyEmpName")));
    }
}
