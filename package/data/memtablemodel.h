#pragma once
// An item model over an in-memory table, for grids: one row per visible table row, one column per
// visible field (or per bound field name, with its caption). Cells show the field's display text;
// an edit goes through the table's edit state (a row in edit or insert keeps its pending edit, a
// row in browse is edited and posted at once). Read-only fields, columns bound to names the table
// lacks, and a read-only model are not editable.
//
// The model follows the table's rows, edits, filter and current row; while the table's controls
// are disabled it keeps what it showed and catches up once they are enabled again.

#include "package/data/memtable.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QVector>

class TMemTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct TColumn {
        QString FieldName;
        QString Caption; // empty: the field's display label
    };

    explicit TMemTableModel(TMemTable& table, QObject* parent = nullptr);

    TMemTable* Table() const { return table_; }
    // Binds the columns to fields by name; an empty list shows the visible fields.
    void SetColumns(const QList<TColumn>& columns);
    // The table's field index of a column; -1 when its name is not in the table.
    int FieldIndexOf(int column) const { return fields_.value(column, -1); }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }

    // The table's current row (0-based, -1 without one); moving posts a pending edit as moving the
    // table does. A failure is reported by EditFailed and answers false.
    int CurrentRow() const { return table_ ? table_->CurrentRow() : -1; }
    bool MoveToRow(int row);
    // The message of the last edit or move the table refused.
    QString LastError() const { return lastError_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void CurrentRowChanged(int row);
    void EditFailed(const QString& message);

private:
    void Connect();
    void ResolveColumns();
    bool WriteCell(const QPersistentModelIndex& target, const QVariant& value);
    void Refuse(const std::exception& e);

    QPointer<TMemTable> table_;
    QList<TColumn> bound_;
    QVector<int> fields_;
    QStringList captions_;
    int rows_ = 0;
    int pendingRows_ = 0;
    bool readOnly_ = false;
    QString lastError_;
};
