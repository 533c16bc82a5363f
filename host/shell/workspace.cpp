/*
 * Turns package top-level widgets into tabbed sub-windows of an MDI area and hands them back.
 * Embed records the handle in known_, then on a zero-delay timer wraps the widget in a sub-window,
 * saves its window flags and filters its events. A Hide event or Release later schedules Unembed,
 * which restores the flags on a hidden top-level widget and deletes the sub-window. Each deferred
 * step goes through a QPointer because the widget may be deleted before it runs.
 */
#include "host/shell/workspace.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>

namespace quinel {

Workspace::Workspace(QWidget* parent) : QMdiArea(parent) {
    setViewMode(QMdiArea::TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    setDocumentMode(true);
}

QWidget* Workspace::WidgetOf(quintptr handle) const {
    if (!handle)
        return nullptr;
    if (QWidget* w = known_.value(handle))
        return w;
    return QWidget::find(WId(handle));
}

QMdiSubWindow* Workspace::SubWindowOf(const QWidget* widget) const {
    return embedded_.value(widget);
}

bool Workspace::Embed(quintptr handle) {
    QWidget* widget = WidgetOf(handle);
    if (!widget)
        return false;
    known_.insert(handle, widget);
    if (QMdiSubWindow* sub = SubWindowOf(widget)) {
        setActiveSubWindow(sub);
        return true;
    }
    // The package reports the window from inside its own show: embed once that call is over.
    QPointer<QWidget> guarded(widget);
    QTimer::singleShot(0, this, [this, guarded] {
        // The widget may have been deleted, embedded by an earlier queued call, or hidden again
        // before this runs; any of these cancels the embedding.
        if (!guarded || SubWindowOf(guarded) || guarded->isHidden())
            return;
        QWidget* w = guarded.data();
        flags_.insert(w, w->windowFlags());
        QMdiSubWindow* sub = addSubWindow(w);
        // Closing the sub-window must not delete it: the hide that follows reaches eventFilter,
        // and Unembed then removes the sub-window itself.
        sub->setAttribute(Qt::WA_DeleteOnClose, false);
        sub->setWindowIcon(w->windowIcon());
        embedded_.insert(w, sub);
        w->installEventFilter(this);
        connect(w, &QObject::destroyed, this, [this, w, sub = QPointer<QMdiSubWindow>(sub)] {
            embedded_.remove(w);
            flags_.remove(w);
            // known_ holds QPointers, so the entry for the deleted widget is the one now null;
            // every such entry is dropped.
            for (auto it = known_.begin(); it != known_.end();)
                it = it.value() ? std::next(it) : known_.erase(it);
            if (sub)
                sub->deleteLater();
        });
        w->show();
        sub->show();
        setActiveSubWindow(sub);
    });
    return true;
}

bool Workspace::Activate(quintptr handle) {
    QWidget* widget = WidgetOf(handle);
    if (!widget)
        return false;
    if (QMdiSubWindow* sub = SubWindowOf(widget)) {
        setActiveSubWindow(sub);
        widget->setFocus();
        return true;
    }
    widget->show();
    widget->raise();
    widget->activateWindow();
    return true;
}

void Workspace::Release(quintptr handle) {
    QPointer<QWidget> widget(WidgetOf(handle));
    known_.remove(handle);
    QTimer::singleShot(0, this, [this, widget] {
        if (widget)
            Unembed(widget);
    });
}

void Workspace::ReleaseAll() {
    const auto widgets = embedded_.keys();
    for (const QWidget* w : widgets)
        Unembed(const_cast<QWidget*>(w));
    known_.clear();
}

void Workspace::Unembed(QWidget* widget) {
    QPointer<QMdiSubWindow> sub = embedded_.take(widget);
    if (!sub)
        return;
    widget->removeEventFilter(this);
    // Once handed back, the widget's later destruction must not touch the maps or a sub-window
    // that no longer exists.
    disconnect(widget, &QObject::destroyed, this, nullptr);
    sub->setWidget(nullptr);
    widget->hide();
    // Restores the flags saved at embedding and adds Qt::Window, so the widget is top-level again.
    widget->setParent(nullptr, flags_.take(widget) | Qt::Window);
    removeSubWindow(sub);
    delete sub.data();
}

bool Workspace::eventFilter(QObject* watched, QEvent* event) {
    // A close or an explicit hide of an embedded widget ends its stay in the workspace.
    if (event->type() == QEvent::Hide) {
        QPointer<QWidget> widget(qobject_cast<QWidget*>(watched));
        // isHidden is true only for an explicit hide, so a Hide event that comes from the
        // sub-window being hidden does not release the widget.
        QTimer::singleShot(0, this, [this, widget] {
            if (widget && widget->isHidden())
                Unembed(widget);
        });
    }
    return QMdiArea::eventFilter(watched, event);
}

} // namespace quinel
