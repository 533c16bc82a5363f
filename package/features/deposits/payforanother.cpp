/*
 * Keeps a table of rows, each with an integer id, two texts, four amounts and a small-integer
 * code, and exchanges it with the card POS as XML. Request writes a Trans root carrying the
 * patient, stay and amount, plus one Ie per row. Ask sends it through
 * CommonCardPOS::MemberCardExecute and hands the reply to ApplyReply, which rebuilds the table
 * from the reply's Ie rows. MemberXml turns the rows into the save XML, also leaving PrePay.xml in
 * the work folder; Total sums the Money column.
 */
#include "package/features/deposits/payforanother.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/features/deposits/commoncardpos.h"

#include <QDir>

namespace {

// These four currency columns are shared by the table layout, the request and ApplyReply, so all
// three read the same names.
const char* const kMoneyFields[] = {"Money", "VBU14", "VBU15", "VBU30"};

QString Attribute(IQNXMLNode& node, const char* name) {
    QString value;
    node.GetAttribute(QString::fromLatin1(name), value);
    return value.trimmed();
}

// A number that does not parse counts as 0.
qn::Money AmountOf(IQNXMLNode& node, const char* name) {
    return qn::Money::Parse(Attribute(node, name)).value_or(qn::Money());
}

} // namespace

// The column order is fixed here. VBL14, AMode and VBL15 are never read from a reply; ApplyReply
// fills them itself.
TPayForAnother::TPayForAnother() {
    table_.AddField(QStringLiteral("VBU01"), ftInteger);
    table_.AddField(QStringLiteral("VCB04"), ftString, 64);
    table_.AddField(QStringLiteral("VAA05"), ftString, 64);
    for (const char* name : kMoneyFields)
        table_.AddField(QString::fromLatin1(name), ftCurrency);
    table_.AddField(QStringLiteral("VBU07"), ftSmallint);
    table_.AddField(QStringLiteral("VBL14"), ftString, 32);
    table_.AddField(QStringLiteral("AMode"), ftInteger);
    table_.AddField(QStringLiteral("VBL15"), ftString, 2);
    table_.Open();
}

// Sums only Money; VBU14, VBU15 and VBU30 are not added, and an empty table gives zero.
qn::Money TPayForAnother::Total() const {
    qn::Money total;
    const int money = table_.FieldIndex(QStringLiteral("Money"));
    for (int i = 0; i < table_.RowCount(); ++i)
        total += table_.RowValue(i, money).value<qn::Money>();
    return total;
}

// A row still being edited is cancelled first, then every row is removed.
void TPayForAnother::Clear() {
    if (table_.Editing())
        table_.Cancel();
    table_.EmptyTable();
}

// Money and MaxMoney both carry amount, and CardPayMode and ACF01 are fixed at 2. Currency cells
// go out through ToText and the others through toString; VBL14, AMode and VBL15 are not sent.
QString TPayForAnother::Request(int patientId, int visitId, const QString& inpatientNo,
                                qn::Money amount) const {
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QnRef<IQNXMLNode> root;
    if (!qn::Succeeded(doc->NewRoot(QStringLiteral("Trans"), root)) || !root)
        throw EQnError(QStringLiteral("创建XML数据集节点失败."));
    SetXmlAttribute(*root, QStringLiteral("CardPayMode"), 2);
    SetXmlAttribute(*root, QStringLiteral("VAA01"), patientId);
    SetXmlAttribute(*root, QStringLiteral("VAA07"), visitId);
    SetXmlAttribute(*root, QStringLiteral("ACF01"), 2);
    SetXmlAttribute(*root, QStringLiteral("VAA03"), inpatientNo);
    SetXmlAttribute(*root, QStringLiteral("Money"), amount.ToText());
    SetXmlAttribute(*root, QStringLiteral("MaxMoney"), amount.ToText());
    for (int i = 0; i < table_.RowCount(); ++i) {
        QnRef<IQNXMLNode> ie;
        if (!qn::Succeeded(root->AddChild(QStringLiteral("Ie"), ie)) || !ie)
            throw EQnError(QStringLiteral("创建XML数据集节点失败."));
        for (const char* name : {"VBU01", "VCB04", "VAA05", "Money", "VBU14", "VBU15", "VBU30", "VBU07"}) {
            const QVariant value = table_.RowValue(i, table_.FieldIndex(QString::fromLatin1(name)));
            SetXmlAttribute(*ie, QString::fromLatin1(name),
                            value.metaType() == QMetaType::fromType<qn::Money>()
                                ? value.value<qn::Money>().ToText()
                                : value.toString());
        }
    }
    return DocumentXml(*doc);
}

