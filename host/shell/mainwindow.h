#pragma once
// The shell's main window: the function tree on the left, the workspace with the package's windows
// in the middle, the log at the bottom, and the menus 系统, 窗口 and 帮助.

#include "host/api/records.h"
#include "host/services/application/formlist.h"

#include <QMainWindow>

class QLabel;
class QMenu;

namespace quinel {

class FunctionTree;
class LogView;
class ShellContext;
class Workspace;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(ShellContext& context, QWidget* parent = nullptr);

    Workspace* Space() const { return workspace_; }
    FunctionTree* Tree() const { return tree_; }
    LogView* Log() const { return log_; }
    QMenu* WindowMenu() const { return windowMenu_; }

    // Loads the package and its function list; reports a failure in a message box.
    bool StartPackage();
    // Asks the package for its function list again (F5).
    void ReloadFunctions();
    // Opens a function of the package; the package's error text comes back in a message box.
    void OpenFunction(int id);
    // The same with a parameter text for the function (lines name=value joined by CR LF).
    void OpenFunctionWith(int id, const QString& params);
    // Administrators: asks for a function number and its parameter text, then opens it.
    void AskAndOpenFunction();
    void ShowAdministration();
    // A package window was shown, activated or closed.
    void FormNotified(const IQNFormInfo& info);
    // Lists the package's open windows in the 窗口 menu.
    void RebuildWindowMenu();
    void ShowSettings();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // "用户: ..  数据库: ..  工作站: ..", or "未连接" without a database.
    QString ConnectionText() const;
    void BuildMenus();
    void ShowAbout();
    void ShowError(const QString& title, const QString& text);

    ShellContext& context_;
    QList<qnhost::FormListItem> functions_;
    FunctionTree* tree_;
    Workspace* workspace_;
    LogView* log_ = nullptr; // administrators only
    QMenu* windowMenu_ = nullptr;
    QLabel* connection_;
    bool closed_ = false;
};

} // namespace quinel
