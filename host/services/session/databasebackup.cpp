#include "host/services/session/databasebackup.h"

#include "database/engine/connection.h"
#include "database/schema/migration.h"
#include "host/services/session/hosterror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace qnhost {

namespace {

qndb::ConnectionSettings SqliteAt(const QString& file) {
    qndb::ConnectionSettings settings;
    settings.backend = qndb::Backend::SQLite;
    settings.database = file;
    settings.createIfMissing = false;
    return settings;
}

int NewestKnownSchema() {
    int newest = 0;
    for (const qndb::Migration& m : qndb::SchemaMigrations())
        newest = std::max(newest, m.number);
    return newest;
}

} // namespace

void DatabaseBackup::Backup(const QString& database, const QString& file) {
    if (QFileInfo::exists(file))
        throw EHostError(QStringLiteral("备份文件[%1]已经存在.").arg(file));
    if (!QFileInfo::exists(database))
        throw EHostError(QStringLiteral("数据库[%1]不存在.").arg(database));
    qndb::Connection db(SqliteAt(database));
    db.Open();
    // A consistent copy, whatever other connections write meanwhile.
    db.Run(QStringLiteral("VACUUM INTO ?"), {QFileInfo(file).absoluteFilePath()});
}

QString DatabaseBackup::CheckCopy(const QString& file) {
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return QStringLiteral("备份文件[%1]不存在或不能读取.").arg(file);
    if (!probe.read(16).startsWith("SQLite format 3"))
        return QStringLiteral("备份文件[%1]不是数据库文件.").arg(file);
    probe.close();
    try {
        qndb::Connection copy(SqliteAt(file));
        copy.Open();
        const QString integrity = copy.Run(QStringLiteral("PRAGMA integrity_check")).Value(0, 0).toString();
        if (integrity != QLatin1String("ok"))
            return QStringLiteral("备份文件[%1]已经损坏: %2").arg(file, integrity);
        const int version =
            copy.Run(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM Sys_SchemaVersion"))
                .Value(0, 0)
                .toInt();
        if (version > NewestKnownSchema())
            return QStringLiteral("备份文件的数据库版本[%1]比本程序的[%2]新，不能恢复.")
                .arg(version)
                .arg(NewestKnownSchema());
        if (version == 0)
            return QStringLiteral("备份文件[%1]不是本系统的数据库.").arg(file);
    } catch (const std::exception& e) {
        return QStringLiteral("备份文件[%1]不能打开: %2").arg(file, QString::fromUtf8(e.what()));
    }
    return QString();
}

QString DatabaseBackup::Restore(const QString& database, const QString& file) {
    const QString refusal = CheckCopy(file);
    if (!refusal.isEmpty())
        throw EHostError(refusal);
    const QString kept = database + QStringLiteral(".before-restore-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QString staged = database + QStringLiteral(".restoring");
    QFile::remove(staged);
    if (!QFile::copy(file, staged))
        throw EHostError(QStringLiteral("不能复制备份文件[%1].").arg(file));
    // The database and its write-ahead files move aside together; the copy comes in whole.
    if (QFileInfo::exists(database) && !QFile::rename(database, kept)) {
        QFile::remove(staged);
        throw EHostError(QStringLiteral("不能保留原数据库[%1].").arg(database));
    }
    for (const char* suffix : {"-wal", "-shm"})
        if (QFileInfo::exists(database + QLatin1String(suffix)))
            QFile::rename(database + QLatin1String(suffix), kept + QLatin1String(suffix));
    if (!QFile::rename(staged, database)) {
        QFile::rename(kept, database);
        throw EHostError(QStringLiteral("不能恢复数据库[%1].").arg(database));
    }
    return kept;
}

} // namespace qnhost
