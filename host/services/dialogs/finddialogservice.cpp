/*
 * Searches a grid from one non-modal find window. Show builds the window the first time and points
 * dataSet_ at the data set of each call. The window's button calls FindNext, which goes to
 * handler_ when one is set and searches dataSet_ otherwise. FindInDataSet walks the records one at
 * a time from the current one, comparing the text of every field.
 */
#include "host/services/dialogs/finddialogservice.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace qnhost {

namespace {

bool RowMatches(IQNDataSet& dataSet, const QString& text, Qt::CaseSensitivity cs) {
    int count = 0;
    dataSet.GetFieldCount(count);
    for (int i = 0; i < count; ++i) {
        QnRef<IQNField> field;
        QString value;
        // A field that fails to load, or whose text cannot be read, is skipped instead of ending
        // the search.
        if (qn::Succeeded(dataSet.GetField(i, field)) && field &&
            qn::Succeeded(field->GetAsWideString(value)) && value.contains(text, cs))
            return true;
    }
    return false;
}

} // namespace

bool FindInDataSet(IQNDataSet& dataSet, const QString& text, bool matchCase, bool down) {
    int start = 0, count = 0;
    dataSet.GetRecNo(start);
    dataSet.GetRecordCount(count);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Records are numbered from 1 to count. The search starts beside the current record so the
    // match already shown is not found again. Example: start 3 and count 5 try 4 and 5 going down,
    // or 2 and 1 going up.
    for (int recNo = start + (down ? 1 : -1); recNo >= 1 && recNo <= count; recNo += down ? 1 : -1) {
        dataSet.SetRecNo(recNo);
        if (RowMatches(dataSet, text, cs))
            return true;
    }
    // Nothing matched, so the data set is put back on the record it started from.
    dataSet.SetRecNo(start);
    return false;
}

FindDialogService::~FindDialogService() {
    // The window has no parent, so without this it would outlive the service. If the user already
    // closed it, WA_DeleteOnClose has deleted it and the QPointer is null.
    if (window_)
        window_->deleteLater();
}

qn::HResult FindDialogService::ClearFindHandler() noexcept {
    handler_ = {};
    return qn::QN_OK;
}

qn::HResult FindDialogService::SetFindHandler(IQNFindHandler* handler) noexcept {
    handler_ = QnRef<IQNFindHandler>(handler);
    return qn::QN_OK;
}

bool FindDialogService::FindNext(const QString& text, bool matchCase, bool down, bool columnOnly) {
    if (handler_) {
        bool found = false;
        handler_->Find(text, matchCase, down, columnOnly, found);
        return found;
    }
    return dataSet_ && FindInDataSet(*dataSet_, text, matchCase, down);
}

qn::HResult FindDialogService::Show(IQNDataSet* dataSet, const QString& caption) noexcept {
    // Every call replaces the searched data set, even when the window is already open.
    dataSet_ = QnRef<IQNDataSet>(dataSet);
    if (!window_) {
        auto* window = new QDialog;
        // Closing the window deletes it and nulls window_, so the next Show builds a fresh window
        // and the earlier search text is lost.
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto* text = new QLineEdit;
        auto* matchCase = new QCheckBox(QStringLiteral("区分大小写(&C)"));
        auto* columnOnly = new QCheckBox(QStringLiteral("仅当前列(&L)"));
        auto* down = new QRadioButton(QStringLiteral("向下(&D)"));
        auto* up = new QRadioButton(QStringLiteral("向上(&U)"));
        down->setChecked(true);
        auto* form = new QFormLayout(window);
        form->addRow(QStringLiteral("查找内容(&N)"), text);
        form->addRow(matchCase, columnOnly);
        form->addRow(down, up);
        auto* buttons = new QDialogButtonBox;
        QPushButton* next =
            buttons->addButton(QStringLiteral("查找下一个(&F)"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
        form->addRow(buttons);
        next->setDefault(true);
        QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
        // The controls are captured by pointer. They belong to the window, and the connection uses
        // the window as its context, so the lambda never runs after they are deleted.
        QObject::connect(next, &QPushButton::clicked, window, [=, this] {
            // A window's own handler tells the user itself; a data set searched here is told here.
            if (!FindNext(text->text(), matchCase->isChecked(), down->isChecked(), columnOnly->isChecked()) &&
                !handler_)
                QMessageBox::information(window, QStringLiteral("提示"),
                                         QStringLiteral("没有找到内容 \"") + text->text() + u'"');
        });
        window_ = window;
    }
    window_->setWindowTitle(caption.isEmpty() ? QStringLiteral("查找") : caption);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return qn::QN_OK;
}

} // namespace qnhost
