/*
 * Builds the main window around a Workspace for the package's form windows, a FunctionTree dock
 * filled from the package's function list, and a log dock for administrators fed by the host log.
 * StartPackage must be called after construction: it loads the package and fills the tree. Opening
 * a function then sends its id and parameter text to the package through the context's Execute.
 * FormNotified embeds, activates or releases package windows as the package reports them. Closing
 * asks the context first, then hands every embedded window back before shutting the context down.
 */
#include "host/shell/mainwindow.h"

#include "host/shell/adminwindow.h"

#include "database/engine/connectionsettings.h"
#include "host/services/session/workstation.h"

#include "host/services/application/fontinfo.h"
#include "host/services/application/formlist.h"
#include "host/services/application/hostapplication.h"
#include "host/shell/functiontree.h"
#include "host/shell/logview.h"
#include "host/shell/settingsdialog.h"
#include "host/shell/shellcontext.h"
#include "host/shell/workspace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>

namespace quinel {

MainWindow::MainWindow(ShellContext& context, QWidget* parent) : QMainWindow(parent), context_(context) {
    setWindowTitle(qnhost::HostApplication::Title());
    setWindowIcon(QApplication::windowIcon());
    resize(1200, 800);

    workspace_ = new Workspace;
    setCentralWidget(workspace_);

    tree_ = new FunctionTree;
    auto* functions = new QDockWidget(QStringLiteral("功能"));
    functions->setObjectName(QStringLiteral("functions"));
    functions->setWidget(tree_);
    // The function dock can move or float but has no close button, so the tree cannot be closed
    // away.
    functions->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, functions);
    // Choosing a function in the tree goes straight to OpenFunction with no parameters.
    connect(tree_, &FunctionTree::FunctionChosen, this, &MainWindow::OpenFunction);

    // The log pane shows statements and settings: it is for administrators, and shows failures
    // and warnings unless the settings ask for everything ([Log] Pane=all).
    if (context_.IsAdministrator()) {
        log_ = new LogView;
        log_->SetShowAll(context_.Config().LogPaneShowsAll());
        auto* logDock = new QDockWidget(QStringLiteral("日志"));
        logDock->setObjectName(QStringLiteral("log"));
        logDock->setWidget(log_);
        addDockWidget(Qt::BottomDockWidgetArea, logDock);
        // Entries written before this connection are not shown; the pane only receives entries
        // from here on.
        connect(&context_.Log(), &qnhost::HostLog::EntryWritten, log_, &LogView::Append);
    }

    connection_ = new QLabel(ConnectionText());
    statusBar()->addPermanentWidget(connection_);

    BuildMenus();
    tree_->setFocus();
}

QString MainWindow::ConnectionText() const {
    // Without a session the label says not connected.
    if (!context_.Session())
        return QStringLiteral("未连接");
    const qndb::ConnectionSettings settings =
        qndb::ConnectionSettings::Parse(context_.Config().ConnectionString());
    // An SQLite database shows its file name; other backends show host/database, e.g. host db1
    // with database his gives db1/his.
    const QString database = settings.backend == qndb::Backend::SQLite
                                 ? settings.database
                                 : QStringLiteral("%1/%2").arg(settings.host, settings.database);
    return QStringLiteral("用户: %1  数据库: %2  工作站: %3")
        .arg(context_.Session()->User().UserName, database, qnhost::ThisWorkstation().name);
}

