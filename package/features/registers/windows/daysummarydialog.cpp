/*
 * Shows a TDaySummary for the range set in two time editors. The query button reloads it, and the
 * print button prints the same HTML on a printer the user chooses. The constructor loads once, so
 * the page is already filled when the dialog opens.
 */
#include "package/features/registers/windows/daysummarydialog.h"

#include "host/api/messageflags.h"
#include "package/ui/showmsg.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

TDaySummaryDialog::TDaySummaryDialog(const QDateTime& from, const QDateTime& to, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("预交款日结汇总"));
    auto* layout = new QVBoxLayout(this);
    auto* range = new QHBoxLayout;
    from_ = new QDateTimeEdit(from, this);
    to_ = new QDateTimeEdit(to, this);
    for (QDateTimeEdit* e : {from_, to_})
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto* query = new QPushButton(QStringLiteral("查询(&Q)"), this);
    range->addWidget(new QLabel(QStringLiteral("时间"), this));
    range->addWidget(from_);
    range->addWidget(new QLabel(QStringLiteral("至"), this));
    range->addWidget(to_);
    range->addWidget(query);
    range->addStretch();
    layout->addLayout(range);
    page_ = new QTextBrowser(this);
    layout->addWidget(page_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* print = buttons->addButton(QStringLiteral("打印(&P)"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(query, &QPushButton::clicked, this, [this] { Reload(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 480);
    // The initial range is loaded at once, so an empty page means the load failed or found
    // nothing.
    Reload();
}

void TDaySummaryDialog::Reload() {
    try {
        // If Load throws, setHtml is skipped, the page keeps what it showed, and the reason
        // appears in a message.
        summary_.Load(from_->dateTime(), to_->dateTime());
        // The hospital is passed empty, so the heading is only the title after a leading space.
        page_->setHtml(summary_.Html(QString()));
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}

void TDaySummaryDialog::Print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    // Prints the summary as last loaded, so edited times take effect only after a query.
    document.setHtml(summary_.Html(QString()));
    document.print(&printer);
}
