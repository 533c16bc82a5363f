/*
 * Asks the grid for its first empty required row outside the exempt names; if there is one, that
 * row gets the focus and the optional marker attaches to its editor.
 */
#include "package/ui/grids/requiredrows.h"

#include "package/ui/animatecontrol.h"
#include "package/ui/grids/editorgrid.h"

bool FrameFirstEmptyRequiredRow(TQnEditorGrid& grid, TAnimateControl* marker, const QStringList& exempt) {
    const int empty = grid.FirstEmptyRequiredRow(exempt);
    if (empty < 0)
        return true;
    grid.FocusItem(empty);
    if (marker) {
        marker->Attach(grid.Editor(grid.RowDef(empty).FieldName));
        marker->SetActive(true);
    }
    return false;
}
