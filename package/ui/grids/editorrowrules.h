#pragma once
// Which rows of an editor-row grid are shown and which ones the cursor stops on, without widgets.
//
// The grid is a list of items in display order: categories (collapsible header rows, possibly
// inside other categories) and rows bound to fields. A row is shown when it and every enclosing
// category are visible and expanded, and, while only required rows are shown, when it is required;
// a category is shown when it and its enclosing categories are visible and expanded and it holds a
// row to show (a required one, while only required rows are shown): no empty headers. The cursor stops on
// shown rows that take input (read-only rows are passed over), and only on required ones while it passes
// required rows only.

#include <QVector>

enum class TEditorCursorMode { AllRows, RequiredRows };
enum class TEditorShowMode { AllRows, RequiredRows };

struct TEditorRowState {
    bool Category = false;
    int Parent = -1; // index of the enclosing category, -1 at the top
    bool Visible = true;
    bool Required = false;
    bool ReadOnly = false;
    bool Expanded = true; // categories only
    // A companion editor sits beside another row (the age's unit beside the age): shown with it,
    // a stop of its own.
    int CompanionOf = -1;
};

class TEditorRowRules {
public:
    QVector<TEditorRowState> Items;
    TEditorCursorMode CursorMode = TEditorCursorMode::AllRows;
    TEditorShowMode ShowMode = TEditorShowMode::AllRows;

    bool Shown(int item) const;
    // Whether the cursor stops on the item.
    bool Stops(int item) const;
    // The next (or previous) item after `from` the cursor stops on; -1 when there is none. From -1
    // forward gives the first one.
    int Next(int from, bool forward = true) const;
    int First() const { return Next(-1, true); }
    // Visible itself and in every enclosing category (expanded or not).
    bool Present(int item) const;

private:
    bool Valid(int item) const { return item >= 0 && item < Items.size(); }
    bool EnclosingExpanded(int item) const;
    // Whether the category holds a row to show in the current show mode.
    bool HoldsShownRow(int category) const;
    bool Inside(int item, int category) const;
};
