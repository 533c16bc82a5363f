// The framework library as the package sees it without a database session.
#include "host/services/application/hostlibrary.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A library over a config with no file and no database session.
class HostLibraryTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    std::shared_ptr<qnhost::HostConfig> config_ =
        std::make_shared<qnhost::HostConfig>(dir_.filePath(QStringLiteral("quinel.ini")));
    std::shared_ptr<qnhost::HostLog> log_ = std::make_shared<qnhost::HostLog>(dir_.path());
    QnRef<qnhost::HostLibrary> library_ = qnhost::HostLibrary::Create(config_, log_);

    QString LastError() {
        QString text;
        library_->GetLastError(text);
        return text;
    }
};

TEST_F(HostLibraryTest, AnswersBothLibraryInterfaces) {
    // Both library interfaces are reached by querying from the base interface. An unrelated
    // interface such as the XML document is refused and the query gives null.
    QnRef<IQNLibrary2> two = QnRef<IQNUnknown>(library_.get()).As<IQNLibrary2>();
    QnRef<IQNLibrary3> three = two.As<IQNLibrary3>();
    ASSERT_TRUE(two);
    ASSERT_TRUE(three);
    EXPECT_FALSE(QnRef<IQNUnknown>(library_.get()).As<IQNXMLDocument>());
    double version = 0;
    QString name;
    two->GetVersion(version);
    two->GetName(name);
    EXPECT_EQ(version, 3.0);
    EXPECT_EQ(name, QStringLiteral("QNLibrary"));
}

// Script number n is read from the scripts folder under the program folder, in a file named by n
// padded to four digits, so 104 reads 0104.sql.
TEST_F(HostLibraryTest, ScriptsComeFromTheScriptFolder) {
    config_->SetProgramFolder(dir_.path());
    QDir(dir_.path()).mkpath(QStringLiteral("scripts"));
    QFile file(dir_.filePath(QStringLiteral("scripts/0104.sql")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("select VAA01\nfrom VAA1 where VAA01 = %d\n");
    file.close();
    QString text;
    EXPECT_EQ(library_->ReadScript(104, text), qn::QN_OK);
    // Line ends come back as CR LF, and the trailing line break is dropped.
    EXPECT_EQ(text, QStringLiteral("select VAA01\r\nfrom VAA1 where VAA01 = %d"));
    // A number with no file fails, including a negative one, and the output string receives the
    // error text naming that number.
    for (const int no : {1, 9999, -3}) {
        EXPECT_EQ(library_->ReadScript(no, text), qn::QN_FAIL);
        EXPECT_EQ(text, QStringLiteral("脚本[%1]不存在").arg(no));
    }
}

// Without a database, reading a parameter succeeds with an empty value. Writing still returns
// QN_OK but reports failure through ok and sets the last error.
TEST_F(HostLibraryTest, ParametersReadEmptyAndCannotBeWritten) {
    QString value = QStringLiteral("stale");
    EXPECT_EQ(library_->ReadUserParameter(1, 104004, 3, 1, value), qn::QN_OK);
    EXPECT_TRUE(value.isEmpty());
    bool ok = true;
    EXPECT_EQ(library_->WriteUserParameter(1, 104004, 3, 1, QStringLiteral("n"), QStringLiteral("v"),
                                           QString(), ok),
              qn::QN_OK);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LastError(), QStringLiteral("数据库未连接"));
}

// Each database call sets its own last error. The ReadScript call in between changes that text, so
// the second check shows that NextNumber set the error again.
TEST_F(HostLibraryTest, IdentifiersFailUntilTheDatabaseExists) {
    int id = -1;
    EXPECT_EQ(library_->NewId(QStringLiteral("VAA1"), QStringLiteral("VAA01"), QString(), id), qn::QN_FAIL);
    EXPECT_EQ(LastError(), QStringLiteral("数据库未连接"));
    QString script;
    library_->ReadScript(1, script); // another text in between
    int next = -1;
    EXPECT_EQ(library_->NextNumber(QStringLiteral("VAA1"), QStringLiteral("VAA03"), 1, next), qn::QN_FAIL);
    EXPECT_EQ(LastError(), QStringLiteral("数据库未连接"));
}

// With no session, the user values and both connection strings are empty, the connect mode is 0,
// and resource text is empty.
TEST_F(HostLibraryTest, NoUserWithoutASession) {
    for (const char* key : {"DeptId", "Empid", "EmpName"}) {
        QString value = QStringLiteral("stale");
        EXPECT_EQ(library_->UserValue(QString::fromLatin1(key), value), qn::QN_OK);
        EXPECT_TRUE(value.isEmpty()) << key;
    }
    QString text = QStringLiteral("stale");
    int mode = -1;
    library_->GetConnectionString(text);
    EXPECT_TRUE(text.isEmpty()) << text.toStdString(); // no database until the host has one open
    text = QStringLiteral("stale");
    library_->GetReadConnectionString(text);
    EXPECT_TRUE(text.isEmpty());
    library_->GetConnectMode(mode);
    EXPECT_EQ(mode, 0);
    text = QStringLiteral("stale");
    library_->ResourceText(QStringLiteral("DEVRES4.3"), text);
    EXPECT_TRUE(text.isEmpty());
}

// The workstation name is the machine's host name, and the address reported is not a loopback one.
TEST_F(HostLibraryTest, WorkstationIsThisMachine) {
    QString name, ip, mac;
    EXPECT_EQ(library_->GetWorkstation(name, ip, mac), qn::QN_OK);
    EXPECT_EQ(name, QSysInfo::machineHostName());
    EXPECT_FALSE(ip.startsWith(QStringLiteral("127."))) << ip.toStdString();
}

// New XML documents come from the host, and a root with no children is written self-closing.
TEST_F(HostLibraryTest, DocumentsAndLogComeFromTheHost) {
    QnRef<IQNXMLDocument> doc;
    ASSERT_EQ(library_->NewXmlDocument(doc), qn::QN_OK);
    ASSERT_TRUE(doc);
    QnRef<IQNXMLNode> root;
    doc->NewRoot(QStringLiteral("R"), root);
    QString xml;
    doc->GetXml(xml);
    EXPECT_EQ(xml, QStringLiteral("<R/>"));

    // WriteLog forwards to the shared host log, so its listeners hear one entry carrying the
    // module given.
    QSignalSpy spy(log_.get(), &qnhost::HostLog::EntryWritten);
    EXPECT_EQ(library_->WriteLog(3, QStringLiteral("Qn.Patient"), QStringLiteral("c"), QStringLiteral("a"),
                                 QStringLiteral("d")),
              qn::QN_OK);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<qnhost::LogEntry>().module, QStringLiteral("Qn.Patient"));
}

} // namespace
