/*
 * Answers visibility and cursor questions by walking the Parent chain of Items. Each method reads
 * only Items and the two modes, so a caller changes those and simply asks again. Next calls Stops,
 * Stops calls Shown, and Shown for a category scans the items after it through HoldsShownRow.
 */
#include "package/ui/grids/editorrowrules.h"

bool TEditorRowRules::Present(int item) const {
    for (int i = item; Valid(i); i = Items[i].Parent) {
        if (!Items[i].Visible)
            return false;
    }
    return true;
}

bool TEditorRowRules::EnclosingExpanded(int item) const {
    for (int i = Items[item].Parent; Valid(i); i = Items[i].Parent) {
        if (!Items[i].Expanded)
            return false;
    }
    return true;
}

bool TEditorRowRules::Inside(int item, int category) const {
    for (int i = Items[item].Parent; Valid(i); i = Items[i].Parent) {
        if (i == category)
            return true;
    }
    return false;
}

bool TEditorRowRules::HoldsShownRow(int category) const {
    const bool requiredOnly = ShowMode == TEditorShowMode::RequiredRows;
    // Only items after the category are checked, so a descendant listed before its category is not
    // counted. Inside picks out the descendants, and every candidate costs a walk up its parents.
    for (int i = category + 1; i < Items.size(); ++i) {
        const TEditorRowState& row = Items[i];
        if (!row.Category && row.CompanionOf < 0 && (!requiredOnly || row.Required) && Present(i) &&
            Inside(i, category))
            return true;
    }
    return false;
}

bool TEditorRowRules::Shown(int item) const {
    if (!Valid(item) || !Present(item) || !EnclosingExpanded(item))
        return false;
    // A companion is shown only when its own row and categories pass and the row it sits beside is
    // shown.
    if (Items[item].CompanionOf >= 0)
        return Shown(Items[item].CompanionOf);
    const TEditorRowState& state = Items[item];
    if (state.Category)
        return HoldsShownRow(item);
    return ShowMode == TEditorShowMode::AllRows || state.Required;
}

bool TEditorRowRules::Stops(int item) const {
    if (!Shown(item) || Items[item].Category || Items[item].ReadOnly)
        return false;
    return CursorMode == TEditorCursorMode::AllRows || Items[item].Required;
}

int TEditorRowRules::Next(int from, bool forward) const {
    const int step = forward ? 1 : -1;
    // The search starts one step past from, so from = -1 going forward looks at item 0 first, and
    // from = Items.size() going backward looks at the last item first.
    for (int i = from + step; i >= 0 && i < Items.size(); i += step) {
        if (Stops(i))
            return i;
    }
    return -1;
}
