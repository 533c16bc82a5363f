/*
 * Keeps one TPrintPackage per process behind PrintPackage(). It is made on the first call and
 * dropped when the listener sees qn::EventReleased, so the next call builds and connects a new
 * one. A print runs in this order: Reset (connect and clear), SetVar for each variable, LoadData
 * with the report code, then PrintReport, PreviewReport or DesignReport. Each of those last three
 * first resends the collected variables as one "SetVars" command. Service failures are raised as
 * EQnError with the service's last error text, and ReportFormats reads the format list through the
 * core data module without a connection.
 */
#include "package/features/printing/printpackage.h"

#include "package/core/helpers.h"
#include "package/core/qnapplication.h"
#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"

#include <memory>

namespace {
// The pointer lives in a function-local static so that PrintPackage and the listener share it;
// reset() destroys the package together with its report reference.
std::unique_ptr<TPrintPackage>& Instance() {
    static std::unique_ptr<TPrintPackage> package;
    return package;
}
} // namespace

TPrintPackage& PrintPackage() {
    if (!Instance())
        Instance() = std::make_unique<TPrintPackage>();
    return *Instance();
}

void PrintPackageListener(int event) {
    if (event == qn::EventReleased)
        Instance().reset();
}

void TPrintPackage::Connect() {
    // A second call keeps the held report object and only asks it to reset; the host is asked for
    // the service only while none is held.
    if (report_) {
        report_->Reset();
        return;
    }
    QnRef<IQNUnknown> service;
    try {
        service = QnApplication().GetServiceFrom(QStringLiteral("Qn.Print"), QStringLiteral("Qn.Print"));
    } catch (const std::exception& e) {
        // A host exception becomes EQnError, with the exception's text placed after the fixed
        // message.
        throw EQnError(QStringLiteral("打印接口Qn.Print访问失败.\r\n") + QString::fromUtf8(e.what()));
    }
    report_ = service ? service.As<IQNReport>() : QnRef<IQNReport>();
    if (!report_)
        throw EQnError(QStringLiteral("打印接口Qn.Print访问失败."));
}

bool TPrintPackage::Reset(bool checkUser) {
    Connect();
    variables_.clear();
    data_.clear();
    // Reset(true) sends ".CheckUser" and is true only when the service answers exactly 1.
    if (checkUser)
        return Command(QStringLiteral(".CheckUser")) == 1;
    return static_cast<bool>(report_);
}

void TPrintPackage::SetVar(const QString& name, const QString& value) {
    variables_.append(name + u'=' + value);
}

QString TPrintPackage::VariableText() const {
    // Each SetVar adds one "name=value" line and the lines are joined with CRLF;
    // SetVar("VAE01","7") alone gives "VAE01=7".
    return variables_.join(QStringLiteral("\r\n"));
}

int TPrintPackage::Command(const QString& text) {
    int answer = 0;
    report_->SendCommand(text, answer);
    return answer;
}

void TPrintPackage::Fail() {
    QString reason;
    report_->GetLastError(reason);
    throw EQnError(reason);
}

void TPrintPackage::LoadData(const QString& reportCode) {
    bool ok = false;
    // Both a failed call and ok left false end in Fail, which throws the service's reason.
    if (!qn::Succeeded(report_->Load(reportCode, VariableText(), data_, ok)) || !ok)
        Fail();
}

bool TPrintPackage::PrintReport(int reportId, bool withDialog, bool enabledPrint) {
    Command(QStringLiteral("SetVars ") + VariableText());
    // enabledPrint goes to the service as ".EnabledPrint 1" or ".EnabledPrint 0" before the print
    // call.
    Command(QStringLiteral(".EnabledPrint %1").arg(enabledPrint ? 1 : 0));
    int answer = 0;
    // An answer of 0 counts as a failure just like a failed call, so a true return means the
    // service reported a print.
    if (!qn::Succeeded(report_->Print(reportId, withDialog, answer)) || answer == 0)
        Fail();
    return true;
}

bool TPrintPackage::PreviewReport(int reportId, bool flag1, bool flag2) {
    Command(QStringLiteral("SetVars ") + VariableText());
    int answer = 0;
    if (!qn::Succeeded(report_->Preview(reportId, flag1, flag2, answer)) || answer == 0)
        Fail();
    return true;
}

void TPrintPackage::DesignReport(int reportId, bool enabledPrint) {
    Command(QStringLiteral("SetVars ") + VariableText());
    Command(QStringLiteral(".EnabledPrint %1").arg(enabledPrint ? 1 : 0));
    int answer = 0;
    if (!qn::Succeeded(report_->Design(reportId, answer)) || answer == 0)
        Fail();
}

QList<TReportFormat> TPrintPackage::ReportFormats(const QString& reportCode, int& defaultId) {
    TMemTable rows;
    TCoreDM& dm = RequireCoreDM();
    // Script 1485 gets the quoted report code; defaultId is set to 0 first, so it stays 0 when no
    // row has xDefault = 1, and the last such row wins when several do.
    dm.OpenSqlToTable(rows, dm.GetScriptFmt(1485, {qn::QuotedStr(reportCode)}), true, true, false);
    QList<TReportFormat> formats;
    defaultId = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int id = rows.FieldByName(QStringLiteral("id")).AsInteger();
        formats.append({id, rows.FieldByName(QStringLiteral("Name")).AsString()});
        if (rows.FieldByName(QStringLiteral("xDefault")).AsInteger() == 1)
            defaultId = id;
    }
    return formats;
}

namespace {

bool PrintFrontPageOn(int visitId, int reportId) {
    TPrintPackage& print = PrintPackage();
    if (!print.Reset(false))
        return false;
    print.SetVar(QStringLiteral("VAE01"), QString::number(visitId));
    print.LoadData(QStringLiteral("HIS.S.0000099"));
    return print.PrintReport(reportId, true, true);
}

} // namespace

void PrintFrontPage(int visitId, int reportId) {
    PrintFrontPageOn(visitId, reportId);
}

bool PrintCodedFrontPage(int visitId) {
    int defaultId = 0;
    int chosen = 0;
    // The last format named "病案首页(编目)" wins; if there is none, chosen stays 0 and the default id
    // is used.
    for (const TReportFormat& format :
         TPrintPackage::ReportFormats(QStringLiteral("HIS.S.0000099"), defaultId))
        if (format.Name == u"病案首页(编目)")
            chosen = format.Id;
    return PrintFrontPageOn(visitId, chosen ? chosen : defaultId);
}
