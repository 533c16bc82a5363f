#pragma once
// The data grid: a table's rows under captioned columns bound by field code, with sorting by a
// click on a caption, footer totals under the columns, grouping by one column (header lines, see
// gridroworder.h), row colour rules, an optional row indicator with row numbers and a group-by
// box. The grid's current row and the table's current row follow each other both ways.
//
// Keys: arrows, Page Up/Down, Home/End (first and last row), Enter (next row).

#include "package/data/memtable.h"
#include "package/db/valuelist.h"
#include "package/ui/grids/footersummary.h"
#include "package/ui/grids/gridcolumn.h"
#include "package/ui/grids/rowcolorrules.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLabel;
class TQnGridFooterBar;
class TQnGridModel;
class TQnGridView;
class QTableView;

class TQnDataGrid : public QWidget {
    Q_OBJECT

public:
    explicit TQnDataGrid(TMemTable& table, QWidget* parent = nullptr);
    ~TQnDataGrid() override;

    TMemTable& DataSet() const { return table_; }
    QTableView* View() const;

    // --- Columns, in display order ---
    void SetColumns(const QList<TQnGridColumn>& columns);
    int AddColumn(const QString& fieldName, const QString& caption = QString());
    int ColumnCount() const { return int(columns_.size()); }
    // The column with its present width.
    TQnGridColumn Column(int column) const;
    const QList<TQnGridColumn>& Columns() const;
    // The column bound to a field (without regard to case); -1 when there is none.
    int ColumnOf(const QString& fieldName) const;
    void SetColumn(int column, const TQnGridColumn& settings);
    void MoveColumn(int from, int to);
    void SetColumnVisible(int column, bool visible);
    void SetColumnWidth(int column, int width);
    // The field's cells show the captions of the list's codes and are edited in a drop-down.
    void SetColumnValues(const QString& fieldName, const TValueList& values);
    // The caption shown (the field's label when the column has none).
    QString ColumnCaption(int column) const;
    // The field's type, ftUnknown when the table lacks it.
    TFieldType ColumnType(int column) const;

    // Changes inside are shown once, at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    // --- Options ---
    void SetEditing(bool editing);
    bool Editing() const { return editing_; }
    void SetIndicator(bool on);
    bool Indicator() const { return indicator_; }
    void SetIndicatorSerial(bool on);
    bool IndicatorSerial() const { return serial_; }
    void SetBanded(bool banded);
    void SetAutoWidth(bool on) { autoWidth_ = on; }
    bool AutoWidth() const { return autoWidth_; }
    void SetCellMerge(bool on) { cellMerge_ = on; }
    bool CellMerge() const { return cellMerge_; }

    // --- Footer ---
    void SetFooterVisible(bool visible);
    bool FooterVisible() const { return footerVisible_; }
    // The Chinese formats of the totals ("合计(...)"); off: plain numbers.
    void SetFooterFormat(bool on);
    bool FooterFormat() const { return footerFormat_; }
    // A total that the column's type does not allow is dropped; answers whether it was added.
    bool AddFooter(const TFooterItem& item);
    void ClearFooters();
    const QList<TFooterItem>& Footers() const { return footers_; }
    bool HasFooter(int column, TFooterKind kind) const;
    // What the footer shows under a column.
    QString FooterText(int column) const;
    // A list fetched a page at a time totals the whole list itself: that total stands for the sum
    // of the rows fetched. An invalid value gives the column its own sum again.
    void SetFooterTotal(const QString& field, const QVariant& total);

    // --- Grouping and sorting ---
    void SetGroupByBoxVisible(bool visible);
    bool GroupByBoxVisible() const { return groupByBox_; }
    // The grouping column, -1 ungrouped.
    int GroupColumn() const;
    void SetGroupColumn(int column);
    void SortByColumn(int column, Qt::SortOrder order);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    TRowColorRules& RowColors();
    // Colours shown again after the rules changed.
    void RefreshColors();

    // The grid line of the table's current row (group header lines count), -1 without one.
    int CurrentLine() const;

signals:
    // The list was scrolled to its end, or its last row became the current one: a list fetched page
    // by page fetches the next.
    void EndReached();

private:
    void BuildLayout();
    void ConnectTable();
    void ApplyColumns();
    void ApplyOrder();
    void UpdateFooter();
    // The column's type allows the total (a sum of numbers, a maximum of dates...).
    bool TotalAllowed(const TFooterItem& item) const;
    void UpdateGroupBox();
    void ShowTableRow();
    void OnCurrentLineChanged(int line);
    void OnHeaderClicked(int column);
    void OnHeaderResized(int column, int newSize);
    void ApplyStyles();

    TMemTable& table_;
    TQnGridModel* model_ = nullptr;
    TQnGridView* view_ = nullptr;
    TQnGridFooterBar* footerBar_ = nullptr;
    QLabel* groupBox_ = nullptr;
    QList<TQnGridColumn> columns_;
    QHash<QString, TValueList> columnValues_; // by upper-case field name
    QList<TFooterItem> footers_;
    QHash<QString, QVariant> footerTotals_;
    int updates_ = 0;
    bool pending_ = false;
    bool syncing_ = false;
    bool editing_ = true;
    bool indicator_ = true;
    bool serial_ = false;
    bool autoWidth_ = false;
    bool cellMerge_ = false;
    bool footerVisible_ = false;
    bool footerFormat_ = false;
    bool groupByBox_ = false;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};
