// The network payment record: every scanned-code or terminal payment and refund is kept.

#include "package/features/deposits/netpayrecord.h"

#include "common/paramtext.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/recordxml.h"
#include "package/db/coredm.h"

#include <QDir>

// Builds one Ie node under /Root/FHN1 from recordId, the values read from params and the fhn
// arguments, and adds the operator info. It leaves a copy as NetPay.xml in the work folder, then
// sends the XML to Pay_FHN1_Update. A key missing from params becomes an empty attribute.
void SaveNetPayRecord(TCoreDM& dm, int& recordId, const QString& params, int fhn08, const QString& fhn20,
                      const QString& fhn06, int fhn07, const QString& fhn12, int fhn21) {
    if (params.isEmpty())
        return;
    const qn::TParamText values(params);
    TQnApplication& gateway = QnApplication();
    QnRef<IQNXMLDocument> doc = gateway.NewXmlDocument();
    QnRef<IQNXMLNode> item;
    // A failed or null node is thrown rather than skipped, so a record is never sent without its
    // item node.
    if (!qn::Succeeded(doc->ForceNode(QStringLiteral("/Root/FHN1/Ie"), item)) || !item)
        throw EQnError(QStringLiteral("创建XML数据集节点失败."));
    SetXmlAttribute(*item, QStringLiteral("FHN01"), recordId);
    for (const char* name : {"VAA01", "VAA07", "VBL01", "ACF01"})
        SetXmlAttribute(*item, QString::fromLatin1(name),
                        values.Value(QString::fromLatin1(name)).value_or(QString()));
    SetXmlAttribute(*item, QStringLiteral("FHN05"),
                    values.Value(QStringLiteral("BillNo")).value_or(QString()));
    SetXmlAttribute(*item, QStringLiteral("FHN06"), fhn06);
    SetXmlAttribute(*item, QStringLiteral("FHN07"), fhn07);
    SetXmlAttribute(*item, QStringLiteral("FHN08"), fhn08);
    SetXmlAttribute(*item, QStringLiteral("FHN09"),
                    values.Value(QStringLiteral("APlace")).value_or(QString()));
    bool ignored = false;
    // FHN12 is set directly on the node, not through SetXmlAttribute, and its result flag is not
    // read.
    item->SetAttributeValue(QStringLiteral("FHN12"), fhn12, ignored);
    SetXmlAttribute(*item, QStringLiteral("FHN14"),
                    values.Value(QStringLiteral("Amount")).value_or(QString()));
    SetXmlAttribute(*item, QStringLiteral("FHN20"), fhn20);
    SetXmlAttribute(*item, QStringLiteral("FHN21"), fhn21);
    SetXmlAttribute(*item, QStringLiteral("OFHN06"),
                    values.Value(QStringLiteral("AOldBillNo")).value_or(QString()));
    AddOperInfo(*doc);
    bool saved = false;
    // The file save's result is not checked; only the database call below changes recordId.
    doc->SaveToFile(QDir(gateway.GetPathInfo().WorkFolder).filePath(QStringLiteral("NetPay.xml")), saved);

    const QString xml = DocumentXml(*doc);
    std::unique_ptr<qndb::Query> query = dm.NewQuery(true);
    query->SetSql(QStringLiteral("Exec Pay_FHN1_Update :Xml , :FHN01 out"));
    query->Parameters().ByName(QStringLiteral("Xml")).SetText(xml);
    query->Parameters().ByName(QStringLiteral("FHN01")).SetInteger(recordId);
    dm.ExecQuery(*query, false, 0, QString(), true, true, false);
    // The server's FHN01 output replaces recordId, so a caller that passed 0 holds the new id for
    // later updates.
    recordId = query->Parameters().ByName(QStringLiteral("FHN01")).value.toInt();
}
