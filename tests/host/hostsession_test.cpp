// The host's database services: stored parameters, identifiers and numbers through the library,
// the log table, log-in and the first start.

#include "common/passwordhash.h"
#include "host/services/accounts/accounts.h"
#include "host/services/application/hostlibrary.h"
#include "host/services/session/firststart.h"
#include "host/services/session/hosterror.h"
#include "tests/support/testdatabase.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace qnhost;

namespace {

// One fixed password serves first start, every login and the scan for leftover plaintext, so all
// of them compare against the same text.
const QString kPassword = QStringLiteral("Kx9#tulip-4471");

// Each test gets a fresh database of the backend passed as the parameter, and the scripts,
// configuration and log paths all point into the temporary directory.
class HostSessionTest : public testing::TestWithParam<qndb::Backend> {
protected:
    // The library is built from the configuration and log and only then given the session, so
    // every library call in a test reaches this test's database.
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session =
            std::make_shared<HostSession>(database->Settings(), dir.filePath(QStringLiteral("scripts")));
        config = std::make_shared<HostConfig>(dir.filePath(QStringLiteral("quinel.ini")));
        log = std::make_shared<HostLog>(dir.filePath(QStringLiteral("log")));
        library = HostLibrary::Create(config, log);
        library->SetSession(session);
    }
    // Releases objects in the reverse order of creation: first the library, then the session it
    // was given, and last the database the session was opened from.
    void TearDown() override {
        library.reset();
        session.reset();
        database.reset();
    }
    // Shared setup for tests that need a signed-in user: a first start with kPassword, then a
    // login as admin from WS-01. The resulting user and values are installed on the session so
    // that library lookups such as UserValue can see them.
    void StartAndLogIn() {
        FirstStart::Run(*session, [] { return std::optional<QString>(kPassword); });
        const LoginResult login =
            Accounts(session->Db()).Login(QStringLiteral("admin"), kPassword, QStringLiteral("WS-01"));
        session->SetUser(login.user, login.values);
    }

    // Declared first, so it is destroyed after every member below; the files at the paths handed
    // out from it outlive the objects that use them.
    QTemporaryDir dir;
    std::unique_ptr<testdb::TestDatabase> database;
    std::shared_ptr<HostSession> session;
    std::shared_ptr<HostConfig> config;
    std::shared_ptr<HostLog> log;
    QnRef<HostLibrary> library;
};

TEST_P(HostSessionTest, FirstStartSeedsAndCreatesTheAdministratorOnce) {
    int asked = 0;
    // Counts the calls so the test can show that the password is asked for only when an
    // administrator still has to be created.
    auto ask = [&] {
        ++asked;
        return std::optional<QString>(kPassword);
    };
    const FirstStartResult first = FirstStart::Run(*session, ask);
    EXPECT_TRUE(first.seededOrganisation);
    EXPECT_TRUE(first.createdAdministrator);
    // The second run finds both the organisation and the administrator in place, creates neither,
    // and does not call ask again, so asked stays at 1.
    const FirstStartResult second = FirstStart::Run(*session, ask);
    EXPECT_FALSE(second.seededOrganisation);
    EXPECT_FALSE(second.createdAdministrator);
    EXPECT_EQ(asked, 1);
    // The demo stays and their deposit are there once, the account moved with it.
    qndb::Connection& db = session->Db();
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM VAE1")).Value(0, 0).toInt(), 2);
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM VBL1")).Value(0, 0).toInt(), 1);
    // Reads a Money value rather than a number, so the comparison is exact and involves no
    // floating-point rounding.
    EXPECT_EQ(db.Run(QStringLiteral("SELECT VBM04 FROM VBM1 WHERE VAE01 = 1")).Value(0, 0).value<qn::Money>(),
              qn::Money::FromInteger(2000));
    // The second stay's front page is coded from the catalogue, with its operation.
    EXPECT_EQ(db.Run(QStringLiteral("SELECT m.ICD10C FROM VAM1 m JOIN BAK1 k ON k.BAK01 = m.BAK01C "
                                    "AND k.BAK02 = m.ICD10C AND k.BAK05 = m.BAK05C WHERE m.VAE01 = 2"))
                  .Value(0, 0)
                  .toString(),
              QStringLiteral("K35.8"));
    EXPECT_EQ(db.Run(QStringLiteral("SELECT COUNT(*) FROM RAB1 WHERE VAA07 = 2")).Value(0, 0).toInt(), 1);
}

