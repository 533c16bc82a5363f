#pragma once
// A window's named commands (QActions by object name, as the rights name them): a command runs
// only while the rights show it, whatever triggers it (button, menu, shortcut), and an error it
// raises is shown to the clerk rather than escaping the event loop.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QWidget;

class TCommandSet {
public:
    // Errors are shown with the caption; an empty caption shows them under the application title.
    explicit TCommandSet(QWidget* owner, const QString& errorCaption = QStringLiteral("提示"));

    QAction* Add(const QString& name, const QString& caption, const std::function<void()>& slot);
    // The command of that name; null when there is none.
    QAction* Find(const QString& name) const;
    const QList<QAction*>& Actions() const { return actions_; }

private:
    QWidget* owner_;
    QString errorCaption_;
    QList<QAction*> actions_;
};
