/*
 * Fills a report's HTML template and sends it to a printer, a PDF file or a preview. Load
 * remembers the report code and merges the caller's variables. Find then picks the report row by
 * id or by that code, DataRow runs its data query with parameters bound from the variables, and
 * FilledHtml replaces the placeholders. Variable and column names are both stored upper-cased, so
 * every lookup ignores case. Load, Print, Preview and Design catch exceptions, and every method
 * returns QN_OK; failure shows as ok false or answer 0, with the reason in GetLastError.
 */
#include "host/services/print/reportservice.h"

#include "common/money.h"

#include "common/paramtext.h"
#include "database/engine/query.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QPageSize>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qnhost {

namespace {

// A font that has the Chinese characters: the Noto CJK fonts the set-up installs.
QFont ReportFont() {
    // The first listed family present wins; without either, the document falls back to a
    // default-constructed QFont.
    for (const QString& family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")})
        if (QFontDatabase::families().contains(family))
            return QFont(family, 11);
    return QFont();
}

// Turns a column value into the text placed in the template: date-times to the minute, Money with
// two decimals, anything else through QVariant's own conversion.
QString Text(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // Money prints as yuan and fen.
    if (value.metaType() == QMetaType::fromType<qn::Money>())
        return value.value<qn::Money>().ToFixed(2);
    return value.toString();
}

// The editor and buttons are parented through the layout on the stack dialog, so they go when it
// does; a cancelled dialog yields no value, which Design treats as nothing to save.
std::optional<QString> EditTemplate(const QString& text) {
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("报表设计"));
    auto* editor = new QPlainTextEdit(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(editor);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(800, 600);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor->toPlainText();
}

} // namespace

ReportService::ReportService(HostSession* session, Options options)
    : session_(session), options_(std::move(options)) {}

// Records the reason and sets answer to 0 but still returns QN_OK: callers learn of the failure
// from answer and GetLastError, not from the result code.
qn::HResult ReportService::Failed(const QString& reason, int& answer) {
    lastError_ = reason;
    answer = 0;
    return qn::QN_OK;
}

// Only the code, the variables and the print switch are reset; the last error and the last file
// remain.
qn::HResult ReportService::Reset() noexcept {
    code_.clear();
    variables_.clear();
    enabledPrint_ = true;
    return qn::QN_OK;
}

// Any command not recognised below leaves answer at 0.
qn::HResult ReportService::SendCommand(const QString& text, int& answer) noexcept {
    answer = 0;
    if (text.trimmed() == QLatin1String(".CheckUser")) {
        answer = options_.mayDesign ? 1 : 0;
    } else if (text.startsWith(QLatin1String("SetVars "))) {
        // mid(8) skips "SetVars " exactly. Names are upper-cased, so a later SetVars or Load with
        // the same name in any case overwrites the value; a name without a value is stored as
        // empty.
        const qn::TParamText lines(text.mid(8));
        for (const QString& name : lines.Names())
            variables_.insert(name.toUpper(), lines.Value(name).value_or(QString()));
        answer = 1;
    } else if (text.startsWith(QLatin1String(".EnabledPrint "))) {
        // mid(14) skips ".EnabledPrint "; only a value of exactly "0" disables, so ".EnabledPrint
        // no" still enables.
        enabledPrint_ = text.mid(14).trimmed() != QLatin1String("0");
        answer = 1;
    }
    return qn::QN_OK;
}

// Variables are merged into those already held rather than replacing them; only Reset clears them.
// ok is true only when Sys_Reports has at least one row with the trimmed code.
qn::HResult ReportService::Load(const QString& reportCode, const QString& variables, const QStringList&,
                                bool& ok) noexcept {
    ok = false;
    try {
        const qn::TParamText lines(variables);
        for (const QString& name : lines.Names())
            variables_.insert(name.toUpper(), lines.Value(name).value_or(QString()));
        code_ = reportCode.trimmed();
        ok = !session_->Db()
                  .Run(QStringLiteral("SELECT 1 FROM Sys_Reports WHERE ReportCode = ?"), {code_})
                  .IsEmpty();
        if (!ok)
            lastError_ = QStringLiteral("报表[%1]不存在.").arg(code_);
    } catch (const std::exception& e) {
        lastError_ = QString::fromUtf8(e.what());
    }
    return qn::QN_OK;
}

// A positive id selects that report; otherwise the code from Load is used, preferring the highest
// xDefault and then the lowest ReportID. No row raises runtime_error, which each interface method
// catches into its last error.
ReportService::Report ReportService::Find(int reportId) {
    const qndb::RowSet rows =
        reportId > 0
            ? session_->Db().Run(QStringLiteral("SELECT ReportID, ReportCode, Name, DataSql, Template FROM "
                                                "Sys_Reports WHERE ReportID = ?"),
                                 {reportId})
            : session_->Db().Run(
                  QStringLiteral("SELECT ReportID, ReportCode, Name, DataSql, Template FROM "
                                 "Sys_Reports WHERE ReportCode = ? ORDER BY xDefault DESC, ReportID"),
                  {code_});
    if (rows.IsEmpty())
        throw std::runtime_error(QStringLiteral("报表[%1]不存在.")
                                     .arg(reportId > 0 ? QString::number(reportId) : code_)
                                     .toStdString());
    // The column order of both queries matches Report's fields: id, code, name, data SQL,
    // template.
    return {rows.Value(0, 0).toInt(), rows.Value(0, 1).toString(), rows.Value(0, 2).toString(),
            rows.Value(0, 3).toString(), rows.Value(0, 4).toString()};
}

// The first row of the report's data query, its parameters bound from the variables.
QHash<QString, QString> ReportService::DataRow(const Report& report) {
    // A report without SQL, or whose query returns no rows, fills placeholders only from the
    // variables.
    QHash<QString, QString> values;
    if (report.sql.trimmed().isEmpty())
        return values;
    qndb::Query query(&session_->Db(), true);
    query.SetSql(report.sql);
    for (qndb::Param& param : query.Parameters())
        param.Set(variables_.value(param.name.toUpper()));
    query.Open();
    const qndb::RowSet& rows = query.Rows();
    if (rows.IsEmpty())
        return values;
    for (int i = 0; i < rows.ColumnCount(); ++i)
        values.insert(rows.columns[i].name.toUpper(), Text(rows.Value(0, i)));
    return values;
}

QString ReportService::FilledHtml(int reportId) {
    const Report report = Find(reportId);
    const QHash<QString, QString> row = DataRow(report);
    // Spaces are allowed inside the braces: "{{ name }}" becomes NAME, while "{{a-b}}" does not
    // match and stays in the output as written.
    static const QRegularExpression field(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*\\}\\}"));
    QString html;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = field.globalMatch(report.html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1).toUpper();
        html += report.html.mid(from, m.capturedStart() - from);
        // A data column wins over a variable of the same name; a name in neither becomes an empty
        // string. The value is HTML-escaped, so "<b>" appears as text, not markup.
        html += (row.contains(name) ? row.value(name) : variables_.value(name)).toHtmlEscaped();
        from = m.capturedEnd();
    }
    // The template text between and after the matches is copied unchanged.
    return html + report.html.mid(from);
}

