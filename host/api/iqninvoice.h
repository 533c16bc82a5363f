#pragma once
// The host's receipt ("IQNInvoice_SJ") and invoice ("IQNInvoice_PJ") services of the package
// "QN.Rate". A cashier prints receipts from the batch of numbers an administrator issued to him
// (or from a shared batch he chose); kind 3 is the deposit receipt.
//
// Execute runs an operation on a document (results: 1 done, 3 refused with the reason as last
// error, anything else not done):
//   kind 3, operation 1 print, 2 void, 3 preview (PrintMode 1) or design (PrintMode 2): the
//   document "<Root><Config><PrintMode/><BillType/><BillNO/><VAA07/><VBL01/><FAC04/><ACF01/>
//   <VAI04/><FAB14/><FAC05/><FAC06/><ReportCode/><ReportFormID/></Config></Root>";
//   operation 7 check a number: "<Root><Config><BillType/><BillNO/></Config></Root>".
//
// The package "QN.Rate" itself answers commands with a text: 40 reprint ("VBL01=\r\nAType=\r\n
// VAA07=\r\nAPlace="), 42 choose a shared batch ("AAK01=3"), 46 ask the refund password.

#include "host/api/qnunknown.h"

#include <QString>

class IQNInvoice : public IQNUnknown {
public:
    static inline const QUuid IID{"{3F1C2A7E-5B8D-4C61-9E2F-6A0B7D4C1E93}"};

    static constexpr int DepositReceipt = 3;
    static constexpr int OpPrint = 1;
    static constexpr int OpVoid = 2;
    static constexpr int OpPreview = 3;
    static constexpr int OpCheck = 7;

    virtual qn::HResult Execute(int first, int kind, int operation, QString& document,
                                int& result) noexcept = 0;
    // The next number of the cashier's current batch of that kind; empty when he has none left.
    virtual qn::HResult NextReceiptNo(int kind, QString& number) noexcept = 0;
    // result 1: the number may be used by this cashier; 3: refused, the reason as last error.
    virtual qn::HResult CheckReceiptNo(int kind, const QString& number, int& result) noexcept = 0;
    // "GetCurBillId": the id of the cashier's current batch (0 none); "GetBillApply": how many
    // batches he may print from (above 1: take a fresh number when the bill comes back to front).
    virtual qn::HResult QueryNumber(const QString& name, int& value) noexcept = 0;
    virtual qn::HResult GetLastError(QString& text) noexcept = 0;
};
