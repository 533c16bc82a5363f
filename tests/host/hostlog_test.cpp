// The host log: one escaped line per entry in the day's file, and listeners hear every entry.
#include "host/services/log/hostlog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each entry is appended as one tab-separated line to a file named by the entry's own date, not
// today's.
TEST(HostLog, EntryLandsInTheDaysFileAndReachesListeners) {
    QTemporaryDir dir;
    qnhost::HostLog log(dir.filePath(QStringLiteral("log")));
    QSignalSpy spy(&log, &qnhost::HostLog::EntryWritten);
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9, 10));
    log.Write({time, 2, QStringLiteral("Qn.Patient"), QStringLiteral("入院"), QStringLiteral("保存"),
               QStringLiteral("第一行\n第二行\tend")});
    // An entry with empty fields still keeps every tab, so the columns stay aligned.
    log.Write({time.addSecs(1), 0, QStringLiteral("Quinel"), QString(), QStringLiteral("x"), QString()});

    const QString file = dir.filePath(QStringLiteral("log/quinel-20240506.log"));
    EXPECT_EQ(log.FileFor(time.date()), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    // Milliseconds always take three digits. A tab or line break inside the detail is written as
    // \t or \n, so each entry stays on one line.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("2024-05-06 07:08:09.010\t2\tQn.Patient\t入院\t保存\t第一行\\n第二行\\tend\n"
                             "2024-05-06 07:08:10.010\t0\tQuinel\t\tx\t\n"));

    ASSERT_EQ(spy.count(), 2);
    const auto heard = spy.at(0).at(0).value<qnhost::LogEntry>();
    // Escaping applies only to the file, and the signal carries the entry unchanged.
    EXPECT_EQ(heard.detail, QStringLiteral("第一行\n第二行\tend")) << "listeners get the entry as written";
    EXPECT_EQ(heard.level, 2);
}

// The log is its owner's alone to read.
TEST(HostLog, TheFilesAreTheOwnersOnly) {
    QTemporaryDir dir;
    qnhost::HostLog log(dir.filePath(QStringLiteral("log")));
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9));
    log.Write({time, 0, QStringLiteral("Quinel"), QStringLiteral("登录"), QStringLiteral("失败"), QString()});
    // The group and other read and write bits must be clear on both the day's file and the log
    // folder.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(log.FileFor(time.date())) & others, QFileDevice::Permissions());
    EXPECT_EQ(QFile::permissions(dir.filePath(QStringLiteral("log"))) & others, QFileDevice::Permissions());
}

// The overload without a time stamps the entry with the time it is written, and it still creates
// that day's file.
TEST(HostLog, EntriesWithoutTimeAreStampedNow) {
    QTemporaryDir dir;
    qnhost::HostLog log(dir.path());
    QSignalSpy spy(&log, &qnhost::HostLog::EntryWritten);
    const QDateTime before = QDateTime::currentDateTime();
    log.Write(1, QStringLiteral("M"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("D"));
    ASSERT_EQ(spy.count(), 1);
    const auto entry = spy.at(0).at(0).value<qnhost::LogEntry>();
    EXPECT_GE(entry.time, before);
    EXPECT_TRUE(QFile::exists(log.FileFor(entry.time.date())));
}

// LogLine doubles each backslash and writes CR, LF and tab as \r, \n and \t. This keeps a written
// backslash followed by n apart from an escaped line break. The empty module, form and action
// still leave their tabs.
TEST(HostLog, LineEscapesBackslashesAndBreaks) {
    const std::pair<const char*, const char*> cases[] = {
        {"a\\b", "a\\\\b"}, {"a\r\nb", "a\\r\\nb"}, {"\t", "\\t"}, {"plain", "plain"}};
    for (const auto& [detail, escaped] : cases) {
        const qnhost::LogEntry e{
            QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), 0, {}, {}, {}, QString::fromUtf8(detail)};
        EXPECT_EQ(qnhost::LogLine(e),
                  QStringLiteral("2024-01-02 03:04:05.000\t0\t\t\t\t") + QString::fromUtf8(escaped));
    }
}

} // namespace
