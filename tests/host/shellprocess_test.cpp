// The built quinel in its printing modes, as a user or a script runs it.
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What one run of quinel left behind: its exit status and both output streams decoded as UTF-8.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class HostShellProcess : public ::testing::Test {
protected:
    // Every test skips, rather than fails, when the binary is absent from the build folder named
    // by QN_TEST_BIN_DIR.
    void SetUp() override {
        quinel_ = QStringLiteral(QN_TEST_BIN_DIR "/quinel");
        if (!QFile::exists(quinel_))
            GTEST_SKIP() << "quinel has not been built";
    }

    // Runs quinel with its own configuration and data folders and without a display.
    Outcome Start(QStringList arguments, const QList<QPair<QString, QString>>& extra = {}) {
        // Each call starts its own process and waits for it, so runs in one test happen one after
        // another against the same temporary home.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The admin password variable is removed before the extras are added, so it is present
        // only when a test passes it.
        env.remove(QStringLiteral("QUINEL_ADMIN_PASSWORD"));
        for (const auto& [name, value] : extra)
            env.insert(name, value);
        // The display variables are removed so the process has no display to open.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Configuration, data and runtime folders all point into the test's temporary home. The
        // log and the database therefore land there and are removed with it, and the init test can
        // scan every file the run wrote.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
        process.setProcessEnvironment(env);
        // The --config option is added after the test's own arguments. Every run of a test reads
        // the same ini in the temporary home, and the headless test can overwrite that file
        // between runs.
        arguments << QStringLiteral("--config") << home_.filePath(QStringLiteral("quinel.ini"));
        process.start(quinel_, arguments);
        // Waits at most 60 seconds; on a timeout the test fails, but whatever output was read is
        // still returned.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Tests that load the package skip unless the library sits next to quinel. The missing-package
    // test points --package elsewhere and needs no such check.
    bool PackageBuilt() const { return QFile::exists(QStringLiteral(QN_TEST_BIN_DIR "/libQNPatient.so")); }

    QString quinel_;
    // One temporary home per test, shared by all of its Start calls. A database made by --init
    // early in a test is there for the later runs of that test.
    QTemporaryDir home_;
};

// Stdout must be a single well-formed XML document. Its root name, version attribute and item
// count pin down the form list the package reports.
TEST_F(HostShellProcess, FunctionsPrintsTheFormList) {
    if (!PackageBuilt())
        GTEST_SKIP() << "the package has not been built";
    const Outcome run = Start({QStringLiteral("--functions")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(run.out)) << run.out.toStdString();
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("FormList"));
    EXPECT_EQ(root.attribute(QStringLiteral("Ver")), QStringLiteral("2.8"));
    EXPECT_EQ(root.elementsByTagName(QStringLiteral("Item")).size(), 13);
    // The log folder under XDG_DATA_HOME shows that the run wrote its log into the redirected data
    // folder.
    EXPECT_TRUE(QDir(home_.filePath(QStringLiteral("data/quinel/log"))).exists())
        << "the log went to the data folder";
}

// After trimming, stdout must have exactly two lines: the host's name and version, then a line
// ending in the package file name in brackets.
TEST_F(HostShellProcess, VersionNamesHostAndPackage) {
    if (!PackageBuilt())
        GTEST_SKIP() << "the package has not been built";
    const Outcome run = Start({QStringLiteral("--version")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.trimmed().split(u'\n');
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("quinel 8.0"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" (libQNPatient.so)"))) << lines[1].toStdString();
}

// Both printing modes must fail in the same way for a package path that does not exist. The status
// is 1, stderr names the path, and no form list is printed.
TEST_F(HostShellProcess, MissingPackageFailsWithTheReason) {
    const QString missing = home_.filePath(QStringLiteral("nowhere/libQNPatient.so"));
    for (const char* mode : {"--functions", "--version"}) {
        const Outcome run = Start({QString::fromLatin1(mode), QStringLiteral("--package"), missing});
        EXPECT_EQ(run.exitCode, 1) << mode;
        EXPECT_TRUE(run.err.contains(missing + QStringLiteral("]不存在"))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("FormList"))) << mode;
    }
}

