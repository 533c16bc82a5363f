#pragma once
// The host's report service "Qn.Print": a report of a code is an HTML template filled with the
// caller's variables and the first row of the report's data query, laid out by QTextDocument and
// sent to a printer, a PDF file in the work folder, or a preview window. "Design" opens the
// template for an administrator to edit.

#include "host/api/iqnreport.h"
#include "host/api/qnobject.h"
#include "host/services/config/hostconfig.h"
#include "host/services/session/hostsession.h"

#include <QHash>
#include <functional>

class QTextDocument;

namespace qnhost {

class ReportService final : public QnObject<IQNReport> {
public:
    struct Options {
        ReportTarget target = ReportTarget::Pdf;
        QString workFolder;
        bool mayDesign = false; // the logged-in user is an administrator
    };

    ReportService(HostSession* session, Options options);

    // The file the last Print wrote (PDF target).
    const QString& LastFile() const { return lastFile_; }
    // Stand-ins for the windows in tests: the preview and the designer answer without showing.
    std::function<bool(QTextDocument&)> PreviewWindow;
    std::function<std::optional<QString>(const QString& templateText)> DesignWindow;

    // The report filled: its HTML with every "{{NAME}}" replaced (escaped) by the variable or
    // the data row's column of that name, unknown names by nothing.
    QString FilledHtml(int reportId);

    qn::HResult Reset() noexcept override;
    qn::HResult SendCommand(const QString& text, int& answer) noexcept override;
    qn::HResult Load(const QString& reportCode, const QString& variables, const QStringList& data,
                     bool& ok) noexcept override;
    qn::HResult Print(int reportId, bool withDialog, int& answer) noexcept override;
    qn::HResult Preview(int reportId, bool enablePrint, bool modal, int& answer) noexcept override;
    qn::HResult Design(int reportId, int& answer) noexcept override;
    qn::HResult GetLastError(QString& text) noexcept override;

private:
    struct Report {
        int id = 0;
        QString code;
        QString name;
        QString sql;
        QString html;
    };
    Report Find(int reportId);
    QHash<QString, QString> DataRow(const Report& report);
    qn::HResult Failed(const QString& reason, int& answer);

    HostSession* session_;
    Options options_;
    QString code_;
    QHash<QString, QString> variables_;
    bool enabledPrint_ = true;
    QString lastFile_;
    QString lastError_;
};

} // namespace qnhost
