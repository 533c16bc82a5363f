/*
 * Shows a TMemTable in a table view through a TQnGridModel, with a group-by label above it and a
 * footer bar below. Column settings live in columns_ and reach the model, the delegates and the
 * header only through ApplyColumns. Grouping and sorting reach the model through ApplyOrder, and
 * BeginUpdate/EndUpdate defer both. The table's current row and the view's current line follow
 * each other in both directions, and syncing_ stops each side from echoing the other's change.
 * Footers are recomputed whenever the model reports a content change.
 */
#include "package/ui/grids/datagrid.h"

#include "package/ui/grids/gridfooterbar.h"
#include "package/ui/grids/gridmodel.h"
#include "package/ui/grids/gridstyles.h"
#include "package/ui/grids/gridview.h"
#include "package/ui/grids/valuelistdelegate.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

TQnDataGrid::TQnDataGrid(TMemTable& table, QWidget* parent) : QWidget(parent), table_(table) {
    // Created before BuildLayout, which binds the view to it; ConnectTable then needs both the
    // model and the view's selection model.
    model_ = new TQnGridModel(table, this);
    BuildLayout();
    ConnectTable();
    ApplyStyles();
    ApplyColumns();
}

TQnDataGrid::~TQnDataGrid() = default;

QTableView* TQnDataGrid::View() const {
    return view_;
}

void TQnDataGrid::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    groupBox_ = new QLabel(this);
    groupBox_->setContentsMargins(6, 4, 6, 4);
    groupBox_->setVisible(false);
    view_ = new TQnGridView(this);
    view_->setModel(model_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    view_->horizontalHeader()->setSectionsClickable(true);
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Row height follows the view's font, plus 8 pixels.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 8);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Emitted each time the scroll value lands on its maximum, so a listener may see it more
        // than once.
        if (value == view_->verticalScrollBar()->maximum())
            emit EndReached();
    });
    footerBar_ = new TQnGridFooterBar(*view_, this);
    // Hidden until SetFooterVisible.
    footerBar_->setVisible(false);
    layout->addWidget(groupBox_);
    layout->addWidget(view_, 1);
    layout->addWidget(footerBar_);
}

void TQnDataGrid::ConnectTable() {
    // A move of the table's current row moves the view's selection.
    connect(&table_, &TMemTable::CurrentRowChanged, this, [this] { ShowTableRow(); });
    connect(model_, &TQnGridModel::ContentChanged, this, [this] { UpdateFooter(); });
    // After a reset, each group line spans all columns (at least one). The current line is then
    // selected again, since line numbers may have shifted.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        view_->clearSpans();
        for (int line = 0; line < model_->Entries().size(); ++line) {
            if (model_->Entries()[line].IsGroup())
                view_->setSpan(line, 0, 1, qMax(1, model_->columnCount()));
        }
        ShowTableRow();
    });
    // The other direction: a line chosen in the view moves the table.
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                OnCurrentLineChanged(current.row());
                // A clerk at the keyboard reaches the end by moving down, also where the list is
                // too short to scroll.
                if (current.row() >= 0 && current.row() == model_->rowCount() - 1)
                    emit EndReached();
            });
    QHeaderView* header = view_->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &TQnDataGrid::OnHeaderClicked);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int size) { OnHeaderResized(column, size); });
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        // logicalIndexAt gives -1 outside a section, so only "remove grouping" is offered there.
        const int column = header->logicalIndexAt(pos);
        QMenu menu;
        if (column >= 0)
            menu.addAction(QStringLiteral("按此列分组"), this, [this, column] { SetGroupColumn(column); });
        menu.addAction(QStringLiteral("取消分组"), this, [this] { SetGroupColumn(-1); });
        menu.exec(header->mapToGlobal(pos));
    });
}

void TQnDataGrid::ApplyStyles() {
    const TQnGridStyles& s = QnGridStyles();
    view_->setStyleSheet(
        QStringLiteral("QHeaderView::section:horizontal{%1 border: 1px solid #808080; padding: 2px;}"
                       "QHeaderView::section:vertical{%2 border: 1px solid #808080;}"
                       "QTableView{selection-background-color: %3; selection-color: %4;}")
            .arg(StyleSheetOf(s.S_Header), StyleSheetOf(s.S_Indicator), s.S_Selection.Background.name(),
                 s.S_Selection.Text.name()));
    QPalette palette = view_->palette();
    // The palette colours the highlight from S_Inactive when the window is not active.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, s.S_Inactive.Background);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, s.S_Inactive.Text);
    view_->setPalette(palette);
    groupBox_->setStyleSheet(QStringLiteral("QLabel{%1}").arg(StyleSheetOf(s.S_GroupByBox)));
}