TEST_P(HostSessionTest, FirstStartWithoutAPasswordRefuses) {
    // A callback that returns an empty optional makes Run throw, and the next check shows that no
    // user row was left behind.
    EXPECT_THROW(FirstStart::Run(*session, [] { return std::optional<QString>(); }), EHostError);
    EXPECT_FALSE(Accounts(session->Db()).HasUsers());
}

TEST_P(HostSessionTest, LoginFillsTheUserAndItsValues) {
    StartAndLogIn();
    EXPECT_EQ(session->User().UserCode, "admin");
    EXPECT_EQ(session->User().UserName, QStringLiteral("系统管理员"));
    QString value;
    // UserValue reads through the library from the values installed by SetUser in StartAndLogIn,
    // not from the database.
    library->UserValue(QStringLiteral("DeptName"), value);
    EXPECT_EQ(value, QStringLiteral("信息科"));
    library->UserValue(QStringLiteral("Empid"), value);
    EXPECT_EQ(value, "1");
    library->UserValue(QStringLiteral("ProxyLogin"), value);
    EXPECT_EQ(value, "0");
    // The workstation identifier comes back from login in the values and is always positive for a
    // registered workstation.
    const int hostId = session->HostId();
    EXPECT_GT(hostId, 0);
    // The same workstation keeps its identifier; another gets its own.
    Accounts accounts(session->Db());
    // "ADMIN" logs in with the lower-case code, and WS-01 gets the same HostId as before. A login
    // from WS-02 gets a different identifier.
    EXPECT_EQ(accounts.Login("ADMIN", kPassword, "WS-01").values.value("HostId").toInt(), hostId);
    EXPECT_NE(accounts.Login("admin", kPassword, "WS-02").values.value("HostId").toInt(), hostId);
}

TEST_P(HostSessionTest, WrongPasswordAndUnknownUserGiveTheSameText) {
    StartAndLogIn();
    Accounts accounts(session->Db());
    // An existing user with a wrong password and a user that does not exist both throw EHostError
    // with one identical message, so the text does not tell them apart.
    for (const char* user : {"admin", "nobody"}) {
        try {
            accounts.Login(QString::fromLatin1(user), QStringLiteral("wrong-password"),
                           QStringLiteral("WS-01"));
            FAIL() << user;
        } catch (const EHostError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("用户名或密码错误."));
        }
    }
    // A five-character password is rejected and the six-character one on the next line is
    // accepted.
    EXPECT_THROW(accounts.CreateUser(QStringLiteral("clerk"), QStringLiteral("张敏"), QStringLiteral("12345"),
                                     2, false),
                 EHostError); // too short
    accounts.CreateUser(QStringLiteral("clerk"), QStringLiteral("张敏"), QStringLiteral("123456"), 2, false);
    // "Clerk" collides with the existing "clerk", so user codes are compared without regard to
    // case.
    EXPECT_THROW(accounts.CreateUser(QStringLiteral("Clerk"), QString(), QStringLiteral("123456"), 2, false),
                 EHostError); // taken
    EXPECT_EQ(accounts.Login("clerk", "123456", "WS-01").values.value("DeptName"), QStringLiteral("住院处"));
}

TEST_P(HostSessionTest, UserParametersByPrivilegeWithTheSystemValueBehind) {
    StartAndLogIn();
    bool ok = false;
    // Writes one value at level 0 and another at level 1 for the same parameter; each write
    // reports its outcome through ok.
    library->WriteUserParameter(1, 104004, 3, 0, "Copies", "2", "", ok);
    ASSERT_TRUE(ok);
    library->WriteUserParameter(1, 104004, 3, 1, "Copies", "5", "", ok);
    ASSERT_TRUE(ok);
    QString value;
    library->ReadUserParameter(1, 104004, 3, 1, value);
    EXPECT_EQ(value, "5");
    // Level 2 has no row of its own, so the read falls back to the level-0 value "2" and not to
    // level 1's "5".
    library->ReadUserParameter(1, 104004, 3, 2, value); // nothing for the workstation: the system's
    EXPECT_EQ(value, "2");
    // Writing level 1 a second time replaces the stored row instead of adding a duplicate, so the
    // next read returns "6".
    library->WriteUserParameter(1, 104004, 3, 1, "Copies", "6", "", ok); // written again: replaced
    library->ReadUserParameter(1, 104004, 3, 1, value);
    EXPECT_EQ(value, "6");
    // An unknown parameter leaves value empty even though it held "6" before the call, so a miss
    // overwrites the output rather than keeping the old text.
    library->ReadUserParameter(1, 104004, 99, 1, value);
    EXPECT_TRUE(value.isEmpty());
}

