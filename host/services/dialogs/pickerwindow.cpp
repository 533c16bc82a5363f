/*
 * rows_ holds the whole list and shown_ holds the indices into rows_ that match the search text.
 * Refill rebuilds the table from shown_, so table row i stands for rows_ row shown_[i]. Without a
 * fetch, each change to the text filters locally at once. After SetCut, typing restarts a 250 ms
 * single-shot timer, and Refetch then replaces rows_ with what the fetch returns before filtering
 * again. PickCurrent maps the table's current row back through shown_ into picked_ and accepts the
 * dialog.
 */
#include "host/services/dialogs/pickerwindow.h"

#include "host/services/dialogs/columncaptions.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace qnhost {

namespace {
// Money becomes its exact text and date-times a fixed format; the same text is both displayed and
// searched, so a match is always against what the user sees.
QString CellText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<qn::Money>())
        return v.value<qn::Money>().ToText();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}
} // namespace

// A blank search matches every row. Otherwise a row matches when any cell's text contains the
// search text, ignoring case, and the column loop stops at the first hit. For example, "ab"
// matches a row holding "XAB1".
QList<int> PickerWindow::Matching(const qndb::RowSet& rows, const QString& text) {
    QList<int> found;
    const QString wanted = text.trimmed();
    for (int r = 0; r < rows.RowCount(); ++r) {
        bool match = wanted.isEmpty();
        for (int c = 0; c < rows.ColumnCount() && !match; ++c)
            match = CellText(rows.rows[r][c]).contains(wanted, Qt::CaseInsensitive);
        if (match)
            found.append(r);
    }
    return found;
}

PickerWindow::PickerWindow(const qndb::RowSet& rows, const QString& searchText, QWidget* parent)
    : QDialog(parent), rows_(rows), cutNote_(new QLabel), search_(new QLineEdit(searchText)),
      table_(new QTableView), model_(new QStandardItemModel(this)) {
    setWindowTitle(QStringLiteral("选择"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("输入代码、名称或简码查找, 回车选定, Esc取消")));
    layout->addWidget(search_);
    layout->addWidget(table_);
    layout->addWidget(cutNote_);
    // The note stays hidden until SetCut is called or a refetch fails.
    cutNote_->setVisible(false);
    typing_.setSingleShot(true);
    typing_.setInterval(250);
    connect(&typing_, &QTimer::timeout, this, &PickerWindow::Refetch);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setDefaultSectionSize(22);
    QStringList headers;
    for (const qndb::Column& c : rows_.columns)
        headers.append(ColumnCaption(c.name));
    model_->setHorizontalHeaderLabels(headers);
    search_->installEventFilter(this);
    // With a fetch, typing only restarts the timer, so a burst of keystrokes costs one query after
    // the pause.
    connect(search_, &QLineEdit::textChanged, this, [this] {
        if (fetch_)
            typing_.start();
        else
            Refill();
    });
    connect(search_, &QLineEdit::returnPressed, this, &PickerWindow::PickCurrent);
    connect(table_, &QTableView::doubleClicked, this, &PickerWindow::PickCurrent);
    resize(640, 420);
    Refill();
    search_->setFocus();
}

void PickerWindow::Refill() {
    shown_ = Matching(rows_, search_->text());
    // Clearing the rows keeps the header labels set in the constructor.
    model_->setRowCount(0);
    for (const int r : shown_) {
        QList<QStandardItem*> items;
        for (const QVariant& v : rows_.rows[r])
            items.append(new QStandardItem(CellText(v)));
        model_->appendRow(items);
    }
    // The first match is selected so that Enter picks it without any arrow key.
    if (!shown_.isEmpty())
        table_->selectRow(0);
    table_->resizeColumnsToContents();
}

void PickerWindow::SetCut(Fetch fetch) {
    fetch_ = std::move(fetch);
    ShowCut(true);
}

void PickerWindow::ShowCut(bool cut) {
    // The count is the number of rows in the cut list itself, not the number of rows that match.
    cutNote_->setText(QStringLiteral("只列出了前%1条, 请输入更多字符缩小范围").arg(rows_.RowCount()));
    cutNote_->setVisible(cut);
}

void PickerWindow::Refetch() {
    bool cut = false;
    try {
        // The fetch sets cut through its reference argument. If it throws, rows_ is unchanged, the
        // table keeps its old rows and the note shows the error instead.
        rows_ = fetch_(search_->text(), cut);
    } catch (const std::exception& e) {
        cutNote_->setText(QString::fromUtf8(e.what()));
        cutNote_->setVisible(true);
        return;
    }
    Refill();
    ShowCut(cut);
}

void PickerWindow::PickCurrent() {
    const QModelIndex current = table_->currentIndex();
    // With no current index and exactly one match, that match is taken; with none, or with
    // several, nothing is picked.
    const int row = current.isValid() ? current.row() : (shown_.size() == 1 ? 0 : -1);
    if (row < 0 || row >= shown_.size())
        return;
    // picked_ indexes rows_, which is what Rows() returns, not the table row.
    picked_ = shown_[row];
    accept();
}

// Keys meant for the list reach it while the cursor stays in the search text.
bool PickerWindow::eventFilter(QObject* watched, QEvent* event) {
    // The arrow and page keys go to the table and are consumed, so the selection moves while focus
    // and the caret stay in the search box. Every other key takes its normal path.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(table_, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qnhost
