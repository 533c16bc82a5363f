#pragma once
// The shell's command line.
//
//   quinel                     the windowed shell
//   quinel --functions         prints the package's function list (FormList XML) and exits
//   quinel --version           prints the host's and the package's versions and exits
//   quinel --init              prepares the database unattended (the first start: schema, demo
//                              organisation, the administrator with the password taken from
//                              QUINEL_ADMIN_PASSWORD) and exits 0
//   --config FILE              another quinel.ini (default: the user's configuration folder)
//   --package FILE             another package library (default: libQNPatient.so in the program folder)
//   --open ID [--params TEXT]  after the log-in, opens function ID with the parameter text TEXT
//                              (lines name=value; the typed escapes \r \n \t \\ become the
//                              characters), e.g. --open 309 --params "VAA01=5\r\nVAA07=12"
//   quinel --backup FILE       writes a consistent copy of the embedded database (while the host
//                              may be running) and exits
//   quinel --restore FILE      checks a copy and puts it in place of the embedded database (the
//                              database as it was is kept beside it); the host must not be running
//   quinel --verify-audit      walks the audit's hash chain: "ok" with the number of rows, or
//                              the first broken link (exit status 1); it only reads
//     --anchors FILE           and checks every signed anchor of FILE against the chain: the
//                              first anchor that no longer holds is named (exit status 1)
//   quinel --audit-key-new FILE
//                              makes an Ed25519 key pair for anchoring the audit into FILE
//                              (readable by its owner only) and prints the public key
//   quinel --audit-anchor FILE --audit-key KEY
//                              appends to FILE one line signed with KEY: the chain's length, the
//                              hash of its last row and the time; prints the line
//   quinel --pg-grants ROLE    prints the statements that give a PostgreSQL login role the
//                              workstations' rights on the configured database (records read and
//                              written, audit rows only added), for its owner to run with psql
//   quinel --import-catalogue KIND FILE
//                              loads a hospital's licensed catalogue (diagnoses, morphology, tcm,
//                              syndromes, external, operations, allergens, anaesthesia) from a
//                              UTF-8 CSV file with the header code,name: all of it, or nothing
//                              with every bad line named (exit status 1)
//   --snapshot FILE            with --open: opens the function's window off screen, lets it load,
//                              writes its picture (PNG) to FILE and exits without saving; exit
//                              status 0 only when the window opened
//   --trigger ACTION           with --snapshot: once the window has loaded, runs its command named
//                              ACTION (object name, e.g. Action_Merge) and pictures the window that
//                              command opens, e.g. the merge window of the patient register
//   --display-snapshot FILE    writes the picture (PNG) of the patient display's screen showing a
//                              demo deposit with its payment code, and exits
//   --timing                   with --open: opens the function's window off screen, prints how long
//                              it took to open ("功能304打开用时 85.2 ms") and exits without saving
//
// The two printing modes need no display: they run on the offscreen platform unless one is named.

#include <QCommandLineParser>
#include <QStringList>

class QTextStream;