// --- Columns ---

void TQnDataGrid::SetColumns(const QList<TQnGridColumn>& columns) {
    columns_ = columns;
    ApplyColumns();
}

int TQnDataGrid::AddColumn(const QString& fieldName, const QString& caption) {
    TQnGridColumn column;
    column.FieldName = fieldName;
    column.Caption = caption;
    columns_.append(column);
    ApplyColumns();
    // The new column is always the last, so its index is the count minus one.
    return ColumnCount() - 1;
}

TQnGridColumn TQnDataGrid::Column(int column) const {
    // An out-of-range index gives a default TQnGridColumn.
    return columns_.value(column);
}

const QList<TQnGridColumn>& TQnDataGrid::Columns() const {
    return columns_;
}

int TQnDataGrid::ColumnOf(const QString& fieldName) const {
    for (int i = 0; i < columns_.size(); ++i) {
        // Field names match without regard to case; the first match wins, and -1 means none.
        if (columns_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TQnDataGrid::SetColumn(int column, const TQnGridColumn& settings) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column] = settings;
    ApplyColumns();
}

void TQnDataGrid::MoveColumn(int from, int to) {
    // Out-of-range or equal indexes are ignored. QList::move shifts the columns in between: moving
    // 0 to 2 in A,B,C gives B,C,A.
    if (from < 0 || from >= columns_.size() || to < 0 || to >= columns_.size() || from == to)
        return;
    columns_.move(from, to);
    ApplyColumns();
}

void TQnDataGrid::SetColumnVisible(int column, bool visible) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].Visible = visible;
    ApplyColumns();
}

void TQnDataGrid::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].Width = width;
    ApplyColumns();
}

QString TQnDataGrid::ColumnCaption(int column) const {
    // The caption comes from the model's header, that is, what the view shows.
    return model_->headerData(column, Qt::Horizontal).toString();
}

TFieldType TQnDataGrid::ColumnType(int column) const {
    const int field = table_.FieldIndex(columns_.value(column).FieldName);
    // ftUnknown when the column is out of range or its field is not in the table.
    return field < 0 ? ftUnknown : table_.Field(field).DataType();
}

void TQnDataGrid::BeginUpdate() {
    ++updates_;
}

void TQnDataGrid::EndUpdate() {
    // Only the outermost EndUpdate does any work, and only if something was deferred; an unmatched
    // EndUpdate does nothing.
    if (updates_ > 0 && --updates_ == 0 && pending_)
        ApplyColumns();
}

void TQnDataGrid::ApplyColumns() {
    if (updates_ > 0) {
        // Deferred until EndUpdate; ApplyOrder also runs then, because ApplyColumns calls it.
        pending_ = true;
        return;
    }
    pending_ = false;
    QList<TMemTableModel::TColumn> bound;
    QVector<bool> readOnly;
    for (const TQnGridColumn& column : columns_) {
        bound.append({column.FieldName, column.Caption});
        readOnly.append(column.ReadOnly);
    }
    // Set while the model and header are rebuilt. The resizes and current-row changes this causes
    // are then not taken as the user's: OnHeaderResized, OnCurrentLineChanged and ShowTableRow all
    // check it.
    syncing_ = true;
    // Read-only flags are set per column index, before the model takes the new columns.
    model_->SetReadOnlyColumns(readOnly);
    model_->SetColumns(bound);
    QHeaderView* header = view_->horizontalHeader();
    for (int i = 0; i < columns_.size(); ++i) {
        QAbstractItemDelegate* old = view_->itemDelegateForColumn(i);
        // Value lists are keyed by upper-case field name, so SetColumnValues matches a column
        // whatever the case.
        const auto values = columnValues_.constFind(columns_[i].FieldName.toUpper());
        view_->setItemDelegateForColumn(
            i, values == columnValues_.cend() ? nullptr : new TValueListDelegate(*values, view_));
        // The replaced delegate is deleted later rather than at once; the view's default delegate
        // is never deleted.
        if (old && old != view_->itemDelegate())
            old->deleteLater();
        view_->setColumnHidden(i, !columns_[i].Visible);
        // Sizing lets the user drag the width; otherwise the width is fixed.
        header->setSectionResizeMode(i, columns_[i].Sizing ? QHeaderView::Interactive : QHeaderView::Fixed);
        view_->setColumnWidth(i, columns_[i].Width);
    }
    syncing_ = false;
    ApplyOrder();
    UpdateGroupBox();
}

