// Secrets never reach the log: the card procedure's statement as the data module logs it keeps its
// other values and loses the password, in the file and for the listeners.
#include "host/services/log/hostlog.h"
#include "host/services/log/secretmask.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each row pairs a logged text with the exact text expected back, so masking may change nothing
// but the secret value itself.
TEST(SecretMask, SecretValuesAreMaskedAndOthersKept) {
    // A doubled quote inside a quoted value stays part of that value, so the next line is kept. An
    // unquoted number or NULL becomes a quoted mask. A connection-string key is masked only up to
    // the next semicolon. An already masked value comes back as it was. A parameter list that
    // names the password but assigns it nothing is left alone.
    const std::pair<const char*, const char*> cases[] = {
        {"SET @Debug_Password = 'Kp93tTz!'\r\n", "SET @Debug_Password = '******'\r\n"},
        {"SET @Debug_Password = 'it''s'\r\nSET @Debug_CardNo = 'C1'",
         "SET @Debug_Password = '******'\r\nSET @Debug_CardNo = 'C1'"},
        {"SET @Debug_VAA67 = 'x'", "SET @Debug_VAA67 = '******'"},
        {"SET @Debug_NewPwd =1234\r\n", "SET @Debug_NewPwd ='******'\r\n"},
        {"SET @Debug_Password = NULL\r\n", "SET @Debug_Password = '******'\r\n"},
        {"Host=db;Password=abc;User ID=q", "Host=db;Password=******;User ID=q"},
        {"Password=******", "Password=******"},
        {"SET @Debug_VAA05 = '张三'", "SET @Debug_VAA05 = '张三'"},
        {"Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password",
         "Exec QNPatient_Card_Entry :CardNo,:CardZh,:Password"},
    };
    // The input is streamed on failure, so a failing row names itself.
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(qnhost::MaskSecrets(QString::fromUtf8(text)), QString::fromUtf8(masked)) << text;
}

TEST(SecretMask, TheLogFileAndListenersNeverSeeThePassword) {
    QTemporaryDir dir;
    qnhost::HostLog log(dir.filePath(QStringLiteral("log")));
    QSignalSpy spy(&log, &qnhost::HostLog::EntryWritten);
    const QDateTime time(QDate(2026, 12, 14), QTime(9, 0));
    // The entry goes through the log itself, so both ways out are checked: the bytes in the day's
    // file and the entry carried by the EntryWritten signal.
    log.Write({time, 4, QStringLiteral("Qn.Patient"), QStringLiteral("SQL"), QStringLiteral("执行详情"),
               QStringLiteral("--脚本:\r\nDECLARE @Debug_Password VARCHAR(max)\r\nSET @Debug_Password = "
                              "'Kp93tTz!'\r\nExec QNPatient_Card_Entry @Debug_CardNo,@Debug_Password")});
    // FileFor takes the entry's date, so this is the file the write went to.
    QFile f(log.FileFor(time.date()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_FALSE(written.contains("Kp93tTz!"));
    EXPECT_TRUE(written.contains("******"));
    // One write must give exactly one signal; the entry is the first argument of that signal.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).value<qnhost::LogEntry>().detail.contains(QStringLiteral("Kp93tTz!")));
}

} // namespace