namespace quinel {

class ShellContext;

struct CommandLine {
    bool functions = false;
    bool version = false;
    bool init = false;
    bool help = false;
    bool verifyAudit = false;
    QString anchorsFile;   // --anchors, with --verify-audit
    QString newAuditKey;   // --audit-key-new
    QString anchorFile;    // --audit-anchor
    QString auditKey;      // --audit-key, with --audit-anchor
    QString grantsRole;    // --pg-grants
    QString catalogueKind; // --import-catalogue KIND FILE
    QString catalogueFile;
    QString backupFile;
    QString restoreFile;
    QString configPath;
    QString packageFile;
    int openFunction = 0;  // 0: none
    QString openParams;    // with the escapes turned into characters
    QString snapshotFile;  // with --open: the picture to write
    QString triggerAction; // with --snapshot: the command whose window is pictured
    bool timing = false;   // with --open: how long the window takes to open
    // --display-snapshot: the picture of the patient display to write
    QString displaySnapshotFile;
    QString helpText;
};

// Turns the escapes typed on a command line into the characters they stand for: "\r" carriage
// return, "\n" line feed, "\t" tab, "\\" one backslash; any other backslash stays as typed.
// A shell passes the two characters backslash and r, and the package wants its lines apart.
inline QString UnescapeParamText(const QString& typed) {
    QString text;
    text.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed[i];
        if (c != QLatin1Char('\\') || i + 1 == typed.size()) {
            text += c;
            continue;
        }
        const QChar next = typed[i + 1];
        if (next == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        else {
            text += c;
            continue;
        }
        ++i;
    }
    return text;
}

// Parses the arguments (the program name first) without acting on them: false with the reason
// for an unknown option or a bad value. Kept here, beside the options it knows, so that it can be
// tried without starting the shell.
inline bool ParseArguments(const QStringList& arguments, CommandLine& line, QString& error) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quinel 医院信息系统"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption functions(QStringLiteral("functions"),
                                       QStringLiteral("输出功能包的功能列表(XML)后退出"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("输出主程序和功能包的版本后退出"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("使用指定的配置文件"),
                                    QStringLiteral("file"));
    const QCommandLineOption package(QStringLiteral("package"), QStringLiteral("加载指定的功能包文件"),
                                     QStringLiteral("file"));
    const QCommandLineOption init(
        QStringLiteral("init"),
        QStringLiteral("无人值守地准备数据库(管理员密码取自环境变量QUINEL_ADMIN_PASSWORD)后退出"));
    const QCommandLineOption open(QStringLiteral("open"), QStringLiteral("登录后打开指定功能号的功能"),
                                  QStringLiteral("id"));
    const QCommandLineOption params(QStringLiteral("params"),
                                    QStringLiteral("打开功能时传给它的参数(如 \"VAA01=5\\r\\nVAA07=12\")"),
                                    QStringLiteral("text"));
    const QCommandLineOption snapshot(
        QStringLiteral("snapshot"),
        QStringLiteral("与 --open 一起使用: 在屏幕外打开功能窗口, 保存其图片后退出"), QStringLiteral("file"));
    const QCommandLineOption trigger(
        QStringLiteral("trigger"),
        QStringLiteral("与 --snapshot 一起使用: 窗口加载后执行指定名称的命令, 保存它打开的窗口的图片"),
        QStringLiteral("action"));
    const QCommandLineOption timing(
        QStringLiteral("timing"),
        QStringLiteral("与 --open 一起使用: 在屏幕外打开功能窗口, 输出打开用时后退出"));
    const QCommandLineOption backup(QStringLiteral("backup"),
                                    QStringLiteral("备份内置数据库到指定文件后退出"), QStringLiteral("file"));
    const QCommandLineOption restore(
        QStringLiteral("restore"),
        QStringLiteral("检查备份文件并用它恢复内置数据库(原数据库保留在旁边)后退出"), QStringLiteral("file"));
    const QCommandLineOption verifyAudit(QStringLiteral("verify-audit"),
                                         QStringLiteral("检查审计日志的哈希链后退出"));
    const QCommandLineOption grants(QStringLiteral("pg-grants"),
                                    QStringLiteral("输出授予 PostgreSQL 登录角色工作站权限的语句后退出"),
                                    QStringLiteral("role"));
    const QCommandLineOption anchors(
        QStringLiteral("anchors"),
        QStringLiteral("与 --verify-audit 一起使用: 同时检查锚点文件中的每个签名锚点"),
        QStringLiteral("file"));
    const QCommandLineOption keyNew(QStringLiteral("audit-key-new"),
                                    QStringLiteral("生成审计锚点的签名密钥对, 输出公钥后退出"),
                                    QStringLiteral("file"));
    const QCommandLineOption anchor(QStringLiteral("audit-anchor"),
                                    QStringLiteral("在锚点文件末尾追加一个签名锚点后退出(需要 --audit-key)"),
                                    QStringLiteral("file"));
    const QCommandLineOption key(QStringLiteral("audit-key"), QStringLiteral("签名锚点所用的密钥文件"),
                                 QStringLiteral("file"));
    const QCommandLineOption importCatalogue(
        QStringLiteral("import-catalogue"),
        QStringLiteral("从UTF-8的CSV文件(表头code,name)导入目录后退出: --import-catalogue 类别 文件"),
        QStringLiteral("kind"));
    const QCommandLineOption displaySnapshot(
        QStringLiteral("display-snapshot"),
        QStringLiteral("保存患者显示屏(演示的预交款和付款码)的图片后退出"), QStringLiteral("file"));
    parser.addOptions({functions, version, init, config, package, open, params, snapshot, trigger, timing,
                       backup, restore, verifyAudit, grants, anchors, keyNew, anchor, key, importCatalogue});
    parser.addOption(displaySnapshot);

    line = CommandLine();
    line.helpText = parser.helpText();
    if (!parser.parse(arguments)) {
        error = parser.errorText();
        return false;
    }
    line.help = parser.isSet(help) || arguments.contains(QStringLiteral("--help-all"));
    line.functions = parser.isSet(functions);
    line.version = parser.isSet(version);
    line.init = parser.isSet(init);
    line.verifyAudit = parser.isSet(verifyAudit);
    line.anchorsFile = parser.value(anchors);
    if (!line.anchorsFile.isEmpty() && !line.verifyAudit) {
        error = QStringLiteral("--anchors 只能和 --verify-audit 一起使用");
        return false;
    }
    line.newAuditKey = parser.value(keyNew);
    line.anchorFile = parser.value(anchor);
    line.auditKey = parser.value(key);
    if (line.anchorFile.isEmpty() != line.auditKey.isEmpty()) {
        error = QStringLiteral("--audit-anchor 和 --audit-key 需要一起使用");
        return false;
    }
    line.grantsRole = parser.value(grants);
    if (parser.isSet(importCatalogue)) {
        line.catalogueKind = parser.value(importCatalogue).trimmed();
        if (parser.positionalArguments().size() != 1) {
            error =
                QStringLiteral("--import-catalogue 需要目录类别和一个CSV文件: --import-catalogue 类别 文件");
            return false;
        }
        line.catalogueFile = parser.positionalArguments().constFirst();
    }
    line.backupFile = parser.value(backup);
    line.displaySnapshotFile = parser.value(displaySnapshot);
    line.restoreFile = parser.value(restore);
    line.configPath = parser.value(config);
    line.packageFile = parser.value(package);
    if (parser.isSet(open)) {
        bool number = false;
        line.openFunction = parser.value(open).trimmed().toInt(&number);
        if (!number || line.openFunction <= 0) {
            error = QStringLiteral("--open 需要一个正整数的功能号: %1").arg(parser.value(open));
            line.openFunction = 0;
            return false;
        }
    }
    if (parser.isSet(params)) {
        if (!line.openFunction) {
            error = QStringLiteral("--params 只能和 --open 一起使用");
            return false;
        }
        line.openParams = UnescapeParamText(parser.value(params));
    }
    if (parser.isSet(snapshot)) {
        if (!line.openFunction) {
            error = QStringLiteral("--snapshot 只能和 --open 一起使用");
            return false;
        }
        line.snapshotFile = parser.value(snapshot);
    }
    if (parser.isSet(trigger)) {
        if (line.snapshotFile.isEmpty()) {
            error = QStringLiteral("--trigger 只能和 --snapshot 一起使用");
            return false;
        }
        line.triggerAction = parser.value(trigger);
    }
    if (parser.isSet(timing)) {
        if (!line.openFunction) {
            error = QStringLiteral("--timing 只能和 --open 一起使用");
            return false;
        }
        line.timing = true;
    }
    return true;
}

// True when argv asks for one of the printing modes or for help (looked at before the application exists).
bool WantsConsoleMode(int argc, char** argv);
// Parses the application's arguments; prints the help and exits, or exits with the reason and
// the usage text on an unknown option or a bad value.
CommandLine ParseCommandLine(const QStringList& arguments);

// 0 with the list on out, 1 with the reason on err.
int PrintFunctions(ShellContext& context, QTextStream& out, QTextStream& err);
int PrintVersion(ShellContext& context, QTextStream& out, QTextStream& err);
// 0 when the database is ready, 1 with the reason on err.
int InitialiseDatabase(ShellContext& context, QTextStream& out, QTextStream& err);
// --backup and --restore on the embedded database the configuration names.
int BackupDatabase(ShellContext& context, const QString& file, QTextStream& out, QTextStream& err);
int RestoreDatabase(ShellContext& context, const QString& file, QTextStream& out, QTextStream& err);
int VerifyAudit(ShellContext& context, QTextStream& out, QTextStream& err,
                const QString& anchorsFile = QString());
// --audit-key-new and --audit-anchor.
int NewAuditKey(const QString& keyFile, QTextStream& out, QTextStream& err);
int AnchorAudit(ShellContext& context, const QString& anchorsFile, const QString& keyFile, QTextStream& out,
                QTextStream& err);
int PrintGrants(ShellContext& context, const QString& role, QTextStream& out, QTextStream& err);

} // namespace quinel
