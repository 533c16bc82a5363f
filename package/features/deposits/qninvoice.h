#pragma once
// The package's way to the host's receipt and invoice services of "QN.Rate": one object per
// process holding the receipt ("IQNInvoice_SJ") and invoice ("IQNInvoice_PJ") interfaces. A
// print, reprint or void sends a request document; a number check sends a check document.

#include "host/api/iqninvoice.h"
#include "host/api/qnref.h"

#include <QString>

class TQNInvoice {
public:
    enum Which { Receipt = 0, Invoice = 1 };

    // The process's object, made on first use; `which` makes sure that interface is obtained.
    // None when it cannot be had (written to the log).
    static TQNInvoice* GetInvoice(int mode, int which);
    static void Release();

    IQNInvoice* Service(int which) const;

    // 1 → true; 3 → raises the service's text; anything else → false. Without the interface:
    // raises "系统未能成功创建票据或者收据接口。".
    bool InvoiceExecute(int which, int first, int kind, int operation, QString& document);
    bool PrintReceipt(int which, int operation, int visitId, int recordId, int payerKind, int printMode,
                      int reportFormId, const QString& billNo, const QString& vai04 = QString(),
                      const QString& fab14 = QString(), const QString& fac05 = QString(),
                      const QString& fac06 = QString());
    bool CheckReceiptNo(int which, int kind, const QString& billNo);

    // The documents. Every text is XML-escaped, so that a number with "<" or "&" cannot change
    // the document's structure.
    static QString RequestDocument(int billType, int printMode, const QString& billNo, int visitId,
                                   int recordId, int payerKind, const QString& vai04, const QString& fab14,
                                   const QString& fac05, const QString& fac06, int reportFormId);
    static QString CheckDocument(int billType, const QString& billNo);

    // Direct calls on the receipt interface (kind 3 for deposits).
    QString NextReceiptNo(int kind);
    // 1 allowed; 3 refused (the reason in LastError).
    int CheckNumber(int kind, const QString& billNo);
    int QueryNumber(const QString& name);
    QString LastError(int which = Receipt) const;

private:
    TQNInvoice() = default;
    IQNInvoice& Require(int which) const;

    QnRef<IQNInvoice> receipt_;
    QnRef<IQNInvoice> invoice_;
};