void TQnDataGrid::SetColumnValues(const QString& fieldName, const TValueList& values) {
    // Stored even when no column shows the field yet, so a later ApplyColumns picks the list up.
    columnValues_.insert(fieldName.toUpper(), values);
    // Only the column's drop-down changes: the columns themselves stay as they are.
    const int column = ColumnOf(fieldName);
    if (column < 0)
        return;
    QAbstractItemDelegate* old = view_->itemDelegateForColumn(column);
    view_->setItemDelegateForColumn(column, new TValueListDelegate(values, view_));
    if (old)
        old->deleteLater();
    view_->viewport()->update();
}

void TQnDataGrid::OnHeaderResized(int column, int newSize) {
    // Only the user's resizes are recorded, so ApplyColumns' own setColumnWidth does not feed
    // back. The footer repaints on every resize to stay under its columns.
    if (!syncing_ && column >= 0 && column < columns_.size())
        columns_[column].Width = newSize;
    footerBar_->update();
}

// --- Options ---

void TQnDataGrid::SetEditing(bool editing) {
    editing_ = editing;
    model_->SetEditing(editing);
}

void TQnDataGrid::SetIndicator(bool on) {
    indicator_ = on;
    // The indicator is the view's vertical header.
    view_->verticalHeader()->setVisible(on);
}

void TQnDataGrid::SetIndicatorSerial(bool on) {
    serial_ = on;
    model_->SetSerialNumbers(on);
}

void TQnDataGrid::SetBanded(bool banded) {
    model_->SetBanded(banded);
}

// --- Footer ---

void TQnDataGrid::SetFooterVisible(bool visible) {
    footerVisible_ = visible;
    footerBar_->setVisible(visible);
    UpdateFooter();
}

void TQnDataGrid::SetFooterFormat(bool on) {
    footerFormat_ = on;
    UpdateFooter();
}

bool TQnDataGrid::AddFooter(const TFooterItem& item) {
    // A window sets its totals before its list is loaded: a table without fields yet takes them,
    // and they show once the list has its columns.
    if (table_.FieldCount() > 0 && item.Kind != TFooterKind::Count && !TotalAllowed(item))
        return false;
    footers_.append(item);
    UpdateFooter();
    return true;
}

bool TQnDataGrid::TotalAllowed(const TFooterItem& item) const {
    const TMemField* field = table_.FindField(item.FieldName);
    return field && field->DataType() != ftUnknown && FooterAllowed(field->DataType(), item.Kind);
}

void TQnDataGrid::ClearFooters() {
    footers_.clear();
    UpdateFooter();
}

bool TQnDataGrid::HasFooter(int column, TFooterKind kind) const {
    for (const TFooterItem& item : footers_) {
        if (item.Kind == kind && ColumnOf(item.FieldName) == column)
            return true;
    }
    return false;
}

QString TQnDataGrid::FooterText(int column) const {
    QStringList texts;
    for (const TFooterItem& item : footers_) {
        if (ColumnOf(item.FieldName) != column)
            continue;
        // -1 when the footer's field is not in the table; a Count footer then counts all table
        // rows.
        const int field = table_.FieldIndex(item.FieldName);
        // Checked again at display time, so a total added before the fields existed shows only if
        // its field turns out to be suitable.
        if (item.Kind != TFooterKind::Count && !TotalAllowed(item))
            continue;
        const QString format =
            item.Format.isEmpty() ? DefaultFooterFormat(item.Kind, footerFormat_) : item.Format;
        // A Sum prefers a total set through SetFooterTotal; every other value is computed from the
        // table.
        const QVariant value = item.Kind == TFooterKind::Sum && footerTotals_.contains(item.FieldName)
                                   ? footerTotals_.value(item.FieldName)
                               : field < 0 && item.Kind == TFooterKind::Count
                                   ? QVariant(qint64(table_.RowCount()))
                                   : ComputeFooter(table_, field, item.Kind);
        texts.append(FormatFooter(format, value));
    }
    // Several footers on one column are joined with two spaces.
    return texts.join(QStringLiteral("  "));
}

void TQnDataGrid::SetFooterTotal(const QString& field, const QVariant& total) {
    // An invalid variant removes the override, so the Sum is computed from the table again.
    if (total.isValid())
        footerTotals_.insert(field, total);
    else
        footerTotals_.remove(field);
    UpdateFooter();
}

