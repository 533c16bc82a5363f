/*
 * Walks a window's editors in tab order, treating compound editors as single units. EditorOwner
 * climbs from a control to its outermost spin box, combo box or item view. NextEditor follows the
 * focus chain, skipping buttons and widgets that cannot take Tab focus, until it reaches a widget
 * whose owner is a different editor.
 */
#include "package/ui/editorchain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>

namespace qn {

namespace {
bool IsCompoundEditor(const QWidget* widget) {
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

bool TakesTabFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}
} // namespace

QWidget* EditorOwner(QWidget* control) {
    QWidget* owner = control;
    // Stops at the window, and the last match going up is the outermost one.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (IsCompoundEditor(w))
            owner = w;
    return owner;
}

QWidget* NextEditor(QWidget* editor) {
    QWidget* window = editor->window();
    // Ends when the chain wraps back to the editor or reaches the window, so it never loops.
    for (QWidget* w = editor->nextInFocusChain(); w && w != editor && w != window;
         w = w->nextInFocusChain()) {
        if (w->window() != window || !TakesTabFocus(w) || qobject_cast<QAbstractButton*>(w))
            continue;
        QWidget* owner = EditorOwner(w);
        // Parts inside the current editor, such as its line edit, are not a next editor.
        if (owner != editor && !editor->isAncestorOf(owner))
            return owner;
    }
    return nullptr;
}

} // namespace qn
