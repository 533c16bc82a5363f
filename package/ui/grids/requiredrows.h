#pragma once
// The required check of an editor-row grid as a window shows it: the first empty required row
// gets the cursor and the window's attention frame.

#include <QStringList>

class TAnimateControl;
class TQnEditorGrid;

// True when every required row is filled; otherwise the first empty one is focused and framed.
bool FrameFirstEmptyRequiredRow(TQnEditorGrid& grid, TAnimateControl* marker, const QStringList& exempt = {});
