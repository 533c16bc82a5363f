// quinel-demo-data --patients N [--stays M] [--deposits K] [--database FILE|CONNECTION] [--seed S]
//
// Adds made-up patients (and their stays and deposits) to the database the host is configured
// for, or to the one named. The schema is brought up to date first, and the demo organisation
// and dictionaries are seeded where they are missing: the stays need wards, the people regions.

#include "common/timezone.h"
#include "database/engine/connection.h"
#include "database/engine/connectionsettings.h"
#include "database/engine/dberror.h"
#include "database/schema/migration.h"
#include "database/seed/dictionaries.h"
#include "database/seed/organisation.h"
#include "host/demodata/demodatawriter.h"
#include "host/demodata/progressbar.h"
#include "host/services/config/hostconfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Reads an optional count into value. An absent option leaves the default untouched and succeeds.
// Text that is not an integer, or is negative, fails and puts a message naming the option into
// error.
bool Count(const QCommandLineParser& parser, const QCommandLineOption& option, qint64& value,
           QString& error) {
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    value = parser.value(option).toLongLong(&ok);
    if (ok && value >= 0)
        return true;
    error = QStringLiteral("--%1 需要一个非负整数: %2").arg(option.names().first(), parser.value(option));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    qn::ReadTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // The host's name: the same configuration and embedded database as quinel.
    QCoreApplication::setApplicationName(QStringLiteral("quinel"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("为演示、培训或性能测试生成病人、住院和预交款数据"));
    parser.addHelpOption();
    const QCommandLineOption patients(QStringLiteral("patients"), QStringLiteral("生成的病人数"),
                                      QStringLiteral("N"));
    const QCommandLineOption stays(QStringLiteral("stays"), QStringLiteral("住院记录数(分给这些病人)"),
                                   QStringLiteral("M"));
    const QCommandLineOption deposits(QStringLiteral("deposits"), QStringLiteral("预交款笔数(分给这些住院)"),
                                      QStringLiteral("K"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("数据库文件或连接串(默认: 主程序配置的数据库)"),
                                      QStringLiteral("file or connection"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("使用指定的配置文件"),
                                    QStringLiteral("file"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("随机种子(相同种子生成相同的人)"),
                                  QStringLiteral("S"));
    parser.addOptions({patients, stays, deposits, database, config, seed});
    // process() handles --help and rejects unknown options before anything below runs.
    parser.process(app);

    qndemo::DemoDataCounts wanted;
    qint64 seedValue = 20261213;
    QString error;
    // --patients is checked here because Count accepts an absent option.
    if (!parser.isSet(patients)) {
        err << QStringLiteral("需要 --patients") << Qt::endl << Qt::endl << parser.helpText();
        return 1;
    }
    // Parsing stops at the first bad option, so error holds only that one message.
    if (!Count(parser, patients, wanted.Patients, error) || !Count(parser, stays, wanted.Stays, error) ||
        !Count(parser, deposits, wanted.Deposits, error) || !Count(parser, seed, seedValue, error)) {
        err << error << Qt::endl;
        return 1;
    }
    QString connection = parser.value(database);
    if (connection.isEmpty()) {
        // An empty --database falls back to the host configuration, read from the --config file
        // when one is given.
        const qnhost::HostConfig host =
            parser.isSet(config) ? qnhost::HostConfig(parser.value(config)) : qnhost::HostConfig();
        connection = host.ConnectionString();
    } else if (!connection.contains(QStringLiteral("Provider="), Qt::CaseInsensitive)) {
        connection = QStringLiteral("Provider=SQLite;Data Source=") + connection;
    }

    try {
        qndb::Connection db(qndb::ConnectionSettings::Parse(connection));
        db.Open();
        // Migration and seeding run before writing because the writer needs wards and reads
        // regions.
        qndb::Migrator(db).Migrate();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDictionaries(db);
        qndemo::DemoDataWriter writer(db, quint64(seedValue));
        // The bar writes to stderr, which leaves stdout with only the closing summary line.
        qndemo::ProgressBar bar(err);
        writer.Progress = [&bar](const QString& stage, qint64 done, qint64 total) {
            bar.Show(stage, done, total);
        };
        QElapsedTimer clock;
        clock.start();
        const qndemo::DemoDataCounts written = writer.Write(wanted);
        bar.Done();
        // Elapsed milliseconds are shown as seconds with one decimal.
        out << QStringLiteral("病人 %1, 住院 %2, 预交款 %3, 退款 %4, 用时 %5 秒")
                   .arg(written.Patients)
                   .arg(written.Stays)
                   .arg(written.Deposits)
                   .arg(written.Refunds)
                   .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
            << Qt::endl;
        return 0;
    } catch (const qndb::EDbError& e) {
        err << Qt::endl << e.Message() << Qt::endl;
        return 1;
    }
}
