#pragma once
// The grid's popup of layout commands, as the windows offer it under their own commands: edit the
// layout ("表格设置" unless the window names it otherwise), "删除表格设置" and "自动宽度". The
// grid's view shows its actions as its popup, so a window adds its own commands to the view first.
// A failure is shown to the user, never raised out of the popup.

#include <QString>

class TQnDataGrid;

void AddGridLayoutMenu(TQnDataGrid& grid, const QString& editCaption = QStringLiteral("表格设置"));
