#pragma once
// A toolbar menu of two check buttons of which pressing one releases the other ("显示": all rows
// or required rows only; "输入": the cursor through all rows or required ones only).

#include <QString>
#include <functional>

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

// The first button starts pressed; apply runs after every press.
QToolButton* AddPairMenu(QWidget* owner, QToolBar* bar, const QString& caption, QAction*& first,
                         const QString& firstCaption, QAction*& second, const QString& secondCaption,
                         const std::function<void()>& apply);
