// Backups of the embedded database: a consistent copy while another connection writes, a
// restore that brings the copy's rows back and keeps the database as it was, and copies that
// are refused (not a database, cut short, of a newer schema) with the database left alone.
#include "database/engine/connection.h"
#include "database/schema/migration.h"
#include "database/seed/demopatients.h"
#include "database/seed/organisation.h"
#include "host/services/session/databasebackup.h"
#include "host/services/session/hosterror.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using qnhost::DatabaseBackup;

namespace {

// At builds settings that name only the database file.
qndb::ConnectionSettings At(const QString& file) {
    qndb::ConnectionSettings s;
    s.database = file;
    return s;
}

// Patients opens its own connection on each call, so it counts what is in the file at that moment.
int Patients(const QString& file) {
    qndb::Connection db(At(file));
    db.Open();
    return db.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1")).Value(0, 0).toInt();
}

class DatabaseBackupTest : public testing::Test {
protected:
    // Every test starts from a migrated database file in its own temporary folder, seeded with the
    // demo organisation and patients.
    void SetUp() override {
        database = dir.filePath(QStringLiteral("quinel.db"));
        qndb::Connection db(At(database));
        db.Open();
        qndb::Migrator(db).Migrate();
        qndb::SeedDemoOrganisation(db);
        qndb::SeedDemoPatients(db);
    }
    QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Each insert opens a separate connection, as another workstation would, and names the patient
    // 病人<id>.
    void AddPatient(const QString& file, int id) {
        qndb::Connection db(At(file));
        db.Open();
        db.Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05) VALUES(?, ?)"),
               {id, QStringLiteral("病人%1").arg(id)});
    }

    QTemporaryDir dir;
    QString database;
};

// A writer thread inserts patients until told to stop. The backup starts only after five inserts,
// so it runs while writes are going on.
TEST_F(DatabaseBackupTest, ACopyWhileAnotherConnectionWritesIsWholeAndComesBack) {
    const int before = Patients(database);
    QAtomicInt stop = 0;
    QAtomicInt written = 0;
    QThread* writer = QThread::create([&] {
        for (int id = 1000; !stop.loadRelaxed(); ++id) {
            AddPatient(database, id);
            written.fetchAndAddRelaxed(1);
        }
    });
    writer->start();
    while (written.loadRelaxed() < 5)
        QThread::msleep(1);
    const QString copy = File("backup.db");
    DatabaseBackup::Backup(database, copy);
    stop.storeRelaxed(1);
    writer->wait();
    delete writer;
    EXPECT_TRUE(DatabaseBackup::CheckCopy(copy).isEmpty()) << DatabaseBackup::CheckCopy(copy).toStdString();
    const int inCopy = Patients(copy);
    // The copy has at least the five inserts seen before the backup and no more than the writer
    // finished. Any count in between shows one consistent moment.
    EXPECT_GE(inCopy, before + 5);
    EXPECT_LE(inCopy, before + written.loadRelaxed());
    EXPECT_THROW(DatabaseBackup::Backup(database, copy), qnhost::EHostError); // never overwritten

    // Patient 9999 goes in after the backup. Restore returns the database it set aside, which
    // still holds that row, while the restored file has the copy's count.
    AddPatient(database, 9999);
    const int now = Patients(database);
    const QString kept = DatabaseBackup::Restore(database, copy);
    EXPECT_EQ(Patients(database), inCopy);
    EXPECT_EQ(Patients(kept), now);
}

