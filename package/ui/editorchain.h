#pragma once
// Editors of a window in tab order, as the keyboard walks them: the inner parts of a compound
// editor (the edit of a spin box or combo box, the viewport of a grid) count as that editor.

class QWidget;

namespace qn {

// The editor that owns a focused control: its outermost spin box, combo box or item view, or
// the control itself.
QWidget* EditorOwner(QWidget* control);

// The next editor after this one in the window's tab order (buttons are no editors); none when
// it is the last.
QWidget* NextEditor(QWidget* editor);

} // namespace qn
