/*
 * Keeps one TQNInvoice per process in a function-local holder. Each QN.Rate interface is fetched
 * only on its first request, so a failed fetch can be retried by a later GetInvoice. Print and
 * check calls build an XML document and pass it to Execute through InvoiceExecute, which turns the
 * service's result code into true, false or a raised error. Number calls go straight to the
 * receipt interface. Release destroys the object and both interfaces, and the next GetInvoice
 * makes a new one.
 */
#include "package/features/deposits/qninvoice.h"

#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"

#include <memory>

namespace {

std::unique_ptr<TQNInvoice>& Holder() {
    static std::unique_ptr<TQNInvoice> invoice;
    return invoice;
}

QString Element(const char* name, const QString& value) {
    // Example: ("BillNO", "A&1") gives <BillNO>A&amp;1</BillNO>.
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value.toHtmlEscaped());
}

} // namespace

TQNInvoice* TQNInvoice::GetInvoice(int mode, int which) {
    Q_UNUSED(mode);
    // Made on the first call and kept until Release; mode plays no part.
    if (!Holder())
        Holder().reset(new TQNInvoice());
    TQNInvoice& self = *Holder();
    // A slot already filled returns at once, so each interface is requested only until it is
    // obtained.
    QnRef<IQNInvoice>& slot = which == Invoice ? self.invoice_ : self.receipt_;
    if (slot)
        return &self;
    const QString name = which == Invoice ? QStringLiteral("IQNInvoice_PJ") : QStringLiteral("IQNInvoice_SJ");
    try {
        slot = QnApplication().GetServiceFrom(name, QStringLiteral("QN.Rate"), 1).As<IQNInvoice>();
        if (!slot)
            throw EQnError(QStringLiteral("服务[%1]没有提供接口.").arg(name));
    } catch (const std::exception& e) {
        // The failure is only logged. The caller gets nullptr, while the object and any interface
        // obtained earlier stay in place.
        QnApplication().WriteLog(0, QStringLiteral("TQNInvoice"), QStringLiteral("Create"),
                                 QString::fromUtf8(e.what()));
        return nullptr;
    }
    return &self;
}

void TQNInvoice::Release() {
    Holder().reset();
}

IQNInvoice* TQNInvoice::Service(int which) const {
    return which == Invoice ? invoice_.get() : receipt_.get();
}

IQNInvoice& TQNInvoice::Require(int which) const {
    IQNInvoice* service = Service(which);
    if (!service)
        throw EQnError(QStringLiteral("系统未能成功创建票据或者收据接口。"));
    return *service;
}

QString TQNInvoice::LastError(int which) const {
    QString text;
    if (IQNInvoice* service = Service(which))
        service->GetLastError(text);
    return text;
}

bool TQNInvoice::InvoiceExecute(int which, int first, int kind, int operation, QString& document) {
    IQNInvoice& service = Require(which);
    int result = 0;
    // A failed call is treated as result 3, so it also raises with the service's last error.
    if (!qn::Succeeded(service.Execute(first, kind, operation, document, result)))
        result = 3;
    if (result == 3)
        throw EQnError(LastError(which));
    return result == 1;
}

QString TQNInvoice::RequestDocument(int billType, int printMode, const QString& billNo, int visitId,
                                    int recordId, int payerKind, const QString& vai04, const QString& fab14,
                                    const QString& fac05, const QString& fac06, int reportFormId) {
    return QStringLiteral("<Root><Config>") + Element("PrintMode", QString::number(printMode)) +
           Element("BillType", QString::number(billType)) + Element("BillNO", billNo) +
           Element("VAA07", QString::number(visitId)) + Element("VBL01", QString::number(recordId)) +
           Element("FAC04", QString::number(recordId)) + Element("ACF01", QString::number(payerKind)) +
           Element("VAI04", vai04) + Element("FAB14", fab14) + Element("FAC05", fac05) +
           Element("FAC06", fac06.isEmpty() ? QStringLiteral("无") : fac06) +
           Element("ReportCode", QStringLiteral("HIS.S.000003")) +
           Element("ReportFormID", QString::number(reportFormId)) + QStringLiteral("</Config></Root>");
}

QString TQNInvoice::CheckDocument(int billType, const QString& billNo) {
    return QStringLiteral("<Root><Config>") + Element("BillType", QString::number(billType)) +
           Element("BillNO", billNo) + QStringLiteral("</Config></Root>");
}

// which serves both as the document's BillType and as the interface used; the kind sent is always
// the deposit receipt.
bool TQNInvoice::PrintReceipt(int which, int operation, int visitId, int recordId, int payerKind,
                              int printMode, int reportFormId, const QString& billNo, const QString& vai04,
                              const QString& fab14, const QString& fac05, const QString& fac06) {
    QString document = RequestDocument(which, printMode, billNo, visitId, recordId, payerKind, vai04, fab14,
                                       fac05, fac06, reportFormId);
    return InvoiceExecute(which, 0, IQNInvoice::DepositReceipt, operation, document);
}

bool TQNInvoice::CheckReceiptNo(int which, int kind, const QString& billNo) {
    QString document = CheckDocument(which, billNo);
    return InvoiceExecute(which, 0, kind, IQNInvoice::OpCheck, document);
}

QString TQNInvoice::NextReceiptNo(int kind) {
    QString number;
    Require(Receipt).NextReceiptNo(kind, number);
    return number;
}

int TQNInvoice::CheckNumber(int kind, const QString& billNo) {
    int result = 0;
    // A failed call reports 3, the same code as a refusal.
    if (!qn::Succeeded(Require(Receipt).CheckReceiptNo(kind, billNo, result)))
        return 3;
    return result;
}

int TQNInvoice::QueryNumber(const QString& name) {
    int value = 0;
    if (!qn::Succeeded(Require(Receipt).QueryNumber(name, value)))
        throw EQnError(LastError(Receipt));
    return value;
}
