/*
 * Keeps a grid model in step with a TMemTable by turning the table's signals into Qt's begin/end
 * insert, remove and reset calls, and maps each column to a field index through fields_. The model
 * keeps its own row count, which changes only between a begin and an end call. pendingRows_
 * carries the size of an insert or removal from the first signal to the second. Cell writes and
 * row moves go through the table's edit state, and any exception the table raises is reported
 * through EditFailed.
 */
#include "package/data/memtablemodel.h"

#include "package/core/qnerror.h"

TMemTableModel::TMemTableModel(TMemTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(&table) {
    ResolveColumns();
    rows_ = table.RowCount();
    Connect();
}

void TMemTableModel::Connect() {
    TMemTable* t = table_;
    connect(t, &TMemTable::AboutToReset, this, [this] { beginResetModel(); });
    connect(t, &TMemTable::ResetDone, this, [this] {
        ResolveColumns();
        rows_ = table_->RowCount();
        endResetModel();
    });
    connect(t, &TMemTable::RowsAboutToBeInserted, this, [this](int first, int last) {
        // The size waits for RowsInserted; e.g. first 3, last 5 leaves 3 pending, and rows_ goes
        // from 10 to 13 just before endInsertRows, so the count changes only inside the begin/end
        // pair.
        beginInsertRows({}, first, last);
        pendingRows_ = last - first + 1;
    });
    connect(t, &TMemTable::RowsInserted, this, [this] {
        rows_ += pendingRows_;
        endInsertRows();
    });
    connect(t, &TMemTable::RowsAboutToBeRemoved, this, [this](int first, int last) {
        beginRemoveRows({}, first, last);
        pendingRows_ = last - first + 1;
    });
    connect(t, &TMemTable::RowsRemoved, this, [this] {
        rows_ -= pendingRows_;
        endRemoveRows();
    });
    connect(t, &TMemTable::RowChanged, this, [this](int row) {
        if (row < rows_ && !fields_.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(fields_.size()) - 1));
    });
    connect(t, &TMemTable::CurrentRowChanged, this, &TMemTableModel::CurrentRowChanged);
    connect(t, &QObject::destroyed, this, [this] {
        // Once the table is gone the model shows no rows and no columns; data, flags and MoveToRow
        // check table_ first.
        beginResetModel();
        rows_ = 0;
        fields_.clear();
        captions_.clear();
        endResetModel();
    });
}

void TMemTableModel::SetColumns(const QList<TColumn>& columns) {
    beginResetModel();
    bound_ = columns;
    ResolveColumns();
    endResetModel();
}

void TMemTableModel::ResolveColumns() {
    // Without bound columns every visible field becomes a column under its display label. A bound
    // column keeps its place even when its name is not in the table: it holds -1, shows nothing,
    // is not editable, and is headed by its caption or else by the name.
    fields_.clear();
    captions_.clear();
    if (!table_)
        return;
    if (bound_.isEmpty()) {
        for (int i = 0; i < table_->FieldCount(); ++i) {
            if (table_->Field(i).Visible()) {
                fields_.append(i);
                captions_.append(table_->Field(i).DisplayLabel());
            }
        }
        return;
    }
    for (const TColumn& column : bound_) {
        const int field = table_->FieldIndex(column.FieldName);
        fields_.append(field);
        if (!column.Caption.isEmpty())
            captions_.append(column.Caption);
        else
            captions_.append(field < 0 ? column.FieldName : table_->Field(field).DisplayLabel());
    }
}

void TMemTableModel::SetReadOnly(bool readOnly) {
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    if (rows_ > 0 && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, int(fields_.size()) - 1), {});
}

int TMemTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TMemTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(fields_.size());
}

QVariant TMemTableModel::data(const QModelIndex& index, int role) const {
    const int field = FieldIndexOf(index.column());
    if (!table_ || !index.isValid() || index.row() >= rows_ || field < 0)
        return {};
    const TMemField& f = table_->Field(field);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // RowValue reads by row without moving the cursor, and gives the edit buffer for the row
        // being edited.
        return f.TextOf(table_->RowValue(index.row(), field));
    case Qt::TextAlignmentRole:
        return IsNumericType(f.DataType()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

QVariant TMemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < captions_.size())
        return captions_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TMemTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int field = FieldIndexOf(index.column());
    if (table_ && !readOnly_ && field >= 0 && !table_->Field(field).ReadOnly())
        result |= Qt::ItemIsEditable;
    return result;
}

bool TMemTableModel::MoveToRow(int row) {
    if (!table_ || row < 0 || row >= rows_)
        return false;
    try {
        // SetRecNo is 1-based and answers nothing, so success is judged by where the cursor ends
        // up.
        table_->SetRecNo(row + 1);
        return table_->CurrentRow() == row;
    } catch (const std::exception& e) {
        Refuse(e);
        return false;
    }
}

bool TMemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable) ||
        index.row() >= rows_)
        return false;
    return WriteCell(QPersistentModelIndex(index), value);
}

// The target is held as a persistent index: finishing the edit of another row may take that row
// away (a new row left empty, a row the filter no longer shows), which shifts the rows after it.
bool TMemTableModel::WriteCell(const QPersistentModelIndex& target, const QVariant& value) {
    TMemTable& table = *table_;
    bool ownEdit = false;
    try {
        const bool editing = table.Editing();
        // Another row's pending edit is finished first: posted when a field was written, cancelled
        // otherwise.
        if (editing && table.CurrentRow() != target.row())
            table.Modified() ? table.Post() : table.Cancel();
        // Finishing it may have removed the target row, which leaves the persistent index invalid;
        // nothing is written then.
        if (!target.isValid())
            return false;
        if (table.CurrentRow() != target.row())
            table.SetRecNo(target.row() + 1);
        if (table.CurrentRow() != target.row())
            return false;
        // When this call opens the edit from browse, it also posts it; an edit or insert already
        // open on this row stays pending.
        ownEdit = table.State() == dsBrowse;
        table.Edit();
        // FieldIndexOf cannot be -1 here, since setData reaches this only for cells that flags
        // made editable.
        table.Field(FieldIndexOf(target.column())).SetValue(value);
        if (ownEdit)
            table.Post();
        return true;
    } catch (const std::exception& e) {
        // Only an edit this call opened is cancelled; an edit that was pending before stays.
        if (ownEdit && table.State() == dsEdit)
            table.Cancel();
        Refuse(e);
        return false;
    }
}

void TMemTableModel::Refuse(const std::exception& e) {
    const auto* error = dynamic_cast<const EQnError*>(&e);
    lastError_ = error ? error->Message() : QString::fromUtf8(e.what());
    emit EditFailed(lastError_);
}