void MainWindow::BuildMenus() {
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    QAction* reload =
        system->addAction(QStringLiteral("刷新功能列表(&R)"), this, &MainWindow::ReloadFunctions);
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    system->addAction(QStringLiteral("设置(&O)..."), this, &MainWindow::ShowSettings);
    // The administration and open-by-number entries are added only for administrators.
    if (context_.IsAdministrator())
        system->addAction(QStringLiteral("用户与权限(&U)..."), this, &MainWindow::ShowAdministration);
    if (context_.IsAdministrator())
        system->addAction(QStringLiteral("打开功能(&F)..."), this, &MainWindow::AskAndOpenFunction);
    system->addSeparator();
    QAction* quit = system->addAction(QStringLiteral("退出(&X)"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    windowMenu_ = menuBar()->addMenu(QStringLiteral("窗口(&W)"));
    // The Window menu is rebuilt each time it is about to show, so it lists the windows open at
    // that moment.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    RebuildWindowMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(QStringLiteral("关于(&A)..."), this, &MainWindow::ShowAbout);
}

void MainWindow::ShowError(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

// Returns false, with the package error shown, when loading fails; main then skips opening a
// command-line function.
bool MainWindow::StartPackage() {
    if (!context_.LoadPackage()) {
        statusBar()->showMessage(QStringLiteral("功能包未加载"));
        ShowError(QStringLiteral("功能包加载失败"), context_.Package().Error());
        return false;
    }
    ReloadFunctions();
    return true;
}

void MainWindow::ReloadFunctions() {
    // Without a loaded package there is nothing to ask, so F5 then does nothing.
    if (!context_.Package().IsLoaded())
        return;
    QString data;
    // The package answers the function-list command with the list text in data; a failed answer or
    // a list ParseFormList rejects shows its error and leaves the tree as it was.
    const int answer = context_.Execute(qn::cmd::FunctionList, 0, data);
    if (answer == qn::ResultFailed) {
        ShowError(QStringLiteral("功能列表"), context_.Package().PackageError());
        return;
    }
    QString error;
    const std::optional<qnhost::FormList> list = qnhost::ParseFormList(data, &error);
    if (!list) {
        ShowError(QStringLiteral("功能列表"), error);
        return;
    }
    tree_->SetFunctions(context_.PackageVersionText(), *list);
    // The items are kept for the administration window.
    functions_ = list->items;
    context_.Note(QStringLiteral("功能包"), QStringLiteral("功能列表"),
                  QStringLiteral("%1 个功能").arg(list->items.size()));
}

void MainWindow::ShowAdministration() {
    if (!context_.Session())
        return;
    // The window works on the session's database with the last loaded function list.
    AdminWindow window(context_.Session()->Db(), functions_, QStringLiteral("Qn.Patient"), this);
    window.SetAdministrator(context_.Session()->UserValue(QStringLiteral("EmpId")).toInt(),
                            context_.Session()->User().UserName);
    window.exec();
}

void MainWindow::OpenFunction(int id) {
    OpenFunctionWith(id, QString());
}

void MainWindow::AskAndOpenFunction() {
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("打开功能"));
    auto* form = new QFormLayout(&dialog);
    auto* number = new QSpinBox;
    // Any function number from 1 to 99999999 may be typed; 309 is only the starting value.
    number->setRange(1, 99999999);
    number->setValue(309);
    auto* params = new QPlainTextEdit;
    params->setPlaceholderText(QStringLiteral("每行一项 名称=值，如\nVAA01=5\nVAA07=12"));
    form->addRow(QStringLiteral("功能号:"), number);
    form->addRow(QStringLiteral("参数:"), params);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("打开"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The package reads its parameter lines apart by CR LF, whatever the editor put between them.
    QStringList lines = params->toPlainText().split(QLatin1Char('\n'));
    for (QString& one : lines)
        one.remove(QLatin1Char('\r'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    OpenFunctionWith(number->value(), lines.join(QStringLiteral("\r\n")));
}

void MainWindow::OpenFunctionWith(int id, const QString& params) {
    // data goes in as the parameter text and comes back holding whatever the package writes into
    // it.
    QString data = params;
    // The log note shows CR LF as semicolons so the parameters fit on one line, e.g. '309
    // VAA01=5;VAA07=12'.
    context_.Note(QStringLiteral("功能"), QStringLiteral("打开"),
                  params.isEmpty() ? QString::number(id)
                                   : QStringLiteral("%1 %2").arg(id).arg(QString(params).replace(
                                         QStringLiteral("\r\n"), QStringLiteral(";"))));
    const int answer = context_.Execute(id, 0, data);
    switch (answer) {
    case qn::ResultFailed:
        ShowError(QStringLiteral("打开功能"), context_.Package().PackageError());
        break;
    case qn::ResultDone:
        // A window that hands nothing back leaves the parameter text where it was.
        if (!data.isEmpty() && data != params)
            statusBar()->showMessage(data, 15000);
        break;
    case qn::ResultNotHandled:
        statusBar()->showMessage(QStringLiteral("功能[%1]没有执行").arg(id), 5000);
        break;
    default:
        break;
    }
}

void MainWindow::FormNotified(const IQNFormInfo& info) {
    switch (info.Kind) {
    case IQNFormInfo::Shown:
        // Window mode 2 leaves shown forms outside the workspace; any other mode embeds them.
        if (context_.Config().WindowMode() != 2)
            workspace_->Embed(info.Handle);
        break;
    case IQNFormInfo::Activated:
        // Activation only reaches windows the workspace holds; others are ignored here.
        if (QWidget* w = workspace_->WidgetOf(info.Handle))
            if (QMdiSubWindow* sub = workspace_->SubWindowOf(w))
                workspace_->setActiveSubWindow(sub);
        break;
    case IQNFormInfo::Closed:
        workspace_->Release(info.Handle);
        break;
    }
    // The menu rebuild is deferred to the event loop, so it runs after this notification has been
    // handled.
    QTimer::singleShot(0, this, &MainWindow::RebuildWindowMenu);
}

void MainWindow::RebuildWindowMenu() {
    windowMenu_->clear();
    struct Entry {
        QString caption;
        quintptr handle;
    };
    QList<Entry> entries;
    QString data;
    // The package's own window list is used when it answers with text, listing only visible items;
    // only a failed or empty answer falls back to the forms the host application tracks, and a
    // list ParseFormList rejects leaves the menu empty.
    if (context_.Execute(qn::cmd::WindowList, 0, data) != qn::ResultFailed && !data.isEmpty()) {
        if (const auto list = qnhost::ParseFormList(data))
            for (const qnhost::FormListItem& item : list->items)
                if (item.visible)
                    entries.append({item.caption, item.handle});
    } else {
        for (const IQNFormInfo& f : context_.App().OpenForms())
            entries.append({f.Caption, f.Handle});
    }
    int number = 0;
    for (const Entry& e : entries) {
        ++number;
        // Only the first nine windows get an &1 to &9 accelerator; the tenth and later show the
        // bare caption.
        const QString text = number < 10 ? QStringLiteral("&%1 %2").arg(number).arg(e.caption) : e.caption;
        const quintptr handle = e.handle;
        // The handle is captured by value, and activating a window that has since closed reports
        // it on the status bar.
        windowMenu_->addAction(text, this, [this, handle] {
            if (!workspace_->Activate(handle))
                statusBar()->showMessage(QStringLiteral("窗口已经关闭"), 5000);
        });
    }
    if (entries.isEmpty())
        windowMenu_->addAction(QStringLiteral("(没有打开的窗口)"))->setEnabled(false);
}

void MainWindow::ShowSettings() {
    SettingsDialog dialog(context_.Config(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const SettingsDialog::Changes changes = dialog.ApplyTo(context_.Config());
    // Nothing is saved or announced when the dialog changed nothing.
    if (!changes.Any())
        return;
    QString error;
    // A failed save is reported, but the changes still take effect in this run and are still
    // announced to the package.
    if (!context_.Config().Save(&error))
        ShowError(QStringLiteral("设置"), QStringLiteral("设置不能保存: %1").arg(error));
    QString data;
    if (changes.font) {
        // The application font is set before the package hears of the change.
        QApplication::setFont(qnhost::FontOf(context_.Config().FontInfo()));
        context_.Execute(qn::cmd::SettingsChanged, qn::cmd::SettingsFonts, data);
    }
    if (changes.display) {
        // data is cleared because the font call above may have written into it.
        data.clear();
        context_.Execute(qn::cmd::SettingsChanged, qn::cmd::SettingsDisplay, data);
    }
    context_.Note(QStringLiteral("设置"), QStringLiteral("保存"), context_.Config().Path());
}

void MainWindow::ShowAbout() {
    QString package = context_.PackageVersionText();
    if (package.isEmpty())
        package = QStringLiteral("(未加载)");
    // Package version and file name are HTML-escaped because the about box renders rich text.
    QMessageBox::about(this, QStringLiteral("关于 Quinel"),
                       QStringLiteral("<p><b>Quinel 医院信息系统</b> %1</p><p>功能包: %2<br>%3</p>")
                           .arg(QString::number(qnhost::HostApplication::Version, 'f', 1),
                                package.toHtmlEscaped(),
                                QFileInfo(context_.PackageFile()).fileName().toHtmlEscaped()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A second close, after shutdown, is accepted at once without asking the context again.
    if (closed_) {
        event->accept();
        return;
    }
    QString reason;
    // When the context refuses, the window stays open and the reason is shown.
    if (!context_.MayClose(&reason)) {
        event->ignore();
        ShowError(QStringLiteral("不能退出"), reason);
        return;
    }
    // Windows still in the workspace go back to the package before it ends, so that it deletes
    // them itself while its code is there.
    workspace_->ReleaseAll();
    context_.Shutdown();
    // Set only after shutdown, so the check above skips all of this for later close events.
    closed_ = true;
    event->accept();
}

} // namespace quinel