qn::HResult ReportService::Print(int reportId, bool withDialog, int& answer) noexcept {
    try {
        QTextDocument document;
        document.setDefaultFont(ReportFont());
        document.setHtml(FilledHtml(reportId));
        if (options_.target == ReportTarget::Printer) {
            QPrinter printer;
            if (withDialog) {
                QPrintDialog dialog(&printer);
                // Cancelling the printer dialog ends as a failure with answer 0, so nothing is
                // printed.
                if (dialog.exec() != QDialog::Accepted)
                    return Failed(QStringLiteral("打印已取消."), answer);
            }
            document.print(&printer);
        } else {
            // The work folder is created first, so the PDF writer can open a file in it.
            QDir().mkpath(options_.workFolder);
            // The name is the report code, or the id when no code was loaded, followed by the
            // current time to the millisecond, so repeated prints of one report keep distinct
            // files.
            lastFile_ =
                QDir(options_.workFolder)
                    .filePath(
                        QStringLiteral("%1_%2.pdf")
                            .arg(code_.isEmpty() ? QString::number(reportId) : code_,
                                 QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"))));
            QPdfWriter writer(lastFile_);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setTitle(code_);
            document.print(&writer);
        }
        answer = 1;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()), answer);
    }
}

qn::HResult ReportService::Preview(int reportId, bool enablePrint, bool, int& answer) noexcept {
    try {
        QTextDocument document;
        document.setDefaultFont(ReportFont());
        document.setHtml(FilledHtml(reportId));
        // When PreviewWindow is set, no dialog is shown and its return value becomes the answer.
        if (PreviewWindow) {
            answer = PreviewWindow(document) ? 1 : 0;
            return qn::QN_OK;
        }
        QPrinter printer;
        QPrintPreviewDialog preview(&printer);
        preview.setWindowTitle(QStringLiteral("打印预览"));
        // The lambda captures the local document by reference; this holds because exec returns
        // before the document is destroyed.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&](QPrinter* p) { document.print(p); });
        preview.exec();
        // The answer is 1 however the preview was closed.
        answer = 1;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()), answer);
    }
}

qn::HResult ReportService::Design(int reportId, int& answer) noexcept {
    try {
        // Only a user allowed to design gets past this check; others get answer 0 with the reason.
        if (!options_.mayDesign)
            return Failed(QStringLiteral("只有管理员可以设计报表."), answer);
        const Report report = Find(reportId);
        const std::optional<QString> edited =
            DesignWindow ? DesignWindow(report.html) : EditTemplate(report.html);
        // The template is written only when the editor returned text that differs from the stored
        // one, together with the editing user and the time; a cancelled or unchanged edit still
        // answers 1.
        if (edited && *edited != report.html)
            session_->Db().Run(
                QStringLiteral("UPDATE Sys_Reports SET Template = ?, ChangedBy = ?, ChangedAt = ? "
                               "WHERE ReportID = ?"),
                {*edited, session_->User().UserCode, QDateTime::currentDateTime(), report.id});
        answer = 1;
        return qn::QN_OK;
    } catch (const std::exception& e) {
        return Failed(QString::fromUtf8(e.what()), answer);
    }
}

qn::HResult ReportService::GetLastError(QString& text) noexcept {
    text = lastError_;
    return qn::QN_OK;
}

} // namespace qnhost
