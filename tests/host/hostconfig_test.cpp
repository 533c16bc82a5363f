// The host configuration: the keys the package reads, defaults, and what the INI file holds.
#include "host/services/application/hostlibrary.h"
#include "host/services/config/hostconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test works on its own quinel.ini inside a temporary folder.
class HostConfigTest : public ::testing::Test {
protected:
    QString IniPath() const { return dir_.filePath(QStringLiteral("quinel.ini")); }
    // Replaces the whole file, which is closed when f goes out of scope, before any Read opens it.
    void WriteIni(const QByteArray& text) {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // What the package sees through the library: value and found.
    std::pair<QString, int> Read(const QString& key) {
        // A fresh config and library are built on every call, so each read sees the file as it is
        // now. The value and found outputs are preset to stale values to prove ReadConfig sets
        // both: found is 1 for a known key and 0 otherwise.
        auto config = std::make_shared<qnhost::HostConfig>(IniPath());
        auto library = qnhost::HostLibrary::Create(config, std::make_shared<qnhost::HostLog>(dir_.path()));
        QString value = QStringLiteral("stale");
        int found = -1;
        EXPECT_EQ(library->ReadConfig(key, value, found), qn::QN_OK);
        return {value, found};
    }

    QTemporaryDir dir_;
};

// Keys the package reads start with a dot, and .TimeOut answers 30 when the file holds no TimeOut
// under System.
TEST_F(HostConfigTest, TimeOutIsThirtyWhenAbsent) {
    EXPECT_EQ(Read(QStringLiteral(".TimeOut")), std::make_pair(QStringLiteral("30"), 1));
}

TEST_F(HostConfigTest, TimeOutFromTheFile) {
    // Spaces around the = in the INI line are trimmed from the value.
    WriteIni("[System]\nTimeOut = 45\n");
    EXPECT_EQ(Read(QStringLiteral(".TimeOut")), std::make_pair(QStringLiteral("45"), 1));
}

// Parameterised over a function number and the program text expected for it.
class HostConfigPrograms : public HostConfigTest,
                           public ::testing::WithParamInterface<std::pair<int, const char*>> {};

// The key is ".Programs " followed by package;function, and without a file each listed function
// has a built-in default.
TEST_P(HostConfigPrograms, DefaultProgramOfEachFunction) {
    const auto [function, program] = GetParam();
    EXPECT_EQ(Read(QStringLiteral(".Programs Qn.Patient;%1").arg(function)),
              std::make_pair(QString::fromLatin1(program), 1));
}

INSTANTIATE_TEST_SUITE_P(Functions, HostConfigPrograms,
                         ::testing::Values(std::pair{300, "104001;0"}, std::pair{301, "104004;0"},
                                           std::pair{302, "104002;0"}, std::pair{304, "104006;0"},
                                           std::pair{30401, "104006;0"}, std::pair{305, "104004;0"},
                                           std::pair{30501, "104004;0"}, std::pair{30502, "104004;0"},
                                           std::pair{306, "104001;0"}, std::pair{307, "104007;0"},
                                           std::pair{308, "104008;0"}, std::pair{309, "104001;0"},
                                           std::pair{311, "104004;0"}));

// A Programs entry in the file wins over the default for the same key, and keys with no default
// are read from the file too. The line starting with ; is skipped as a comment. A function with
// neither an entry nor a default gives empty text with found 0.
TEST_F(HostConfigTest, ProgramsFromTheFileOverrideTheDefaults) {
    WriteIni("; comment\n[Programs]\nQn.Patient;301=999;2\nOther;1=5;0\n");
    EXPECT_EQ(Read(QStringLiteral(".Programs Qn.Patient;301")), std::make_pair(QStringLiteral("999;2"), 1));
    EXPECT_EQ(Read(QStringLiteral(".Programs Other;1")), std::make_pair(QStringLiteral("5;0"), 1));
    EXPECT_EQ(Read(QStringLiteral(".Programs Qn.Patient;300")),
              std::make_pair(QStringLiteral("104001;0"), 1));
    EXPECT_EQ(Read(QStringLiteral(".Programs Qn.Patient;399")), std::make_pair(QString(), 0));
}

// ".MD5 " followed by text answers the lowercase hex MD5 of the text's UTF-8 bytes. An empty text
// after the space is still hashed and found.
TEST_F(HostConfigTest, Md5OfTheUtf8Text) {
    EXPECT_EQ(Read(QStringLiteral(".MD5 abc")),
              std::make_pair(QStringLiteral("900150983cd24fb0d6963f7d28e17f72"), 1));
    EXPECT_EQ(Read(QStringLiteral(".MD5 中文")),
              std::make_pair(QStringLiteral("a7bac2239fcdcb3a067903d8077c4a07"), 1));
    EXPECT_EQ(Read(QStringLiteral(".MD5 ")),
              std::make_pair(QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"), 1));
}

// The refund signature: the MD5 of the text and the signing text the administrator keeps in the
// file; the signing text itself is never answered, and without it there is no signature.
TEST_F(HostConfigTest, TheRefundSignatureAddsTheHostsSigningText) {
    // With no signing text in the file, the signature is not found and comes back empty.
    EXPECT_EQ(Read(QStringLiteral(".WeChatRefundSign abc")), std::make_pair(QString(), 0));
    WriteIni("[WeChatRefund]\nSignKey = def\n");
    // The signature is the MD5 of the given text followed by the signing text, here "abc" then
    // "def".
    EXPECT_EQ(Read(QStringLiteral(".WeChatRefundSign abc")),
              std::make_pair(QStringLiteral("e80b5017098950fc58aad83c8c14978e"), 1)); // MD5 of "abcdef"
    // No spelling of the key gives the signing text itself, and the signature key with no text
    // after it is not found.
    for (const char* key : {".WeChatRefund SignKey", "WeChatRefund.SignKey", ".SignKey", ".WeChatRefundSign"})
        EXPECT_EQ(Read(QString::fromLatin1(key)).second, 0) << key;
}

TEST_F(HostConfigTest, UnknownKeysAreNotFound) {
    // Keys must begin with a dot and match exactly. ".MD5" and ".Programs" without their space and
    // argument, a near name such as ".TimeOutX", and the empty key are all not found.
    for (const char* key : {".Unknown", "TimeOut", ".MD5", ".Programs", ".TimeOutX", ""})
        EXPECT_EQ(Read(QString::fromLatin1(key)), std::make_pair(QString(), 0)) << key;
}

// The setters change only the object, and Save writes the file. A second object reading the same
// path then sees every value.
TEST_F(HostConfigTest, SettingsSurviveSaveAndReload) {
    {
        qnhost::HostConfig config(IniPath());
        config.SetTimeOut(12);
        config.SetWindowMode(2);
        config.SetFontInfo({QStringLiteral("Noto Sans CJK SC"), true, 11, 3});
        config.SetWorkFolder(dir_.filePath(QStringLiteral("work")));
        config.SetProgram(QStringLiteral("Qn.Patient;301"), QStringLiteral("104004;1"));
        // ConfigInfo is read, changed and written back whole, so SetConfigInfo keeps the
        // WindowMode set above while adding StyleCode and ImeName.
        IQnConfigInfo info = config.ConfigInfo();
        info.StyleCode = 2;
        info.ImeName = QStringLiteral("五笔");
        config.SetConfigInfo(info);
        ASSERT_TRUE(config.Save());
    }
    qnhost::HostConfig config(IniPath());
    EXPECT_EQ(config.TimeOut(), 12);
    EXPECT_EQ(config.WindowMode(), 2);
    EXPECT_EQ(config.ConfigInfo().WindowMode, 2);
    EXPECT_EQ(config.ConfigInfo().StyleCode, 2);
    EXPECT_EQ(config.ConfigInfo().ImeName, QStringLiteral("五笔"));
    const IQNFontInfo font = config.FontInfo();
    EXPECT_EQ(font.FontName, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_TRUE(font.CustomFont);
    EXPECT_EQ(font.Size, 11);
    EXPECT_EQ(font.StyleCode, 3);
    EXPECT_EQ(config.WorkFolder(), dir_.filePath(QStringLiteral("work")));
    EXPECT_EQ(config.Program(QStringLiteral("Qn.Patient;301")), QStringLiteral("104004;1"));

    QFile f(IniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // Entries are saved as key=value with no spaces, each directly under its section header.
    EXPECT_TRUE(text.contains(QStringLiteral("[Programs]\nQn.Patient;301=104004;1\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[System]\nTimeOut=12\n"))) << text.toStdString();
}

TEST_F(HostConfigTest, DefaultsWithoutAFile) {
    // In test mode QStandardPaths points the data locations at test folders, so the defaults below
    // do not touch the user's own folders. Test mode is switched off again before DefaultPath is
    // checked.
    QStandardPaths::setTestModeEnabled(true);
    qnhost::HostConfig config(IniPath());
    EXPECT_EQ(config.WindowMode(), 0);
    EXPECT_TRUE(config.ConfigInfo().WindowFrame);
    EXPECT_FALSE(config.FontInfo().CustomFont);
    EXPECT_EQ(config.FontInfo().Size, 9);
    EXPECT_EQ(config.ProgramFolder(), QCoreApplication::applicationDirPath());
    // The embedded database in the user's data folder.
    EXPECT_TRUE(config.ConnectionString().startsWith(QStringLiteral("Provider=SQLite;Data Source=")));
    EXPECT_TRUE(config.ConnectionString().endsWith(QStringLiteral("/quinel.db")));
    EXPECT_EQ(config.ConnectMode(), 0);
    // Asking for the default work folder creates it if it is not there yet.
    const QString work = config.WorkFolder();
    EXPECT_TRUE(work.endsWith(QStringLiteral("/work"))) << work.toStdString();
    EXPECT_TRUE(QFileInfo(work).isDir()) << "created on demand";
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_TRUE(qnhost::HostConfig::DefaultPath().endsWith(QStringLiteral("/quinel.ini")));
}

} // namespace