// An empty or unparsable reply, or one with no /Trans root, returns zero and leaves the table as
// it was. The rows are replaced only when SelectNodes succeeds, and an amount that does not parse
// becomes zero. The result is the reply's Trans Money, not the table's Total.
qn::Money TPayForAnother::ApplyReply(const QString& reply, const QString& method) {
    if (reply.trimmed().isEmpty())
        return qn::Money();
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    bool loaded = false;
    doc->LoadXml(reply, loaded);
    QnRef<IQNXMLNode> trans;
    if (!loaded || !qn::Succeeded(doc->SelectNode(QStringLiteral("/Trans"), trans)) || !trans)
        return qn::Money();
    const qn::Money amount = AmountOf(*trans, "Money");
    QList<QnRef<IQNXMLNode>> rows;
    if (qn::Succeeded(doc->SelectNodes(QStringLiteral("/Trans/Ie"), rows))) {
        Clear();
        for (const QnRef<IQNXMLNode>& ie : rows) {
            table_.Append();
            table_.FieldByName(QStringLiteral("VBU01")).SetValue(Attribute(*ie, "VBU01").toInt());
            table_.FieldByName(QStringLiteral("VCB04")).SetValue(Attribute(*ie, "VCB04"));
            table_.FieldByName(QStringLiteral("VAA05")).SetValue(Attribute(*ie, "VAA05"));
            for (const char* name : kMoneyFields)
                table_.FieldByName(QString::fromLatin1(name))
                    .SetValue(QVariant::fromValue(AmountOf(*ie, name)));
            table_.FieldByName(QStringLiteral("VBU07")).SetValue(Attribute(*ie, "VBU07").toInt());
            // Each row gets the method passed in, AMode 2 and VBL15 "05", whatever the reply held.
            table_.FieldByName(QStringLiteral("VBL14")).SetValue(method);
            table_.FieldByName(QStringLiteral("AMode")).SetValue(2);
            table_.FieldByName(QStringLiteral("VBL15")).SetValue(QStringLiteral("05"));
            table_.Post();
        }
    }
    return amount;
}

// text is replaced by the reply. amount goes in as the requested amount and comes back as the
// reply's; on failure it is left unchanged and error holds the POS reason.
bool TPayForAnother::Ask(int patientId, int visitId, const QString& inpatientNo, qn::Money& amount,
                         const QString& method, QString& error) {
    QString text = Request(patientId, visitId, inpatientNo, amount);
    if (!CommonCardPOS::MemberCardExecute(QnRef<IQNIDCard>(), 1, text, 2, &error))
        return false;
    amount = ApplyReply(text, method);
    return true;
}

QString TPayForAnother::MemberXml() {
    // No rows gives an empty string, and no file is written.
    if (!HasRows())
        return QString();
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    DataSetToXml(table_, *doc, QStringLiteral("/Root/VCA"), QStringLiteral("Ie"));
    AddOperInfo(*doc);
    bool saved = false;
    // The file save's result is not checked; the XML is returned either way.
    doc->SaveToFile(QDir(QnApplication().GetPathInfo().WorkFolder).filePath(QStringLiteral("PrePay.xml")),
                    saved);
    return DocumentXml(*doc);
}
