#pragma once
// Grid layouts kept by the host's grid-settings service (IQNGridConfig): the layout XML the package
// writes and reads, and the four operations windows call. A layout is keyed by the gateway's module
// name, the class name of the window that holds the grid and the grid's name (its object name
// unless the caller gives one). Without the service every operation does nothing.

#include <QString>

class TQnDataGrid;

// Root "Root" with Indicator, Indicator_Serial, Footer, GroupBox, Fixed, ReadOnly (1 = editing
// allowed); a "CustomFilter" child with the filter text; one "Ie" element per column in column
// order with ByBox, Name, Caption, Visible, Editing, Sizing, Width, Filter, Sort, Move, CellMerg
// and F_Sum, F_Average, F_Max, F_Min, F_Count. Flags are written 1 or 0.
QString BuildGridLayout(const TQnDataGrid& grid, bool fixed, const QString& filterText = QString());

// Applies a layout: root flags (AutoWidth, Indicator(_Serial), CellMerg, GroupBox, Footer,
// FooterFormat, Fixed), then each "Ie" in turn moves its column (found by Name, or by position when
// the grid is not bound to a data set) to the element's position and takes its settings and
// footer totals. With Fixed no element past the last column is read. Raises EQnError on bad XML.
void ApplyGridLayout(TQnDataGrid& grid, const QString& xml, bool isDataSetGrid = true);

// The host's editor over the grid's layout; what the user confirms is applied. Raises
// "设置表格设置失败." with the reason.
void EditGridLayout(TQnDataGrid& grid, bool fixed = true, const QString& gridName = QString(),
                    const QString& filterText = QString());
// Applies the stored layout; true when there was one. Failures are shown and answer false.
bool LoadGridLayout(TQnDataGrid& grid, const QString& gridName = QString());
// Deletes the stored layout and says so; raises "删除表格设置失败." on failure.
void DeleteGridLayout(TQnDataGrid& grid, const QString& gridName = QString());
// Each column the user may size gets the width of its widest text (caption or the first 21 rows)
// plus 30 pixels, 10 when the column cannot be sorted.
void AutoFitColumns(TQnDataGrid& grid);
