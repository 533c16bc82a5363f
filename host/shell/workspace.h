#pragma once
// The shell's workspace: package windows live here as tabs.
//
// A package window arrives as a top-level widget. Embedding makes it the content of a sub-window;
// the package keeps owning it. When the widget closes (from the package or through the tab's close
// button, which asks the widget first) it is handed back as a hidden top-level widget and the
// sub-window goes away, so the package can delete or show it again as it likes.

#include <QHash>
#include <QMdiArea>
#include <QPointer>

namespace quinel {

class Workspace : public QMdiArea {
    Q_OBJECT
public:
    explicit Workspace(QWidget* parent = nullptr);

    // The widget the package knows by handle (the native id it had when first reported).
    QWidget* WidgetOf(quintptr handle) const;
    // Remembers the widget behind handle and embeds it; false when there is no such widget.
    bool Embed(quintptr handle);
    // Brings the window forward, embedded or not; false when there is no such widget.
    bool Activate(quintptr handle);
    // Hands a closed window back to the package (later, outside the package's own call).
    void Release(quintptr handle);
    // Hands every embedded window back at once, before the package is released.
    void ReleaseAll();

    QMdiSubWindow* SubWindowOf(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unembed(QWidget* widget);

    QHash<quintptr, QPointer<QWidget>> known_;
    QHash<const QWidget*, QPointer<QMdiSubWindow>> embedded_;
    // The window kind each widget had as a top-level window, given back on release.
    QHash<const QWidget*, Qt::WindowFlags> flags_;
};

} // namespace quinel
