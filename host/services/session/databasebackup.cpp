/*
 * Backs up and restores the SQLite database file. Backup writes a fresh copy with VACUUM INTO.
 * CheckCopy and Restore first copy the backup to a staged file and run CheckStaged on it, which
 * tests the header, the integrity and the schema version, and name the backup instead of the
 * staged file in any verdict. Restore then holds the live database exclusively, moves it and its
 * side files aside under a timestamped name, renames the staged copy into its place and returns
 * the name kept.
 */
#include "host/services/session/databasebackup.h"

#include "database/engine/connection.h"
#include "database/schema/migration.h"
#include "host/services/session/hosterror.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace qnhost {

namespace {

qndb::ConnectionSettings SqliteAt(const QString& file) {
    qndb::ConnectionSettings settings;
    settings.backend = qndb::Backend::SQLite;
    settings.database = file;
    // A missing file fails to open instead of becoming an empty new database.
    settings.createIfMissing = false;
    return settings;
}

// A copy of the backup to look at and to put in place: the backup itself is only read, whatever
// its permissions, and never changed.
QString StagedCopy(const QString& file, const QString& staged) {
    // Any earlier staged file is removed first, since QFile::copy does not overwrite.
    QFile::remove(staged);
    if (!QFile::copy(file, staged))
        return QStringLiteral("备份文件[%1]不存在或不能读取.").arg(file);
    // The staged copy gets owner read and write, so even a read-only backup can be opened and
    // later renamed into place.
    QFile::setPermissions(staged, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QString();
}

// The highest migration number this program knows; a backup with a later version is refused.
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

QString DatabaseBackup::CheckCopy(const QString& original) {
    const QString file = original + QStringLiteral(".checking");
    const QString copied = StagedCopy(original, file);
    if (!copied.isEmpty())
        return copied;
    // The staged name in the verdict is replaced by the backup's, so messages name the file the
    // user chose.
    const QString verdict = CheckStaged(file).replace(file, original);
    QFile::remove(file);
    return verdict;
}

QString DatabaseBackup::CheckStaged(const QString& file) {
    QFile probe(file);
    if (!probe.open(QIODevice::ReadOnly))
        return QStringLiteral("备份文件[%1]不存在或不能读取.").arg(file);
    // A SQLite file starts with the text "SQLite format 3", so the first 16 bytes sort out other
    // files before any open.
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
        // COALESCE turns an empty Sys_SchemaVersion into 0, read as not this system's database; a
        // missing table raises and is caught below.
        if (version == 0)
            return QStringLiteral("备份文件[%1]不是本系统的数据库.").arg(file);
    } catch (const std::exception& e) {
        return QStringLiteral("备份文件[%1]不能打开: %2").arg(file, QString::fromUtf8(e.what()));
    }
    return QString();
}

QString DatabaseBackup::Restore(const QString& database, const QString& file) {
    const QString staged = database + QStringLiteral(".restoring");
    QString refusal = StagedCopy(file, staged);
    if (refusal.isEmpty())
        refusal = CheckStaged(staged).replace(staged, file);
    if (!refusal.isEmpty()) {
        QFile::remove(staged);
        throw EHostError(refusal);
    }
    // The kept name carries the time to the second.
    const QString kept = database + QStringLiteral(".before-restore-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // The database taken for the restore alone: while any workstation holds it, nothing moves.
    std::unique_ptr<qndb::Connection> holder;
    if (QFileInfo::exists(database)) {
        qndb::ConnectionSettings settings = SqliteAt(database);
        // With no busy timeout, a lock held elsewhere fails at once instead of waiting.
        settings.busyTimeoutMs = 0;
        holder = std::make_unique<qndb::Connection>(settings);
        bool alone = false;
        try {
            holder->Open();
            // Leaving the write-ahead log needs the database alone.
            alone = holder->Run(QStringLiteral("PRAGMA journal_mode=DELETE")).Value(0, 0).toString() ==
                    QLatin1String("delete");
            if (alone)
                holder->Run(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const std::exception&) {
            alone = false;
        }
        if (!alone) {
            holder.reset();
            QFile::remove(staged);
            throw EHostError(QStringLiteral("数据库[%1]正在被使用, 请先关闭所有工作站再恢复.").arg(database));
        }
    }
    // The database and its write-ahead files move aside together; the copy comes in whole.
    if (QFileInfo::exists(database) && !QFile::rename(database, kept)) {
        holder.reset();
        QFile::remove(staged);
        throw EHostError(QStringLiteral("不能保留原数据库[%1].").arg(database));
    }
    // Side files are moved along when present; a failed rename of one is not checked.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(database + QLatin1String(suffix)))
            QFile::rename(database + QLatin1String(suffix), kept + QLatin1String(suffix));
    if (!QFile::rename(staged, database)) {
        // When the copy cannot move in, the original is put back under its own name, while its
        // side files keep the kept name.
        QFile::rename(kept, database);
        holder.reset();
        throw EHostError(QStringLiteral("不能恢复数据库[%1].").arg(database));
    }
    // The lock is released only once the copy is in place.
    holder.reset();
    return kept;
}

} // namespace qnhost