// The unattended first start: a working embedded database, and the password nowhere on disk.
TEST_F(HostShellProcess, InitPreparesTheEmbeddedDatabase) {
    // The password is given only through the environment, never as an argument.
    const QString password = QStringLiteral("Init-Secret-8841");
    // Without QUINEL_ADMIN_PASSWORD, --init refuses with status 1 and names the variable it needs.
    const Outcome refused = Start({QStringLiteral("--init")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("QUINEL_ADMIN_PASSWORD"))) << refused.err.toStdString();

    const Outcome done =
        Start({QStringLiteral("--init")}, {{QStringLiteral("QUINEL_ADMIN_PASSWORD"), password}});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    const QString file = home_.filePath(QStringLiteral("data/quinel/quinel.db"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_FALSE(done.out.contains(password));
    // Every file under the temporary home is read whole: configuration, log and database. None of
    // them may contain the password as UTF-8 text.
    QDirIterator files(home_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(password.toUtf8())) << f.fileName().toStdString();
    }
    // Run again: the database is kept as it is.
    EXPECT_EQ(Start({QStringLiteral("--init")}).exitCode, 0);
}

// The host and the package each open their own connection in one process; neither takes over
// the other's (the package's first connection once shared the host's name, and its opening
// reopened the host's session under it).
TEST_F(HostShellProcess, HostAndPackageKeepTheirOwnConnections) {
    // The connection test needs the package, because the host and the package must both open
    // connections in one process.
    if (!PackageBuilt())
        GTEST_SKIP() << "the package has not been built";
    const QString password = QStringLiteral("Shell-Secret-5521");
    // The database is set up once by --init. Every later run logs in as admin with the same
    // password, taken from QUINEL_USER and QUINEL_PASSWORD.
    ASSERT_EQ(
        Start({QStringLiteral("--init")}, {{QStringLiteral("QUINEL_ADMIN_PASSWORD"), password}}).exitCode, 0);
    const QString picture = home_.filePath(QStringLiteral("register.png"));
    const QList<QPair<QString, QString>> admin{
        {QStringLiteral("QUINEL_USER"), QStringLiteral("admin")},
        {QStringLiteral("QUINEL_PASSWORD"), password},
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};
    // Opens function 300 and writes a picture of its window to the temporary home.
    const Outcome shown = Start(
        {QStringLiteral("--open"), QStringLiteral("300"), QStringLiteral("--snapshot"), picture}, admin);
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(QFile::exists(picture));
    // "still in use" is the warning Qt's SQL module prints when a connection is removed or
    // replaced while queries still hold it. Its absence shows that the two connections did not
    // collide.
    EXPECT_FALSE(shown.err.contains(QStringLiteral("still in use"))) << shown.err.toStdString();

    // A command of the window opens the window pictured; a command the window lacks is said.
    const QString merge = home_.filePath(QStringLiteral("merge.png"));
    // --trigger runs the named command in the opened window before the picture is taken.
    const Outcome merged =
        Start({QStringLiteral("--open"), QStringLiteral("300"), QStringLiteral("--snapshot"), merge,
               QStringLiteral("--trigger"), QStringLiteral("Action_Merge")},
              admin);
    EXPECT_EQ(merged.exitCode, 0) << merged.err.toStdString();
    EXPECT_TRUE(QFile::exists(merge));
    const Outcome lacking = Start({QStringLiteral("--open"), QStringLiteral("300"),
                                   QStringLiteral("--snapshot"), home_.filePath(QStringLiteral("none.png")),
                                   QStringLiteral("--trigger"), QStringLiteral("Action_None")},
                                  admin);
    // A command the window does not have fails with status 1, and stderr names the command.
    EXPECT_EQ(lacking.exitCode, 1);
    EXPECT_TRUE(lacking.err.contains(QStringLiteral("窗口没有命令[Action_None].")))
        << lacking.err.toStdString();

    // How long a window takes to open; a function not there is said with the package's reason.
    const Outcome timed =
        Start({QStringLiteral("--open"), QStringLiteral("304"), QStringLiteral("--timing")}, admin);
    EXPECT_EQ(timed.exitCode, 0) << timed.err.toStdString();
    // The timing line must be the function number, a time with exactly one decimal, and "ms".
    // MultilineOption lets that line sit anywhere in stdout.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^功能304打开用时 [0-9]+\\.[0-9] ms$"),
                                   QRegularExpression::MultilineOption)
                    .match(timed.out)
                    .hasMatch())
        << timed.out.toStdString();
    const Outcome missing =
        Start({QStringLiteral("--open"), QStringLiteral("399"), QStringLiteral("--timing")}, admin);
    // A function number the package lacks fails with status 1 and the package's own reason on
    // stderr.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("命令(399)不存在或没有注册窗口")))
        << missing.err.toStdString();
}

// The picture and timing modes never wait for a person: a database that cannot be used, or a log-in
// that fails, is said on stderr and the exit status is not 0.
TEST_F(HostShellProcess, HeadlessModesNeverWaitForAPerson) {
    // Like the other package tests, this one skips without the package.
    if (!PackageBuilt())
        GTEST_SKIP() << "the package has not been built";
    const QString password = QStringLiteral("Shell-Secret-5522");
    ASSERT_EQ(
        Start({QStringLiteral("--init")}, {{QStringLiteral("QUINEL_ADMIN_PASSWORD"), password}}).exitCode, 0);
    // The user is right but the password is wrong, so the log-in must fail without asking anyone.
    const QList<QPair<QString, QString>> wrong{{QStringLiteral("QUINEL_USER"), QStringLiteral("admin")},
                                               {QStringLiteral("QUINEL_PASSWORD"), QStringLiteral("not-it")}};
    const Outcome refused = Start({QStringLiteral("--open"), QStringLiteral("304"),
                                   QStringLiteral("--snapshot"), home_.filePath(QStringLiteral("r.png"))},
                                  wrong);
    // Only a non-zero status is required here, not a particular one.
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("不能登录"))) << refused.err.toStdString();
    // No user variables at all: the run must stop and name QUINEL_USER instead of prompting.
    const Outcome nobody =
        Start({QStringLiteral("--open"), QStringLiteral("304"), QStringLiteral("--timing")});
    EXPECT_NE(nobody.exitCode, 0);
    EXPECT_TRUE(nobody.err.contains(QStringLiteral("QUINEL_USER"))) << nobody.err.toStdString();

    // The ini that --config names is overwritten, so the next run reads this connection string.
    QFile ini(home_.filePath(QStringLiteral("quinel.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The SQLite file is placed under /proc, where no file can be created, so the database cannot
    // be opened.
    ini.write("[Database]\nConnectionString=Provider=SQLite;Data Source=/proc/no-such-dir/q.db\n");
    ini.close();
    const Outcome broken =
        Start({QStringLiteral("--open"), QStringLiteral("304"), QStringLiteral("--timing")},
              {{QStringLiteral("QUINEL_USER"), QStringLiteral("admin")},
               {QStringLiteral("QUINEL_PASSWORD"), password}});
    EXPECT_NE(broken.exitCode, 0);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("无法使用数据库"))) << broken.err.toStdString();
}

} // namespace