TEST_P(HostSessionTest, IdentifiersAndNumbersThroughTheLibrary) {
    StartAndLogIn();
    int a = 0, b = 0;
    // Only the step between the two calls is checked, never the starting value, so the test holds
    // whatever identifiers already exist.
    EXPECT_EQ(library->NewId("VAA1", "VAA01", "", a), qn::QN_OK);
    EXPECT_EQ(library->NewId("VAA1", "VAA01", "", b), qn::QN_OK);
    EXPECT_EQ(b, a + 1);
    // NextNumber follows the same rule as NewId: two calls in a row give consecutive numbers.
    EXPECT_EQ(library->NextNumber("VBL1", "VBL02", 1, a), qn::QN_OK);
    EXPECT_EQ(library->NextNumber("VBL1", "VBL02", 1, b), qn::QN_OK);
    EXPECT_EQ(b, a + 1);
}

TEST_P(HostSessionTest, LogEntriesReachTheTableWhenFlushed) {
    StartAndLogIn();
    // Two entries are queued: a level-5 failure and a level-4 statement carrying "select 1".
    session->QueueLog(
        {QDateTime::currentDateTime(), 5, "QNPatient", "CoreDm", QStringLiteral("SQL执行失败"), "x"});
    session->QueueLog(
        {QDateTime::currentDateTime(), 4, "QNPatient", "CoreDm", QStringLiteral("SQL执行"), "select 1"});
    // Flushing while a transaction is open writes nothing, so rolling it back afterwards cannot
    // remove log rows.
    session->Db().Begin(); // inside someone's transaction nothing is written
    session->FlushLog();
    session->Db().Rollback();
    EXPECT_EQ(session->QueuedLogEntries(), 1); // statements stay out of the table by default
    // Flushing with no transaction open writes the remaining entry, stamped with the signed-in
    // user's id as the following check shows.
    session->FlushLog();
    const qndb::RowSet rows = session->Db().Run("SELECT LogLevel, Action, UserID FROM Sys_Log");
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Value(0, "Action").toString(), QStringLiteral("SQL执行失败"));
    EXPECT_EQ(rows.Value(0, "UserID").toInt(), session->User().UserId);
}

QN_DB_TEST_SUITE(HostSessionTest);

TEST(PasswordHashTest, SaltedAndVerified) {
    // Two hashes of the same password differ, so each call salts afresh. The hash never contains
    // the plaintext and still verifies against it.
    const QString a = qn::HashPassword(kPassword);
    const QString b = qn::HashPassword(kPassword);
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(kPassword));
    EXPECT_TRUE(qn::VerifyPassword(kPassword, a));
    EXPECT_FALSE(qn::VerifyPassword(kPassword + "x", a));
    // An empty stored hash never verifies, even with the right password.
    EXPECT_FALSE(qn::VerifyPassword(kPassword, QString()));
}

// The administrator's password is nowhere in the embedded database or the log files.
TEST(FirstStartTest, PasswordLeavesNoTrace) {
    QTemporaryDir dir;
    qndb::ConnectionSettings settings;
    // Uses an embedded database file inside the temporary directory, so the scan below also reads
    // the database's own bytes.
    settings.database = dir.filePath(QStringLiteral("data/quinel.db"));
    auto log = std::make_shared<HostLog>(dir.filePath(QStringLiteral("log")));
    {
        auto session = std::make_shared<HostSession>(settings, QString());
        // Links the file log to the session's queue, so one Write reaches both the log files and,
        // after FlushLog, the log table.
        QObject::connect(log.get(), &HostLog::EntryWritten, session.get(), &HostSession::QueueLog);
        FirstStart::Run(*session, [] { return std::optional<QString>(kPassword); });
        log->Write(0, "Quinel", QStringLiteral("首次启动"), QStringLiteral("完成"), QString());
        // The inner scope ends here and destroys the session, so the database and log files are
        // closed before their bytes are read.
        session->FlushLog();
    }
    // Walks subdirectories as well, which covers both data/ and log/ under the temporary
    // directory.
    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int checked = 0;
    while (files.hasNext()) {
        QFile f(files.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(kPassword.toUtf8())) << f.fileName().toStdString();
        ++checked;
    }
    // At least two files must have been read, which rules out a pass caused by finding no files at
    // all.
    EXPECT_GE(checked, 2);
}

} // namespace
