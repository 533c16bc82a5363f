#pragma once
// A column of a data grid: the field it shows and what the user may do with it.

#include <QString>

struct TQnGridColumn {
    QString FieldName;
    QString Caption; // empty: the field's display label
    bool Visible = true;
    bool ReadOnly = false;
    int Width = 100;
    int GroupIndex = -1; // the grid groups by the column with the lowest index of 0 or more
    bool Sizing = true;  // the user may change the width
    bool Filtering = true;
    bool Sorting = true; // a click on the caption sorts
    bool Moving = true;
    bool CellMerging = false;
};
