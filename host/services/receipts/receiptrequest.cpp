/*
 * Reads and rewrites the XML request a receipt service is driven with. Both Parse and WithNumber
 * go through Read, which accepts only a well-formed document whose root has a Config child, so the
 * two refuse the same documents with the same EHostError.
 */
#include "host/services/receipts/receiptrequest.h"

#include "host/services/session/hosterror.h"

#include <QDomDocument>

namespace qnhost {

namespace {

QDomDocument Read(const QString& document) {
    QDomDocument dom;
    QString message;
    if (!dom.setContent(document, &message))
        throw EHostError(QStringLiteral("票据请求文档格式错误: %1").arg(message));
    if (dom.documentElement().firstChildElement(QStringLiteral("Config")).isNull())
        throw EHostError(QStringLiteral("票据请求文档格式错误: 缺少Config节点."));
    return dom;
}

} // namespace

ReceiptRequest ReceiptRequest::Parse(const QString& document) {
    const QDomElement config = Read(document).documentElement().firstChildElement(QStringLiteral("Config"));
    // A missing element gives empty text, so a numeric field reads 0 instead of failing: an absent
    // BillType gives bill type 0.
    auto text = [&](const char* name) {
        return config.firstChildElement(QString::fromLatin1(name)).text().trimmed();
    };
    ReceiptRequest request;
    request.printMode = text("PrintMode").toInt();
    request.billType = text("BillType").toInt();
    request.number = text("BillNO");
    request.visit = text("VAA07").toLongLong();
    request.record = text("VBL01").toLongLong();
    // FAC04 is only consulted when VBL01 is missing or reads 0.
    if (request.record == 0)
        request.record = text("FAC04").toLongLong();
    request.bill = text("VAI04");
    request.reportCode = text("ReportCode");
    request.reportId = text("ReportFormID").toInt();
    return request;
}

QString ReceiptRequest::WithNumber(const QString& document, const QString& number) {
    QDomDocument dom = Read(document);
    QDomElement config = dom.documentElement().firstChildElement(QStringLiteral("Config"));
    QDomElement element = config.firstChildElement(QStringLiteral("BillNO"));
    if (element.isNull())
        element = config.appendChild(dom.createElement(QStringLiteral("BillNO"))).toElement();
    // Every child of BillNO, text or element, is removed, so the number replaces what was there
    // instead of being added to it.
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    element.appendChild(dom.createTextNode(number));
    // An indent of -1 writes the whole document on one line.
    return dom.toString(-1);
}

} // namespace qnhost
