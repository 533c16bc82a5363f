#pragma once
// The document a receipt service is driven with:
// "<Root><Config><PrintMode/><BillType/><BillNO/><VAA07/><VBL01/><FAC04/>...<VAI04/>
// <ReportCode/><ReportFormID/></Config></Root>". The record is VBL01, or FAC04 when VBL01 is
// not given.

#include <QString>

namespace qnhost {

struct ReceiptRequest {
    int printMode = 0;
    int billType = 0;
    QString number; // BillNO
    qint64 visit = 0;
    qint64 record = 0;
    QString bill; // VAI04
    QString reportCode;
    int reportId = 0; // ReportFormID

    // Raises EHostError for a document that is not one.
    static ReceiptRequest Parse(const QString& document);
    // The document with its BillNO set to the number (the element added when missing).
    static QString WithNumber(const QString& document, const QString& number);
};

} // namespace qnhost
