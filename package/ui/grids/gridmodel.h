#pragma once
// The item model a data grid shows: the table's rows through TMemTableModel, in the order of
// TGridRowOrder (sorted, grouped with header lines), coloured by the grid styles and row rules.

#include "package/data/memtablemodel.h"
#include "package/ui/grids/gridroworder.h"
#include "package/ui/grids/rowcolorrules.h"

#include <QAbstractTableModel>

class TQnGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TQnGridModel(TMemTable& table, QObject* parent = nullptr);

    TMemTableModel& Source() { return source_; }
    TMemTable& Table() const { return table_; }
    // False once the table is being destroyed (a window's record goes before its grid): nothing
    // of it may be read any more.
    bool TableAlive() const { return source_.Table() != nullptr; }
    void SetColumns(const QList<TMemTableModel::TColumn>& columns);
    void SetOrder(const TGridRowOrder& order);
    const TGridRowOrder& Order() const { return order_; }
    void SetReadOnlyColumns(const QVector<bool>& readOnly);
    void SetEditing(bool editing);
    void SetBanded(bool banded);
    void SetSerialNumbers(bool on);
    TRowColorRules& RowColors() { return colors_; }

    const QVector<TGridEntry>& Entries() const { return entries_; }
    // The grid line of a table row and back; -1 when there is none.
    int LineOf(int tableRow) const { return lines_.value(tableRow, -1); }
    int TableRowOf(int line) const;
    // Builds the order again (after a sort, a grouping or a change of the rows).
    void Rebuild();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // The rows or values changed: totals are to be computed again.
    void ContentChanged();

private:
    QVariant GroupData(const TGridEntry& entry, int column, int role) const;
    QVariant StyleData(int line, int tableRow, int role) const;
    int GroupColumn() const;
    QModelIndex SourceIndex(int tableRow, int column) const { return source_.index(tableRow, column); }

    TMemTable& table_;
    TMemTableModel source_;
    TGridRowOrder order_;
    QVector<TGridEntry> entries_;
    QVector<int> lines_;   // table row -> line
    QVector<int> serials_; // line -> row number, 0 for group headers
    QVector<bool> readOnly_;
    bool editing_ = true;
    bool banded_ = false;
    bool serial_ = false;
    TRowColorRules colors_;
};
