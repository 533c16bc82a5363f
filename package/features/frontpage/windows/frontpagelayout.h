#pragma once
// The rows of the front page's vertical grids, tab by tab, and the columns of its section grids.

#include "package/ui/grids/gridcolumn.h"

#include <QList>

class TQnEditorGrid;

void BuildBasicRows(TQnEditorGrid& grid);
void BuildWesternRows(TQnEditorGrid& grid);
void BuildTraditionalRows(TQnEditorGrid& grid);
void BuildCourseRows(TQnEditorGrid& grid);
void BuildMaternityRows(TQnEditorGrid& grid);
void BuildTumourRows(TQnEditorGrid& grid);

// The captioned columns of a section's grid.
QList<TQnGridColumn> SectionColumns(const QString& section);