void TQnDataGrid::UpdateFooter() {
    // Does nothing while hidden or after the table is gone; SetFooterVisible(true) recomputes the
    // footers.
    if (!footerVisible_ || !model_->TableAlive())
        return;
    QStringList texts;
    for (int column = 0; column < columns_.size(); ++column)
        texts.append(FooterText(column));
    footerBar_->SetTexts(texts);
}

// --- Grouping and sorting ---

void TQnDataGrid::SetGroupByBoxVisible(bool visible) {
    groupByBox_ = visible;
    UpdateGroupBox();
}

int TQnDataGrid::GroupColumn() const {
    int best = -1;
    for (int i = 0; i < columns_.size(); ++i) {
        // The lowest non-negative GroupIndex wins, and -1 means no grouping; SetGroupColumn leaves
        // at most one column at 0.
        if (columns_[i].GroupIndex >= 0 && (best < 0 || columns_[i].GroupIndex < columns_[best].GroupIndex))
            best = i;
    }
    return best;
}

void TQnDataGrid::SetGroupColumn(int column) {
    for (int i = 0; i < columns_.size(); ++i)
        columns_[i].GroupIndex = i == column ? 0 : -1;
    ApplyOrder();
    UpdateGroupBox();
}

void TQnDataGrid::UpdateGroupBox() {
    const int group = GroupColumn();
    groupBox_->setText(group < 0 ? QStringLiteral("在列标题上点右键, 可按该列分组")
                                 : QStringLiteral("分组: ") + ColumnCaption(group));
    // The text is updated even while the box is hidden, so it is correct once shown.
    groupBox_->setVisible(groupByBox_);
}

void TQnDataGrid::SortByColumn(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    // A negative column hides the sort indicator and sorts nothing.
    view_->horizontalHeader()->setSortIndicatorShown(column >= 0);
    view_->horizontalHeader()->setSortIndicator(column, order);
    ApplyOrder();
}

void TQnDataGrid::OnHeaderClicked(int column) {
    if (column < 0 || column >= columns_.size() || !columns_[column].Sorting)
        return;
    // Clicking the ascending sort column sorts it descending; any other click sorts ascending.
    // Three clicks on one column give ascending, descending, ascending.
    const bool flip = sortColumn_ == column && sortOrder_ == Qt::AscendingOrder;
    SortByColumn(column, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TQnDataGrid::ApplyOrder() {
    if (updates_ > 0) {
        pending_ = true;
        return;
    }
    TGridRowOrder order;
    const int group = GroupColumn();
    // Columns are mapped to table field indexes. A column whose field is missing gives -1, the
    // same as no grouping or sorting.
    order.GroupField = group < 0 ? -1 : table_.FieldIndex(columns_[group].FieldName);
    order.SortField = sortColumn_ < 0 ? -1 : table_.FieldIndex(columns_.value(sortColumn_).FieldName);
    order.SortOrder = sortOrder_;
    model_->SetOrder(order);
}

TRowColorRules& TQnDataGrid::RowColors() {
    return model_->RowColors();
}

void TQnDataGrid::RefreshColors() {
    view_->viewport()->update();
}

// --- Current row ---

int TQnDataGrid::CurrentLine() const {
    // The table's current row as a view line; -1 when the table is gone or the row has no line.
    return model_->TableAlive() ? model_->LineOf(table_.CurrentRow()) : -1;
}

void TQnDataGrid::ShowTableRow() {
    if (syncing_)
        return;
    const int line = CurrentLine();
    // Set while the view moves, so the view's currentRowChanged does not move the table back.
    syncing_ = true;
    if (line < 0) {
        view_->selectionModel()->clearCurrentIndex();
    } else if (view_->currentIndex().row() != line) {
        // Keeps the current column, or column 0, and skips hidden columns to the right; the last
        // column is used even if it is hidden.
        int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
        while (column < columns_.size() - 1 && view_->isColumnHidden(column))
            ++column;
        view_->setCurrentIndex(model_->index(line, column));
    }
    syncing_ = false;
}

void TQnDataGrid::OnCurrentLineChanged(int line) {
    if (syncing_)
        return;
    const int tableRow = model_->TableRowOf(line);
    // A line that maps to no table row leaves the table where it is.
    if (tableRow < 0)
        return;
    syncing_ = true;
    model_->Source().MoveToRow(tableRow);
    syncing_ = false;
    // If the table did not land on the chosen row, the view is put back on the table's row.
    if (table_.CurrentRow() != tableRow)
        ShowTableRow();
}