// Four copies are refused: a text file, a backup cut to half its bytes, one recording schema
// version 999, and a file that does not exist.
TEST_F(DatabaseBackupTest, CopiesThatCannotBeRestoredLeaveTheDatabaseAlone) {
    const QString good = File("good.db");
    DatabaseBackup::Backup(database, good);

    QFile text(File("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("住院病人名单\n");
    text.close();

    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    QFile cut(File("cut.db"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();

    const QString newer = File("newer.db");
    ASSERT_TRUE(QFile::copy(good, newer));
    {
        qndb::Connection db(At(newer));
        db.Open();
        // Version 999 in Sys_SchemaVersion stands above any the migrator writes, so the copy reads
        // as coming from a newer program.
        db.Run(QStringLiteral("INSERT INTO Sys_SchemaVersion(Version, Name) VALUES(999, 'future')"));
    }

    AddPatient(database, 4242);
    const int patients = Patients(database);
    struct Case {
        QString file;
        const char* says;
    } cases[] = {
        {File("notes.txt"), "不是数据库文件"},
        {File("cut.db"), "备份文件"},
        {newer, "比本程序的"},
        {File("missing.db"), "不存在或不能读取"},
    };
    // Each refusal throws EHostError with a message naming its cause, and the patient count stays
    // as it was.
    for (const Case& c : cases) {
        try {
            DatabaseBackup::Restore(database, c.file);
            ADD_FAILURE() << "restored " << c.file.toStdString();
        } catch (const qnhost::EHostError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.says))) << e.what();
        }
        EXPECT_EQ(Patients(database), patients) << c.file.toStdString();
    }
    // No file named *.before-restore-* is left behind, so a refused restore sets nothing aside.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.before-restore-*")}).size(), 0);
}

// A backup that is read-only (archived) restores, and the restore only reads it: its bytes stay
// as they were.
TEST_F(DatabaseBackupTest, AReadOnlyBackupRestoresAndIsNeverChanged) {
    const QString backup = File("archived.db");
    DatabaseBackup::Backup(database, backup);
    // Without write permission, a restore that tried to write to the backup would fail.
    ASSERT_TRUE(QFile::setPermissions(backup, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const auto bytes = [&] {
        QFile f(backup);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray before = bytes();
    AddPatient(database, 4243);
    EXPECT_TRUE(DatabaseBackup::CheckCopy(backup).isEmpty())
        << DatabaseBackup::CheckCopy(backup).toStdString();
    DatabaseBackup::Restore(database, backup);
    // The backup's bytes and permissions are unchanged, and no -wal file appears next to it.
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(QFile::permissions(backup) & QFileDevice::WriteOwner, QFileDevice::Permissions());
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral("-wal")));
    AddPatient(database, 4244); // the restored database is writable
}

// A restore takes the database alone: refused while a workstation holds it. A workstation whose
// database was moved aside under it does not save into the file set aside.
TEST_F(DatabaseBackupTest, ARestoreWaitsForNoWorkstationAndAReplacedDatabaseTakesNoSave) {
    // An open connection on the database is enough to count as a workstation holding it.
    const QString backup = File("backup.db");
    DatabaseBackup::Backup(database, backup);
    {
        qndb::Connection workstation(At(database));
        workstation.Open();
        try {
            DatabaseBackup::Restore(database, backup);
            ADD_FAILURE() << "restored under a workstation";
        } catch (const qnhost::EHostError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("正在被使用"))) << e.what();
        }
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.before-restore-*")}).size(), 0);
        // The refused restore leaves the workstation able to save.
        workstation.InTransaction([&] {
            workstation.Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05) VALUES(4250, '仍可保存')"));
        });

        // The file replaced anyway (by hand, say): the next save is refused, not written aside.
        ASSERT_TRUE(QFile::rename(database, File("aside.db")));
        // The backup now sits under the database's name while the workstation's connection still
        // points at the same path.
        ASSERT_TRUE(QFile::copy(backup, database));
        try {
            workstation.InTransaction([&] {
                workstation.Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05) VALUES(4251, '不该保存')"));
            });
            ADD_FAILURE() << "saved into a database moved aside";
        } catch (const qndb::EDbError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("已被移走或替换"))) << e.what();
        }
    }
    // Patient 4251 must be missing from the file moved aside, so the refused save wrote nothing
    // there.
    qndb::Connection aside(At(File("aside.db")));
    aside.Open();
    EXPECT_EQ(aside.Run(QStringLiteral("SELECT COUNT(*) FROM VAA1 WHERE VAA01 = 4251")).Value(0, 0).toInt(),
              0);
}

} // namespace
