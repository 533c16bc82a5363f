// A function opens only for a user holding its right, whichever window it is: the package's
// registry checks it for every function before anything of the window is made.

#include "host/api/commands.h"
#include "package/plugin/casepackage.h"
#include "tests/support/fakeservices.h"
#include "tests/windows/depositdeskfixture.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

class FunctionRightsTest : public DepositDeskWindowTest {
protected:
    void SetUp() override {
        DepositDeskWindowTest::SetUp();
        rights = QnRef<fakehost::FakePrivileges>(new fakehost::FakePrivileges);
        state.Providers.insert(QStringLiteral("IQNPrivileges"),
                               QnRef<IQNExtention>(new fakehost::FakeProvider(rights)));
    }
    // Opens the function as the tree does; a window that opened anyway is closed at once.
    int Open(int function, const QString& params) {
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        });
        guard.start(50);
        QString data = params;
        return Execute(function, 0, data);
    }

    QnRef<fakehost::FakePrivileges> rights;
};

TEST_P(FunctionRightsTest, NoFunctionOpensWithoutItsRight) {
    struct Case {
        int function;
        const char* params;
    } cases[] = {
        {300, ""},
        {304, ""},
        {305, ""},
        {30501, "1;1"},
        {306, "1"},
        {309, "VAA01=1\r\nVAA07=1"},
        {30401, "VAA01=1\r\nVAA07=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        EXPECT_EQ(Open(c.function, QString::fromUtf8(c.params)), qn::ResultFailed);
        const QString error = LastError();
        EXPECT_TRUE(error.startsWith(QStringLiteral("[张敏]:没有权限操作["))) << error.toStdString();
        QString windows;
        EXPECT_EQ(Execute(qn::cmd::WindowList, 0, windows), qn::ResultNothing) << windows.toStdString();
    }
    // Granted, it opens.
    rights->ModuleRights.insert(QnApplication().ModuleName() + QStringLiteral(";304"), 1);
    EXPECT_EQ(Open(304, QString()), qn::ResultDone);
    EXPECT_NE(CasePackage()->FindWindowByClass(QStringLiteral("TFrm_QNPatient_VBLYj")), nullptr);
}

QN_DB_TEST_SUITE(FunctionRightsTest);

} // namespace
