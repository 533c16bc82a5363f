/*
 * Carries out the shell's console modes. WantsConsoleMode looks at the raw argv before the
 * application exists. ParseCommandLine turns the arguments into a CommandLine or ends the process.
 * Each remaining function performs one mode on a ShellContext and returns the exit status, writing
 * results to out and reasons to err. The package modes load the package through the context first,
 * backup and restore work only on the embedded database, and the audit modes open their own
 * connection, which never creates a missing database.
 */
#include "host/shell/commandline.h"

#include "database/engine/connection.h"
#include "database/engine/connectionsettings.h"
#include "database/engine/schemainfo.h"
#include "database/procedures/audit.h"
#include "database/schema/applicationrole.h"
#include "host/services/application/hostapplication.h"
#include "host/services/audit/auditanchors.h"
#include "host/services/session/databasebackup.h"
#include "host/services/session/firststart.h"
#include "host/shell/shellcontext.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdlib>
#include <cstring>

namespace quinel {

bool WantsConsoleMode(int argc, char** argv) {
    // Only exact matches count, so an option written with its value attached, such as
    // --backup=copy.db, does not select console mode here.
    for (int i = 1; i < argc; ++i)
        for (const char* option :
             {"--functions", "--version", "--init", "--help", "-h", "--help-all", "--snapshot", "--timing",
              "--backup", "--restore", "--verify-audit", "--pg-grants", "--audit-key-new", "--audit-anchor",
              "--import-catalogue", "--display-snapshot"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    QString error;
    // On a parse error, the reason and then the usage text go to stderr and the process exits with
    // 1. A help request prints the help to stdout and exits with 0, so a returned line never has
    // help set.
    if (!ParseArguments(arguments, line, error)) {
        QTextStream err(stderr);
        err << error << Qt::endl << Qt::endl << line.helpText;
        err.flush();
        std::exit(1);
    }
    if (line.help) {
        QTextStream out(stdout);
        out << line.helpText;
        out.flush();
        std::exit(0);
    }
    return line;
}

int PrintFunctions(ShellContext& context, QTextStream& out, QTextStream& err) {
    if (!context.LoadPackage()) {
        err << context.Package().Error() << Qt::endl;
        return 1;
    }
    QString data;
    // A failed answer and an empty list both count as failure; the package's own error is
    // reported, or a fixed text when it gives none.
    const int answer = context.Execute(qn::cmd::FunctionList, 0, data);
    if (answer == qn::ResultFailed || data.isEmpty()) {
        QString reason = context.Package().PackageError();
        err << (reason.isEmpty() ? QStringLiteral("功能包没有给出功能列表") : reason) << Qt::endl;
        return 1;
    }
    out << data << Qt::endl;
    return 0;
}

int PrintVersion(ShellContext& context, QTextStream& out, QTextStream& err) {
    // The host's version, with one decimal place, is printed before the package is loaded, so it
    // appears even when loading fails.
    out << "quinel " << QString::number(qnhost::HostApplication::Version, 'f', 1) << Qt::endl;
    if (!context.LoadPackage()) {
        err << context.Package().Error() << Qt::endl;
        return 1;
    }
    out << context.PackageVersionText() << " (" << QFileInfo(context.PackageFile()).fileName() << ')'
        << Qt::endl;
    return 0;
}

} // namespace quinel

namespace quinel {

int InitialiseDatabase(ShellContext& context, QTextStream& out, QTextStream& err) {
    QString error;
    if (!context.OpenDatabase(qnhost::FirstStart::PasswordFromEnvironment, &error, true)) {
        err << error << Qt::endl;
        return 1;
    }
    context.Session()->FlushLog();
    // The configuration file is written only when none exists yet, so an existing one is left as
    // it is.
    if (!QFileInfo::exists(context.Config().Path()))
        context.Config().Save();
    out << QStringLiteral("数据库已就绪: ")
        << qndb::ConnectionSettings::Parse(context.Config().ConnectionString()).ToString() << Qt::endl;
    return 0;
}

} // namespace quinel

namespace quinel {

namespace {

// The embedded database's file; none (with the reason) for a PostgreSQL server.
QString EmbeddedDatabase(ShellContext& context, QTextStream& err) {
    // Any backend other than SQLite gets a pointer to the PostgreSQL tools and an empty result,
    // which both callers turn into exit status 1. An empty SQLite database name also gives 1, but
    // without a message.
    const qndb::ConnectionSettings settings =
        qndb::ConnectionSettings::Parse(context.Config().ConnectionString());
    if (settings.backend != qndb::Backend::SQLite) {
        err << QStringLiteral("PostgreSQL 数据库请用 pg_dump 备份、pg_restore 恢复(见 README).") << Qt::endl;
        return QString();
    }
    return settings.database;
}

} // namespace

int BackupDatabase(ShellContext& context, const QString& file, QTextStream& out, QTextStream& err) {
    try {
        const QString database = EmbeddedDatabase(context, err);
        if (database.isEmpty())
            return 1;
        out << QStringLiteral("正在备份 %1 ...").arg(database) << Qt::endl;
        // Any exception from the backup ends in exit status 1, with its message on err.
        qnhost::DatabaseBackup::Backup(database, file);
        out << QStringLiteral("备份完成: %1").arg(file) << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

int RestoreDatabase(ShellContext& context, const QString& file, QTextStream& out, QTextStream& err) {
    try {
        const QString database = EmbeddedDatabase(context, err);
        if (database.isEmpty())
            return 1;
        out << QStringLiteral("正在检查 %1 ...").arg(file) << Qt::endl;
        // Restore returns the path where the replaced database was kept, and that path is shown to
        // the user.
        const QString kept = qnhost::DatabaseBackup::Restore(database, file);
        out << QStringLiteral("恢复完成; 原数据库保留为 %1").arg(kept) << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace quinel

namespace quinel {

int NewAuditKey(const QString& keyFile, QTextStream& out, QTextStream& err) {
    try {
        out << qnhost::AuditAnchors::NewKey(keyFile) << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

namespace {
// The configured database as the audit's commands read it: never made where it is missing.
qndb::ConnectionSettings ExistingDatabase(ShellContext& context) {
    qndb::ConnectionSettings settings = qndb::ConnectionSettings::Parse(context.Config().ConnectionString());
    // With createIfMissing off, Open fails on a missing database instead of making a new one.
    settings.createIfMissing = false;
    return settings;
}
} // namespace

int AnchorAudit(ShellContext& context, const QString& anchorsFile, const QString& keyFile, QTextStream& out,
                QTextStream& err) {
    try {
        qndb::Connection db(ExistingDatabase(context));
        db.Open();
        out << qnhost::AuditAnchors::Anchor(db, anchorsFile, keyFile) << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

int VerifyAudit(ShellContext& context, QTextStream& out, QTextStream& err, const QString& anchorsFile) {
    try {
        qndb::Connection db(ExistingDatabase(context));
        db.Open();
        // A database from before the audit has nothing to check yet.
        if (!qndb::HasColumn(db, QStringLiteral("Sys_Audit"), QStringLiteral("AuditID"))) {
            out << QStringLiteral("ok 0") << Qt::endl;
            return 0;
        }
        const qndb::AuditCheck check = qndb::VerifyAudit(db);
        qnhost::AnchorCheck anchored;
        // Anchors are checked only once the chain itself holds and a file was named; a mismatch
        // exits with 1 before anything is written to out.
        if (check.ok && !anchorsFile.isEmpty()) {
            anchored = qnhost::AuditAnchors::Verify(db, anchorsFile);
            if (!anchored.ok) {
                err << QStringLiteral("审计链与锚点不符: ") << anchored.reason << Qt::endl;
                return 1;
            }
        }
        if (check.ok) {
            // Output lines are "ok N", then "anchors N" when a file was given, then a "queued N"
            // line when rows are still waiting to be linked.
            out << QStringLiteral("ok %1").arg(check.rows) << Qt::endl;
            if (!anchorsFile.isEmpty())
                out << QStringLiteral("anchors %1").arg(anchored.anchors) << Qt::endl;
            if (check.queued > 0)
                out << QStringLiteral("queued %1 (已保存、待链接的审计记录, 下一次保存时链接)")
                           .arg(check.queued)
                    << Qt::endl;
            return 0;
        }
        // A broken chain gives the row where it breaks and the reason on err, with exit status 1.
        err << QStringLiteral("审计链在第%1条断开: %2").arg(check.brokenAt).arg(check.reason) << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}

} // namespace quinel

namespace quinel {

int PrintGrants(ShellContext& context, const QString& role, QTextStream& out, QTextStream& err) {
    const qndb::ConnectionSettings settings =
        qndb::ConnectionSettings::Parse(context.Config().ConnectionString());
    if (settings.backend != qndb::Backend::PostgreSQL) {
        err << QStringLiteral("内置数据库没有角色; --pg-grants 用于 PostgreSQL 数据库.") << Qt::endl;
        return 1;
    }
    // The schema the workstations use: the first one of the connection's search path.
    QString schema = QStringLiteral("public");
    // The 12 skipped characters are "search_path=" itself, and the name ends at the first comma,
    // whitespace or quote. For example, "search_path=clinic,public" gives "clinic". With no
    // search_path, "public" stays.
    const qsizetype path = settings.options.indexOf(QLatin1String("search_path="));
    if (path >= 0)
        schema = settings.options.mid(path + 12).section(QRegularExpression(QStringLiteral("[,\\s']")), 0, 0);
    QString reason;
    // The trimmed role is used for both the grants and the header line; when no grants come back,
    // their reason goes to err with exit status 1.
    const std::optional<QStringList> grants = qndb::ApplicationRoleGrants(role.trimmed(), schema, &reason);
    if (!grants) {
        err << reason << Qt::endl;
        return 1;
    }
    // The header is an SQL comment and each statement ends with ";", so the whole output can be
    // piped straight into psql.
    out << QStringLiteral("-- 以数据库所有者执行, 例如: quinel --pg-grants %1 | psql -d %2")
               .arg(role.trimmed(), settings.database)
        << Qt::endl;
    for (const QString& statement : *grants)
        out << statement << ';' << Qt::endl;
    return 0;
}

} // namespace quinel
