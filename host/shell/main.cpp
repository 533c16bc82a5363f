// quinel: the host shell of the patient-administration package.
#include "common/timezone.h"
#include "host/services/application/fontinfo.h"
#include "host/services/application/hostapplication.h"
#include "host/services/dialogs/patientdisplaywindow.h"
#include "host/shell/appicon.h"
#include "host/shell/commandline.h"
#include "host/shell/displaysnapshot.h"
#include "host/shell/importcatalogue.h"
#include "host/shell/logindialog.h"
#include "host/shell/mainwindow.h"
#include "host/shell/opentiming.h"
#include "host/shell/shellcontext.h"
#include "host/shell/shellservices.h"
#include "host/shell/shellui.h"
#include "host/shell/snapshot.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

int main(int argc, char** argv) {
    // The printing modes run where there is no display; the package still needs a widget application.
    const bool console = quinel::WantsConsoleMode(argc, argv);
    // An explicit QT_QPA_PLATFORM is kept; otherwise console modes get the offscreen platform,
    // which has to be set before QApplication is constructed.
    if (console && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    qn::ReadTimeZoneOnce();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quinel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quinel"));
    QApplication::setApplicationVersion(QString::number(qnhost::HostApplication::Version, 'f', 1));
    QApplication::setWindowIcon(quinel::AppIcon());
    // Qt's own texts (dialog buttons and the like) in Chinese, as the rest of the shell.
    QTranslator qtTexts;
    // If the Qt base translation for Chinese is not found, Qt's own texts stay in their default
    // language and start-up carries on.
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const quinel::CommandLine line = quinel::ParseCommandLine(QApplication::arguments());
    // The display picture needs no configuration or database, so it runs before the shell context
    // is built.
    if (!line.displaySnapshotFile.isEmpty()) {
        QTextStream err(stderr);
        return quinel::SnapshotPatientDisplay(line.displaySnapshotFile, err);
    }
    // Every later mode, console or windowed, works through this one context built from the
    // configuration path and package file.
    quinel::ShellContext context(line.configPath, line.packageFile);

    // The console modes are tried in this order and only the first one asked for runs, its result
    // becoming the exit code, so a command line naming several runs just the first.
    if (!line.grantsRole.isEmpty()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return quinel::PrintGrants(context, line.grantsRole, out, err);
    }
    if (!line.catalogueKind.isEmpty()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return quinel::ImportCatalogue(context, line.catalogueKind, line.catalogueFile, out, err);
    }
    if (line.verifyAudit) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return quinel::VerifyAudit(context, out, err, line.anchorsFile);
    }
    // A new audit key takes priority over anchoring when both are given.
    if (!line.newAuditKey.isEmpty() || !line.anchorFile.isEmpty()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return line.newAuditKey.isEmpty()
                   ? quinel::AnchorAudit(context, line.anchorFile, line.auditKey, out, err)
                   : quinel::NewAuditKey(line.newAuditKey, out, err);
    }
    // Backup wins over restore when both files are given.
    if (!line.backupFile.isEmpty() || !line.restoreFile.isEmpty()) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return line.backupFile.isEmpty() ? quinel::RestoreDatabase(context, line.restoreFile, out, err)
                                         : quinel::BackupDatabase(context, line.backupFile, out, err);
    }

    // Init, function listing and version run with a dialog-based UI set on the application; init
    // takes priority, then the function list.
    if (line.functions || line.version || line.init) {
        qnhost::DialogHostUi ui;
        context.App().SetUi(&ui);
        QTextStream out(stdout);
        QTextStream err(stderr);
        const int code = line.init        ? quinel::InitialiseDatabase(context, out, err)
                         : line.functions ? quinel::PrintFunctions(context, out, err)
                                          : quinel::PrintVersion(context, out, err);
        // Shutdown runs while the UI is still set, and the UI pointer is cleared before the local
        // ui object is destroyed.
        context.Shutdown();
        context.App().SetUi(nullptr);
        return code;
    }

    // A custom font is applied before any window or dialog, the log-in included, is created.
    if (context.Config().FontInfo().CustomFont)
        QApplication::setFont(qnhost::FontOf(context.Config().FontInfo()));

    // Timing and snapshot runs must not wait for a person, so the log-in gets a stream for its
    // reasons instead of showing dialogs.
    const bool headless = line.timing || !line.snapshotFile.isEmpty();
    QTextStream headlessErr(stderr);
    // A database that cannot be used, a refused log-in or a cancelled dialog ends the process with
    // 1.
    if (!quinel::OpenAndLogIn(context, headless ? &headlessErr : nullptr))
        return 1;

    if (headless) {
        qnhost::DialogHostUi ui;
        context.App().SetUi(&ui);
        QTextStream out(stdout);
        QTextStream err(stderr);
        // Timing takes priority over the snapshot when both are asked for.
        const int code = line.timing
                             ? quinel::TimeFunctionOpen(context, line.openFunction, line.openParams, out, err)
                             : quinel::SnapshotFunction(context, line.openFunction, line.openParams,
                                                        line.snapshotFile, err, line.triggerAction);
        context.Shutdown();
        context.App().SetUi(nullptr);
        return code;
    }

    quinel::MainWindow window(context);
    // The ShellUi refers to the window, so the window is declared first and is destroyed after it.
    quinel::ShellUi ui(window);
    context.App().SetUi(&ui);
    window.show();
    // The patient display's screen, when the settings offer one: a window of its own, for the
    // desk's second screen.
    std::unique_ptr<qnhost::PatientDisplayWindow> display;
    // Without a configured patient display the pointer stays empty and no second window opens.
    if (const auto device = quinel::ShellPatientDisplay()) {
        display = std::make_unique<qnhost::PatientDisplayWindow>(device);
        display->show();
    }
    // A function asked for on the command line opens once the package is there, from the event
    // loop, so that the main window is drawn behind it.
    if (window.StartPackage() && line.openFunction > 0)
        QTimer::singleShot(0, &window,
                           [&window, &line] { window.OpenFunctionWith(line.openFunction, line.openParams); });
    // As in the other modes, shutdown precedes clearing the UI pointer.
    const int code = QApplication::exec();
    context.Shutdown();
    context.App().SetUi(nullptr);
    return code;
}
