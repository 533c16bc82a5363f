// The insurance log folder: below the program folder, else below the work folder.
#include "package/features/insurance/logwriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LogWriter, MakesTheFolderBelowTheProgramFolder) {
    QTemporaryDir program, work;
    const TLogWriter writer(QStringLiteral("libQNPatient.so"), program.path(), work.path());
    EXPECT_EQ(writer.Folder(), QDir(program.path()).filePath(QStringLiteral("SIlog")));
    EXPECT_TRUE(QDir(writer.Folder()).exists());
    EXPECT_EQ(writer.PackageFile(), QStringLiteral("libQNPatient.so"));
}

TEST(LogWriter, AProgramFolderThatCannotHoldItGivesTheWorkFolder) {
    QTemporaryDir program, work;
    // A file named like the folder stands in for a place nobody may write.
    QFile blocker(QDir(program.path()).filePath(QStringLiteral("SIlog")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TLogWriter writer(QString(), program.path(), work.path());
    EXPECT_EQ(writer.Folder(), QDir(work.path()).filePath(QStringLiteral("SIlog")));

    const TLogWriter nowhere(QString(), program.path(), QString());
    EXPECT_TRUE(nowhere.Folder().isEmpty());
}

} // namespace
